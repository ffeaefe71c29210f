/*
 * Passes wheel movement to a script function: UpdateView fills m_FunctionDic by path, Update looks
 * up the first path there, and DisposeHandling empties the map.
 */
#include "bindings/QelBindInputControl.h"

#include "binding/LuaReferences.h"
#include "engine/ui/Input.h"

namespace qel {

QelBindInputControl::QelBindInputControl()
{
    QEL_HOTFIX_CTOR(void());
}

void QelBindInputControl::UpdateView()
{
    QEL_HOTFIX_OVERRIDE(QelBindMultiple, UpdateView);
    QelBindMultiple::UpdateView();
    for (std::size_t i = 0; i < Paths.size() && i < Values.size(); ++i) {
        const auto* function = std::get_if<lua::LuaFunction>(&Values[i].Get());
        // A later function at a known path is ignored until DisposeHandling clears the map.
        if (!Paths[i].empty() && function && !m_FunctionDic.contains(Paths[i]))
            m_FunctionDic.emplace(Paths[i], SameReference(*function));
    }
}

void QelBindInputControl::Update()
{
    QEL_HOTFIX_OVERRIDE(QelBindMultiple, Update);
    const float scroll = engine::Input::GetAxis("Mouse ScrollWheel");
    if (scroll == 0 || Paths.empty())
        return;
    const auto found = m_FunctionDic.find(Paths.front());
    if (found == m_FunctionDic.end())
        return;
    // Calls through a handle of its own, since the script may cause the map to be cleared during
    // the call.
    const lua::LuaFunction function = SameReference(found->second);
    if (function.IsValid())
        function.Call(scroll);
}

void QelBindInputControl::DisposeHandling()
{
    QelBindMultiple::DisposeHandling();
    m_FunctionDic.clear();
}

} // namespace qel
