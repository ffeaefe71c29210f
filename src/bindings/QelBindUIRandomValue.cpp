/*
 * Enabling the component starts an endless routine that waits, draws a number as text and shows
 * it. Bound values play no part in this, as UpdateView only runs the base class pass.
 */
#include "bindings/QelBindUIRandomValue.h"

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/Random.h"

namespace qel {

QelBindUIRandomValue::QelBindUIRandomValue()
{
    QEL_HOTFIX_CTOR(void());
}

void QelBindUIRandomValue::OnEnable()
{
    QEL_HOTFIX_OVERRIDE(QelBindBoolen, OnEnable);
    QelBindBoolen::OnEnable();
    StartRoutine("RandomUpdate", RandomUpdate());
}

void QelBindUIRandomValue::UpdateView()
{
    QEL_HOTFIX_OVERRIDE(QelBindBoolen, UpdateView);
    QelBindBoolen::UpdateView();
}

std::string QelBindUIRandomValue::Draw()
{
    QEL_HOTFIX(Draw);
    switch (ValueType) {
    case RandomValueType::IntType: {
        // The casts cut off the fraction before drawing: limits of 1.9 and 5.9 become 1 and 5, so
        // the result is 1 to 4.
        const int value = engine::Random::Range(static_cast<int>(MiniValue), static_cast<int>(MaxValue));
        engine::Log::Info("{0}: random value {1}", get_gameObject().get_name(), value);
        return std::to_string(value);
    }
    case RandomValueType::FloatType:
        return fmt::format("{}", engine::Random::Range(MiniValue, MaxValue));
    }
    return {};
}

engine::Routine QelBindUIRandomValue::RandomUpdate()
{
    while (true) {
        // The wait comes first, so the text keeps its old content for one period after enabling.
        // UpdateTime is read each round, so a change counts from the next wait.
        co_await engine::WaitSeconds(UpdateTime);
        const std::string shown = Draw();
        if (ShowContent)
            ShowContent->text = shown;
    }
}

} // namespace qel
