// Shows a random number that refreshes on a timer: while enabled, every UpdateTime seconds of
// game time it draws from the player's random source and writes the number to ShowContent: a
// whole number from int(MiniValue) up to but not including int(MaxValue) (IntType), or a float
// from MiniValue to MaxValue, both included (FloatType). The bound field is read but not used.
// A component; main thread.
#pragma once

#include <string>

#include "binding/QelBindBoolen.h"
#include "bindings/RandomValueType.h"
#include "engine/Routine.h"
#include "engine/ui/Text.h"

namespace qel {

class QelBindUIRandomValue : public QelBindBoolen {
    QEL_CLASS(QelBindUIRandomValue, (QelBindBoolen),
              (ValueType, ShowContent, MiniValue, MaxValue, UpdateTime, OnEnable, UpdateView, Draw), (), ())
    QEL_HOTFIX_CLASS(QelBindUIRandomValue, void())

    QelBindUIRandomValue();

    RandomValueType ValueType = RandomValueType::IntType;
    engine::Ref<engine::Text> ShowContent;
    float MiniValue = 0;
    float MaxValue = 0;
    float UpdateTime = 0;

    void OnEnable() override;
    void UpdateView() override;
    // A new value as it is shown.
    std::string Draw();

private:
    engine::Routine RandomUpdate();
};

} // namespace qel
