// What the binding knows of one exported class at run time: its name, its bases and how to build
// its Lua side (methods, properties, fields, statics) in an environment. One per C++ class, made
// on first use from the class description (QEL_CLASS) and kept for the process. Main thread only.
#pragma once

#include <string_view>
#include <typeinfo>
#include <vector>

#include <boost/describe.hpp>
#include <boost/mp11/algorithm.hpp>
#include <lua.hpp>

namespace qel::lua {

struct ClassInfo {
    std::string_view name;
    std::vector<const ClassInfo*> bases;
    // Builds the class's record in L's registry (metatable, member tables, class table).
    void (*exportInto)(lua_State*) = nullptr;

    bool IsA(const ClassInfo& other) const
    {
        if (this == &other)
            return true;
        for (const ClassInfo* base : bases)
            if (base->IsA(other))
                return true;
        return false;
    }
};

// Defined in ClassExport.h.
template <class C>
void ExportClass(lua_State* L);

// The exported class of an object's dynamic type, none when that type was never exported.
const ClassInfo* FindDynamicClass(const std::type_info& type);
void RegisterDynamicClass(const std::type_info& type, const ClassInfo& info);

template <class C>
const ClassInfo& ClassOf()
{
    static const ClassInfo info = [] {
        ClassInfo made{C::TypeName, {}, &ExportClass<C>};
        boost::mp11::mp_for_each<boost::describe::describe_bases<C, boost::describe::mod_public>>([&](auto base) {
            using Base = typename decltype(base)::type;
            if constexpr (boost::describe::has_describe_members<Base>::value)
                made.bases.push_back(&ClassOf<Base>());
        });
        return made;
    }();
    if constexpr (std::is_polymorphic_v<C>) {
        static const bool registered = (RegisterDynamicClass(typeid(C), info), true);
        (void)registered;
    }
    return info;
}

} // namespace qel::lua
