// An ordered list of what scripts see under `native`: described classes (by their QEL_CLASS name)
// and value types, each with its enumerations and, when scripts may create it, its constructor.
// Every environment exports the lists of LuaConfig when it is created. Process-wide, main thread.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include <lua.hpp>

#include "lua/ClassExport.h"
#include "lua/ValueTypes.h"

namespace qel::lua {

class ExportList {
public:
    struct Entry {
        std::string_view name;
        // Pushes what `native.<name>` is.
        void (*push)(lua_State*) = nullptr;
        // `native.<name>(...)`: none when scripts cannot create one.
        lua_CFunction constructor = nullptr;
        std::vector<std::pair<std::string_view, void (*)(lua_State*)>> enums;

        // Exposes a described enumeration E as `native.<class>.<enumName>.<Enumerator>`.
        template <engine::DescribedEnum E>
        Entry& Enum(std::string_view enumName)
        {
            enums.emplace_back(enumName, &PushEnum<E>);
            return *this;
        }
        // Lets scripts create one with `native.<class>(args)`, which calls Factory(args).
        template <auto Factory>
        Entry& Constructor();
        // Makes `native.<class>.<name>(args)` call Function(args) in place of the described static
        // of that name: for an operation whose script arguments need adapting before the native one
        // (which keeps its hot-patch slot) runs.
        template <auto Function>
        Entry& Static(const char* name);

        std::vector<std::pair<const char*, lua_CFunction>> statics;
    };

    // Adds a described class; a class already listed is listed again (harmless, exported once).
    template <class C>
    Entry& Add()
    {
        return entries_.emplace_back(Entry{C::TypeName, &PushClassOf<C>});
    }
    template <ExportedValue T>
    Entry& AddValue()
    {
        return entries_.emplace_back(Entry{ValueType<T>::info.name, &PushValueConstructor<T>});
    }
    const std::vector<Entry>& Entries() const { return entries_; }

    // Sets every entry as a field of the table at idx.
    void ExportInto(lua_State* L, int idx) const;

private:
    template <class C>
    static void PushClassOf(lua_State* L)
    {
        PushClassTable(L, ClassOf<C>());
    }
    template <engine::DescribedEnum E>
    static void PushEnum(lua_State* L)
    {
        lua_newtable(L);
        boost::mp11::mp_for_each<boost::describe::describe_enumerators<E>>([&](auto e) {
            Stack<E>::Push(L, e.value);
            lua_setfield(L, -2, e.name);
        });
    }

    std::vector<Entry> entries_;
};

namespace detail {
// What a factory makes: the class it returns by pointer or by shared_ptr.
template <class R>
struct MadeBy {
    using Type = std::remove_cvref_t<std::remove_pointer_t<R>>;
};
template <class T>
struct MadeBy<std::shared_ptr<T>> {
    using Type = T;
};

template <auto Factory>
struct FactoryName {
    using Made = typename MadeBy<typename FunctionTraits<decltype(Factory)>::Result>::Type;
    static constexpr std::string_view TypeName = Made::TypeName;
    static constexpr const char* name = "new";
    static constexpr auto pointer = Factory;
};

template <auto Factory>
int Construct(lua_State* L)
{
    using Traits = FunctionTraits<decltype(Factory)>;
    return Traits::template Call<FactoryName<Factory>, FactoryName<Factory>, 2>(L);
}

// A free function called from Lua; the class and member names for messages are upvalues 1 and 2.
template <auto Function>
int CallStatic(lua_State* L)
{
    const char* owner = lua_tostring(L, lua_upvalueindex(1));
    const char* member = lua_tostring(L, lua_upvalueindex(2));
    return [&]<class R, class... A>(R (*)(A...)) { return CallNative<R, A...>(L, 1, owner, member, Function); }(Function);
}

} // namespace detail

template <auto Function>
ExportList::Entry& ExportList::Entry::Static(const char* name)
{
    statics.emplace_back(name, &LuaErrorOnThrow<&detail::CallStatic<Function>>);
    return *this;
}

template <auto Factory>
ExportList::Entry& ExportList::Entry::Constructor()
{
    constructor = &LuaErrorOnThrow<&detail::Construct<Factory>>;
    return *this;
}

} // namespace qel::lua
