// The value kind of a binding that calls one function of its root's table when its event happens:
// UpdateView fetches the function named FunctionName (the metatable honoured) into a reference of
// its own, which a later fetch replaces and which goes when the binding is destroyed or on
// "LuaEnvDispose". A name that holds nothing leaves the reference as it was; a value that is not
// a function is logged and drops it. Abstract; a component, main thread only.
#pragma once

#include <string>

#include "binding/QelBinding.h"

namespace qel {

class QelBindFunction : public QelBinding {
    QEL_CLASS(QelBindFunction, (QelBinding), (FunctionName, OnDestroy, UpdateView, HasFunction), (), ())
    QEL_HOTFIX_CLASS(QelBindFunction)

    // The key of the function in the bound table.
    std::string FunctionName;

    void OnDestroy() override;
    void UpdateView() override;
    void DisposeHandling() override;

    // Whether a function has been fetched; a component checks it before calling.
    bool HasFunction() const;
    // The fetched function; empty when none.
    const lua::LuaFunction& Function() const { return m_LuaFunction; }

protected:
    QelBindFunction() = default;

private:
    lua::LuaFunction m_LuaFunction;
};

} // namespace qel
