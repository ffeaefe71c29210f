// Walks the one description of a class (QEL_CLASS) and of an enumeration (BOOST_DESCRIBE_ENUM,
// BOOST_DESCRIBE_NESTED_ENUM). The template loader, the template copier and the script export are
// generated from these walks; nothing keeps a second list of members. Pure compile-time helpers.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include <boost/describe.hpp>
#include <boost/mp11/algorithm.hpp>

namespace qel::engine {

// The members content may set: public, the bases' ones included.
inline constexpr unsigned PublicMembers = boost::describe::mod_public | boost::describe::mod_inherited;

// Calls visit(name, memberPointer) for every public data member of T, its bases' included, in the
// order of the description. Methods are not visited.
template <class T, class Visit>
void ForEachField(Visit&& visit)
{
    boost::mp11::mp_for_each<boost::describe::describe_members<T, PublicMembers>>(
        [&](auto member) { visit(std::string_view(member.name), member.pointer); });
}

template <class E>
concept DescribedEnum = std::is_enum_v<E> && boost::describe::has_describe_enumerators<E>::value;

// The enumerator called name, none when there is no such enumerator.
template <DescribedEnum E>
std::optional<E> EnumFromName(std::string_view name)
{
    std::optional<E> found;
    boost::mp11::mp_for_each<boost::describe::describe_enumerators<E>>([&](auto e) {
        if (!found && name == e.name)
            found = e.value;
    });
    return found;
}

// The enumerator whose value is number, none when there is no such enumerator.
template <DescribedEnum E, class Number>
std::optional<E> EnumFromNumber(Number number)
{
    std::optional<E> found;
    boost::mp11::mp_for_each<boost::describe::describe_enumerators<E>>([&](auto e) {
        if (!found && std::cmp_equal(number, static_cast<std::underlying_type_t<E>>(e.value)))
            found = e.value;
    });
    return found;
}

// "A, B, C": the enumerators' names, for messages.
template <DescribedEnum E>
std::string EnumeratorNames()
{
    std::string names;
    boost::mp11::mp_for_each<boost::describe::describe_enumerators<E>>([&](auto e) {
        if (!names.empty())
            names += ", ";
        names += e.name;
    });
    return names;
}

} // namespace qel::engine
