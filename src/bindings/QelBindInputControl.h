// Hands the scroll wheel to the bound table: each refresh keeps every function found at its Paths
// (the first one found for a path stays), and every frame in which the wheel moved calls the
// function of the first path with the "Mouse ScrollWheel" axis value. Only the first path is ever
// called. A binding component; main thread only.
#pragma once

#include <map>
#include <string>

#include "binding/QelBindMultiple.h"

namespace qel {

class QelBindInputControl : public QelBindMultiple {
    QEL_CLASS(QelBindInputControl, (QelBindMultiple), (Update, UpdateView), (), ())
    QEL_HOTFIX_CLASS(QelBindInputControl, void())

    QelBindInputControl();

    void Update() override;
    void UpdateView() override;
    void DisposeHandling() override;

    bool HasFunctionFor(const std::string& path) const { return m_FunctionDic.contains(path); }

private:
    std::map<std::string, lua::LuaFunction> m_FunctionDic;
};

} // namespace qel
