// Conversions between native values and Lua values, one Stack<T> per kind of value: Push puts a
// value on the stack, Is says whether the value at an index converts (for overloads), Get converts
// it or throws LuaConversionError saying what was expected and what was found. A Lua integer and a
// float stay apart: integers push as Lua integers, floating-point values as Lua floats, and an
// integer is read only from a number with an exact integer value. Main thread only.
//
// Native code converting values includes lua/LuaBinding.h, which adds the callables and the class
// export that these conversions instantiate.
#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <lua.hpp>

#include "engine/Object.h"
#include "engine/Reflection.h"
#include "lua/ClassInfo.h"
#include "lua/LuaError.h"
#include "lua/LuaGuard.h"
#include "lua/LuaRef.h"
#include "lua/ObjectBox.h"
#include "lua/SharedBox.h"
#include "lua/ValueTypes.h"

namespace qel::lua {

template <class T>
struct Stack;

template <class T>
concept Pushable = requires(lua_State* L, const T& value) { Stack<T>::Push(L, value); };

template <class T>
concept Gettable = requires(lua_State* L) {
    Stack<T>::Get(L, 1);
    { Stack<T>::Is(L, 1) } -> std::same_as<bool>;
};

[[noreturn]] inline void ThrowExpected(lua_State* L, int idx, std::string_view expected)
{
    throw LuaConversionError(fmt::format("expected {}, got {}", expected, ShownType(L, idx)));
}

// The main thread of L's environment: the same for every coroutine of one environment.
inline lua_State* MainThreadOf(lua_State* L)
{
    lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_MAINTHREAD);
    lua_State* main = lua_tothread(L, -1);
    lua_pop(L, 1);
    return main;
}

[[noreturn]] void ThrowNoStackRoom(int count, std::string_view what, std::string_view member);

// Makes room for count more values on L's stack before they are pushed; throws LuaError naming
// what pushes them ("what" or "what.member") when the stack cannot grow that far. Lua itself
// guarantees only a few free slots.
inline void ReserveStack(lua_State* L, int count, std::string_view what, std::string_view member = {})
{
    if (!lua_checkstack(L, count)) [[unlikely]]
        ThrowNoStackRoom(count, what, member);
}

// Lua leaves LUA_MINSTACK free slots at the top level and for every C function it calls; a push of
// at most half as many values fits beside the binding's own few, so only more are reserved.
inline constexpr int UnreservedPushes = LUA_MINSTACK / 2;

// ReserveStack for a number of values known at compile time.
template <int Count>
void ReserveStackFor(lua_State* L, std::string_view what, std::string_view member = {})
{
    if constexpr (Count > UnreservedPushes)
        ReserveStack(L, Count, what, member);
}

template <>
struct Stack<bool> {
    static void Push(lua_State* L, bool value) { lua_pushboolean(L, value); }
    static bool Is(lua_State* L, int idx) { return lua_type(L, idx) == LUA_TBOOLEAN; }
    static bool Get(lua_State* L, int idx)
    {
        if (!Is(L, idx))
            ThrowExpected(L, idx, "a boolean");
        return lua_toboolean(L, idx) != 0;
    }
};

template <class T>
concept IntegerValue = std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char> && !std::same_as<T, char8_t> &&
                       !std::same_as<T, char16_t> && !std::same_as<T, char32_t> && !std::same_as<T, wchar_t>;

template <IntegerValue T>
struct Stack<T> {
    static void Push(lua_State* L, T value)
    {
        if constexpr (sizeof(T) >= sizeof(lua_Integer) && std::is_unsigned_v<T>)
            if (!std::in_range<lua_Integer>(value)) {
                lua_pushnumber(L, static_cast<lua_Number>(value));
                return;
            }
        lua_pushinteger(L, static_cast<lua_Integer>(value));
    }
    // type: lua_type of the value, when the caller already has it.
    static std::optional<T> Read(lua_State* L, int idx, int type)
    {
        if (type != LUA_TNUMBER)
            return std::nullopt;
        int exact = 0;
        const lua_Integer value = lua_tointegerx(L, idx, &exact);
        if (!exact || !std::in_range<T>(value))
            return std::nullopt;
        return static_cast<T>(value);
    }
    static std::optional<T> Read(lua_State* L, int idx) { return Read(L, idx, lua_type(L, idx)); }
    static bool Is(lua_State* L, int idx) { return Read(L, idx).has_value(); }
    static T Get(lua_State* L, int idx, int type)
    {
        if (auto value = Read(L, idx, type)) [[likely]]
            return *value;
        ThrowNotInRange(L, idx);
    }
    static T Get(lua_State* L, int idx) { return Get(L, idx, lua_type(L, idx)); }

private:
    [[noreturn, gnu::cold, gnu::noinline]] static void ThrowNotInRange(lua_State* L, int idx)
    {
        ThrowExpected(L, idx, fmt::format("an integer from {} to {}", +std::numeric_limits<T>::min(), +std::numeric_limits<T>::max()));
    }
};

template <std::floating_point T>
struct Stack<T> {
    static void Push(lua_State* L, T value) { lua_pushnumber(L, static_cast<lua_Number>(value)); }
    static bool Is(lua_State* L, int idx) { return lua_type(L, idx) == LUA_TNUMBER; }
    static T Get(lua_State* L, int idx)
    {
        if (!Is(L, idx))
            ThrowExpected(L, idx, "a number");
        return static_cast<T>(lua_tonumber(L, idx));
    }
};

template <>
struct Stack<std::string_view> {
    static void Push(lua_State* L, std::string_view value) { lua_pushlstring(L, value.data(), value.size()); }
    static bool Is(lua_State* L, int idx) { return lua_type(L, idx) == LUA_TSTRING; }
    // Valid while the value stays on the stack.
    static std::string_view Get(lua_State* L, int idx)
    {
        if (!Is(L, idx))
            ThrowExpected(L, idx, "a string");
        std::size_t size = 0;
        const char* data = lua_tolstring(L, idx, &size);
        return {data, size};
    }
};

template <>
struct Stack<std::string> {
    static void Push(lua_State* L, const std::string& value) { lua_pushlstring(L, value.data(), value.size()); }
    static bool Is(lua_State* L, int idx) { return Stack<std::string_view>::Is(L, idx); }
    static std::string Get(lua_State* L, int idx) { return std::string(Stack<std::string_view>::Get(L, idx)); }
};

template <>
struct Stack<const char*> {
    static void Push(lua_State* L, const char* value)
    {
        if (value)
            lua_pushstring(L, value);
        else
            lua_pushnil(L);
    }
    static bool Is(lua_State* L, int idx) { return Stack<std::string_view>::Is(L, idx); }
    static const char* Get(lua_State* L, int idx) { return Stack<std::string_view>::Get(L, idx).data(); }
};

// A byte array is a Lua string of the same bytes.
template <>
struct Stack<std::vector<std::uint8_t>> {
    static void Push(lua_State* L, const std::vector<std::uint8_t>& bytes)
    {
        lua_pushlstring(L, reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    static bool Is(lua_State* L, int idx) { return lua_type(L, idx) == LUA_TSTRING; }
    static std::vector<std::uint8_t> Get(lua_State* L, int idx)
    {
        std::string_view text = Stack<std::string_view>::Get(L, idx);
        return {reinterpret_cast<const std::uint8_t*>(text.data()), reinterpret_cast<const std::uint8_t*>(text.data()) + text.size()};
    }
};

// An enumerator is its number; a script may also give its name.
template <engine::DescribedEnum E>
struct Stack<E> {
    using Number = std::underlying_type_t<E>;
    static void Push(lua_State* L, E value) { lua_pushinteger(L, static_cast<lua_Integer>(static_cast<Number>(value))); }
    static std::optional<E> Read(lua_State* L, int idx)
    {
        if (lua_type(L, idx) == LUA_TSTRING)
            return engine::EnumFromName<E>(lua_tostring(L, idx));
        if (auto number = Stack<lua_Integer>::Read(L, idx))
            return engine::EnumFromNumber<E>(*number);
        return std::nullopt;
    }
    static bool Is(lua_State* L, int idx) { return Read(L, idx).has_value(); }
    static E Get(lua_State* L, int idx)
    {
        if (auto value = Read(L, idx))
            return *value;
        ThrowExpected(L, idx, fmt::format("one of {} (or its number)", engine::EnumeratorNames<E>()));
    }
};

template <ExportedValue T>
struct Stack<T> {
    static void Push(lua_State* L, const T& value) { PushValue(L, value); }
    static bool Is(lua_State* L, int idx) { return ToValue<T>(L, idx) != nullptr; }
    static T Get(lua_State* L, int idx)
    {
        if (T* value = ToValue<T>(L, idx))
            return *value;
        ThrowExpected(L, idx, fmt::format("a {}", ValueType<T>::info.name));
    }
};

template <class T>
concept ObjectType = std::derived_from<T, engine::Object>;

// A native object: nil is null; a destroyed object is refused.
template <ObjectType T>
struct Stack<T*> {
    static void Push(lua_State* L, T* object) { PushObject(L, object, ClassOf<T>()); }
    static bool Is(lua_State* L, int idx)
    {
        if (lua_isnil(L, idx))
            return true;
        const ObjectBox* box = ToObjectBox(L, idx);
        return box && box->cls->IsA(StaticClassOf<T>());
    }
    static T* Get(lua_State* L, int idx)
    {
        if (lua_isnil(L, idx))
            return nullptr;
        const ObjectBox* box = ToObjectBox(L, idx);
        if (!box || !box->cls->IsA(StaticClassOf<T>()) || !box->ref.Get())
            ThrowExpected(L, idx, fmt::format("a {}", T::TypeName));
        return static_cast<T*>(box->ref.Get());
    }
};

template <ObjectType T>
struct Stack<const T*> {
    static void Push(lua_State* L, const T* object) { Stack<T*>::Push(L, const_cast<T*>(object)); }
    static bool Is(lua_State* L, int idx) { return Stack<T*>::Is(L, idx); }
    static const T* Get(lua_State* L, int idx) { return Stack<T*>::Get(L, idx); }
};

template <ObjectType T>
struct Stack<engine::Ref<T>> {
    static void Push(lua_State* L, const engine::Ref<T>& ref) { Stack<T*>::Push(L, ref.Get()); }
    static bool Is(lua_State* L, int idx) { return Stack<T*>::Is(L, idx); }
    static engine::Ref<T> Get(lua_State* L, int idx) { return engine::Ref<T>(Stack<T*>::Get(L, idx)); }
};

// A shared object: nil is none; the Lua value shares the object with native holders.
template <SharedClass T>
struct Stack<std::shared_ptr<T>> {
    static void Push(lua_State* L, const std::shared_ptr<T>& shared) { PushShared(L, shared); }
    static bool Is(lua_State* L, int idx) { return lua_isnil(L, idx) || SharedAt<T>(L, idx); }
    static std::shared_ptr<T> Get(lua_State* L, int idx)
    {
        if (lua_isnil(L, idx))
            return nullptr;
        if (auto shared = SharedPtrAt<T>(L, idx))
            return shared;
        ThrowExpected(L, idx, fmt::format("a {}", T::TypeName));
    }
};

// A shared object passed by reference is held by pointer while the call lasts.
template <SharedClass T>
struct Stack<T*> {
    static bool Is(lua_State* L, int idx) { return lua_isnil(L, idx) || SharedAt<T>(L, idx); }
    static T* Get(lua_State* L, int idx)
    {
        if (lua_isnil(L, idx))
            return nullptr;
        if (T* object = SharedAt<T>(L, idx))
            return object;
        ThrowExpected(L, idx, fmt::format("a {}", T::TypeName));
    }
};

template <class T>
struct Stack<std::optional<T>> {
    static void Push(lua_State* L, const std::optional<T>& value)
    {
        if (value)
            Stack<T>::Push(L, *value);
        else
            lua_pushnil(L);
    }
    static bool Is(lua_State* L, int idx) { return lua_isnil(L, idx) || Stack<T>::Is(L, idx); }
    static std::optional<T> Get(lua_State* L, int idx)
    {
        if (lua_isnoneornil(L, idx))
            return std::nullopt;
        return Stack<T>::Get(L, idx);
    }
};

// Sequences are Lua tables indexed from 1.
template <class Sequence, class T>
struct SequenceStack {
    static void Push(lua_State* L, const Sequence& items)
    {
        ReserveStack(L, 2, "a sequence pushed as a table"); // the table and one item at a time
        lua_createtable(L, static_cast<int>(items.size()), 0);
        lua_Integer i = 0;
        for (const T& item : items) {
            Stack<T>::Push(L, item);
            lua_rawseti(L, -2, ++i);
        }
    }
    static bool Is(lua_State* L, int idx) { return lua_type(L, idx) == LUA_TTABLE; }
    // Reads items 1..count into put(index, value).
    template <class Put>
    static void Read(lua_State* L, int idx, std::size_t count, Put put)
    {
        idx = lua_absindex(L, idx);
        for (std::size_t i = 0; i < count; ++i) {
            lua_rawgeti(L, idx, static_cast<lua_Integer>(i + 1));
            try {
                put(i, Stack<T>::Get(L, -1));
            } catch (const LuaConversionError& e) {
                lua_pop(L, 1);
                throw LuaConversionError(fmt::format("element {}: {}", i + 1, e.what()));
            }
            lua_pop(L, 1);
        }
    }
};

template <class T>
struct Stack<std::vector<T>> : SequenceStack<std::vector<T>, T> {
    static std::vector<T> Get(lua_State* L, int idx)
    {
        if (lua_type(L, idx) != LUA_TTABLE)
            ThrowExpected(L, idx, "a table");
        std::vector<T> items(lua_rawlen(L, idx));
        SequenceStack<std::vector<T>, T>::Read(L, idx, items.size(), [&](std::size_t i, T value) { items[i] = std::move(value); });
        return items;
    }
};

template <class T, std::size_t N>
struct Stack<std::array<T, N>> : SequenceStack<std::array<T, N>, T> {
    static std::array<T, N> Get(lua_State* L, int idx)
    {
        if (lua_type(L, idx) != LUA_TTABLE || lua_rawlen(L, idx) != N)
            ThrowExpected(L, idx, fmt::format("a table of {} items", N));
        std::array<T, N> items{};
        SequenceStack<std::array<T, N>, T>::Read(L, idx, N, [&](std::size_t i, T value) { items[i] = std::move(value); });
        return items;
    }
};

// Tables and functions held by native code (LuaTable, LuaFunction).
template <class T>
    requires std::derived_from<T, LuaRef>
struct Stack<T> {
    static void Push(lua_State* L, const T& ref)
    {
        lua_State* own = ref.Push();
        if (own == L)
            return;
        // Values move only between threads of one environment; another's would corrupt both.
        if (MainThreadOf(own) != MainThreadOf(L)) {
            lua_pop(own, 1);
            throw LuaConversionError(fmt::format("a {} of another Lua environment cannot be passed here", T::LuaTypeName));
        }
        lua_xmove(own, L, 1);
    }
    static bool Is(lua_State* L, int idx) { return lua_type(L, idx) == T::LuaType; }
    static T Get(lua_State* L, int idx)
    {
        if (!Is(L, idx))
            ThrowExpected(L, idx, T::LuaTypeName);
        lua_pushvalue(L, idx);
        return T(L);
    }
};

// Values whose push cannot throw: numbers, enumerators and texts.
template <class A>
concept PlainValue = std::is_arithmetic_v<A> || std::is_enum_v<A> || std::same_as<A, std::string> ||
                     std::same_as<A, std::string_view> || std::same_as<std::decay_t<A>, const char*> ||
                     std::same_as<std::decay_t<A>, char*>;

// How a value of type A (a parameter's type) is held while a call is made: objects (engine or
// shared) passed by reference are held by pointer and must not be nil; everything else by value.
template <class A>
constexpr bool IsObjectReference =
    std::is_reference_v<A> && (ObjectType<std::remove_cvref_t<A>> || SharedClass<std::remove_cvref_t<A>>);

template <class A>
using Held = std::conditional_t<IsObjectReference<A>, std::remove_cvref_t<A>*, std::remove_cvref_t<A>>;

// By-reference parameters that are not objects come back as extra results.
template <class A>
constexpr bool IsOutParameter = std::is_lvalue_reference_v<A> && !std::is_const_v<std::remove_reference_t<A>> && !IsObjectReference<A>;

template <class A>
bool IsArg(lua_State* L, int idx)
{
    if constexpr (IsObjectReference<A>)
        return !lua_isnil(L, idx) && Stack<Held<A>>::Is(L, idx);
    else
        return Stack<Held<A>>::Is(L, idx);
}

template <class A>
Held<A> GetArg(lua_State* L, int idx)
{
    if constexpr (IsObjectReference<A>) {
        if (lua_isnoneornil(L, idx))
            ThrowExpected(L, idx, fmt::format("a {}", std::remove_cvref_t<A>::TypeName));
    }
    return Stack<Held<A>>::Get(L, idx);
}

template <class A>
decltype(auto) PassArg(Held<A>& held)
{
    if constexpr (IsObjectReference<A>)
        return static_cast<A>(*held);
    else if constexpr (std::is_reference_v<A>)
        return static_cast<Held<A>&>(held);
    else
        return std::move(held);
}

// Pushes a result of any type a function may return (objects by reference or pointer included).
template <class R>
void PushResult(lua_State* L, R&& result)
{
    using D = std::remove_cvref_t<R>;
    if constexpr (ObjectType<D>)
        Stack<D*>::Push(L, const_cast<D*>(&result));
    else if constexpr (std::is_pointer_v<D> && ObjectType<std::remove_cv_t<std::remove_pointer_t<D>>>)
        Stack<std::remove_cv_t<std::remove_pointer_t<D>>*>::Push(L, const_cast<std::remove_cv_t<std::remove_pointer_t<D>>*>(result));
    else if constexpr (SharedClass<D>)
        PushSharedReference(L, const_cast<D*>(&result));
    else if constexpr (std::is_pointer_v<D> && SharedClass<std::remove_cv_t<std::remove_pointer_t<D>>>)
        PushSharedReference(L, const_cast<std::remove_cv_t<std::remove_pointer_t<D>>*>(result));
    else if constexpr (std::is_same_v<D, char*> || (std::is_array_v<std::remove_reference_t<R>>))
        Stack<const char*>::Push(L, result);
    else
        Stack<D>::Push(L, result);
}

template <class A>
concept ResultPushable = requires(lua_State* L, A&& a) { PushResult(L, std::forward<A>(a)); };

// The results of a Lua call as one native value: nothing (void), one value, or a tuple.
template <class R>
struct Results {
    static constexpr int Count = 1;
    static R Get(lua_State* L, int first) { return Stack<R>::Get(L, first); }
};
template <>
struct Results<void> {
    static constexpr int Count = 0;
    static void Get(lua_State*, int) {}
};
template <class... T>
struct Results<std::tuple<T...>> {
    static constexpr int Count = sizeof...(T);
    static std::tuple<T...> Get(lua_State* L, int first) { return Read(L, first, std::index_sequence_for<T...>{}); }

private:
    template <std::size_t... I>
    static std::tuple<T...> Read(lua_State* L, int first, std::index_sequence<I...>)
    {
        return std::tuple<T...>{Stack<T>::Get(L, first + static_cast<int>(I))...};
    }
};

template <class A>
Held<A> ArgAt(lua_State* L, int idx, const char* owner, const char* member)
{
    try {
        return GetArg<A>(L, idx);
    } catch (const LuaConversionError& e) {
        throw LuaConversionError(fmt::format("{}.{}: argument {}: {}", owner, member, idx, e.what()));
    }
}

template <class... A>
bool ArgsMatch(lua_State* L, int first)
{
    return lua_gettop(L) == first - 1 + static_cast<int>(sizeof...(A)) &&
           [&]<std::size_t... I>(std::index_sequence<I...>) {
               return (IsArg<A>(L, first + static_cast<int>(I)) && ...);
           }(std::index_sequence_for<A...>{});
}

// Reads the arguments of a native call from first on, calls f with them and pushes its result
// and then the final values of by-reference parameters. Returns the number of values pushed.
template <class R, class... A, class F>
int CallNative(lua_State* L, int first, const char* owner, const char* member, F&& f)
{
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
        std::tuple<Held<A>...> held{ArgAt<A>(L, first + static_cast<int>(I), owner, member)...};
        constexpr int pushed = (std::is_void_v<R> ? 0 : 1) + (0 + ... + (IsOutParameter<A> ? 1 : 0));
        ReserveStackFor<pushed>(L, owner, member);
        int count = 0;
        if constexpr (std::is_void_v<R>) {
            f(PassArg<A>(std::get<I>(held))...);
        } else {
            PushResult(L, f(PassArg<A>(std::get<I>(held))...));
            count = 1;
        }
        (
            [&] {
                if constexpr (IsOutParameter<A>) {
                    PushResult(L, std::get<I>(held));
                    ++count;
                }
            }(),
            ...);
        return count;
    }(std::index_sequence_for<A...>{});
}

// Restores a stack's top when a native call through it ends, however it ends.
class StackRestore {
public:
    explicit StackRestore(lua_State* L) : L_(L), top_(lua_gettop(L)) {}
    ~StackRestore() { lua_settop(L_, top_); }
    StackRestore(const StackRestore&) = delete;
    StackRestore& operator=(const StackRestore&) = delete;
    int Top() const { return top_; }

private:
    lua_State* L_;
    int top_;
};

// The message handler that adds the traceback to a script error.
int Traceback(lua_State* L);
// Throws LuaError with the error message at the top, after popping pop values (the message first).
[[noreturn]] void ThrowCallError(lua_State* L, int pop = 0);

// Pushes the message handler; returns its index.
inline int PushTraceback(lua_State* L)
{
    lua_pushcfunction(L, &Traceback);
    return lua_gettop(L);
}

// lua_pcall with the handler at handlerIdx; a failure throws LuaError with the message and traceback.
inline void ProtectedCall(lua_State* L, int args, int results, int handlerIdx)
{
    if (lua_pcall(L, args, results, handlerIdx) != LUA_OK) [[unlikely]]
        ThrowCallError(L);
}

} // namespace qel::lua
