// The one description of a class: its name, bases and members, from which the template loader,
// the copier of templates and the script export are generated. Put QEL_CLASS inside the class;
// members are listed by name in three groups (public, protected, private), as in
//   QEL_CLASS(Image, (Graphic), (sprite, fillAmount, get_preferredWidth), (), ())
#pragma once

#include <string_view>

#include <boost/describe.hpp>

#define QEL_CLASS(C, Bases, Public, Protected, Private)                                            \
public:                                                                                            \
    static constexpr std::string_view TypeName = #C;                                               \
    BOOST_DESCRIBE_CLASS(C, Bases, Public, Protected, Private)                                     \
public:
