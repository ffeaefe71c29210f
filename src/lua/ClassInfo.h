// What the binding knows of one exported class at run time: its name, its bases and how to build
// its Lua side (methods, properties, fields, statics) in an environment. One per C++ class, made
// at compile time from the class description (QEL_CLASS) and kept for the process. Main thread only.
#pragma once

#include <array>
#include <span>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include <boost/describe.hpp>
#include <boost/mp11/algorithm.hpp>
#include <lua.hpp>

namespace qel::lua {

struct ClassInfo {
    std::string_view name;
    std::span<const ClassInfo* const> bases;
    // Builds the class's record in L's registry (metatable, member tables, class table).
    void (*exportInto)(lua_State*) = nullptr;

    constexpr bool IsA(const ClassInfo& other) const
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

namespace detail {

template <class Base>
using IsDescribedBase = boost::describe::has_describe_members<typename Base::type>;

template <class C>
using DescribedBases = boost::mp11::mp_rename<
    boost::mp11::mp_copy_if<boost::describe::describe_bases<C, boost::describe::mod_public>, IsDescribedBase>, boost::mp11::mp_list>;

template <class C>
struct ClassRecord;

template <class... Base>
constexpr std::array<const ClassInfo*, sizeof...(Base)> BaseRecords(boost::mp11::mp_list<Base...>)
{
    return {&ClassRecord<typename Base::type>::info...};
}

// Constant-initialised: reading it costs no guard, however early or often.
template <class C>
struct ClassRecord {
    static constexpr auto bases = BaseRecords(DescribedBases<C>{});
    static constexpr ClassInfo info{C::TypeName, bases, &ExportClass<C>};
};

} // namespace detail

// The class of C without its registration as a dynamic type: for the hot paths that only compare.
template <class C>
constexpr const ClassInfo& StaticClassOf()
{
    return detail::ClassRecord<C>::info;
}

// The class of C; the first call registers it as the dynamic type of its objects.
template <class C>
const ClassInfo& ClassOf()
{
    if constexpr (std::is_polymorphic_v<C>) {
        static const bool registered = (RegisterDynamicClass(typeid(C), StaticClassOf<C>()), true);
        (void)registered;
    }
    return StaticClassOf<C>();
}

} // namespace qel::lua
