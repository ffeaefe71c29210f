// A script function handed to native code that calls it from any thread (the packet readers call
// theirs on worker threads). Each call is posted with MainThread::Post, so the function runs on the
// main thread at the next frame's posted work, with copies of the arguments; the function itself
// is released on the main thread too. Used by the net export only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

#include "engine/MainThread.h"
#include "lua/LuaBinding.h"

namespace qel {

namespace detail {

// Deletes a script value on the main thread: at once there, else posted (dropped work still
// deletes it there).
template <class T>
void ReleaseOnMainThread(T* value)
{
    if (engine::MainThread::IsMainThread())
        delete value;
    else
        engine::MainThread::Post([owned = std::shared_ptr<T>(value)] {});
}

} // namespace detail

// A callable that posts each call of function to the main thread; empty for no function.
template <class... A>
std::function<void(A...)> OnMainThread(std::optional<lua::LuaFunction> function)
{
    if (!function)
        return {};
    std::shared_ptr<lua::LuaFunction> held(new lua::LuaFunction(std::move(*function)), &detail::ReleaseOnMainThread<lua::LuaFunction>);
    return [held](A... args) {
        engine::MainThread::Post([held, ... copies = std::decay_t<A>(args)] { held->Call(copies...); });
    };
}

} // namespace qel
