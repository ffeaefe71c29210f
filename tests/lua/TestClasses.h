// Classes the binding tests export: a component with fields, a property, overloads, a static, a
// by-reference result, a private member and hot-patch slots on everything; and a base/derived
// pair for base calls. Listed once per process by ListTestClasses().
#pragma once

#include <functional>
#include <stdexcept>
#include <string>

#include <boost/preprocessor/repetition/enum_params.hpp>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "lua/HotfixSlot.h"

namespace qel::lua::test {

// Counts its destructions, to show that a failing call ran them.
struct Tracked {
    static inline int destroyed = 0;
    ~Tracked() { ++destroyed; }
};

class Counter : public engine::Component {
    QEL_CLASS(Counter, (engine::Component),
              (value, label, (int(int))Add, (int(std::string))Add, get_doubled, get_step, set_step, Twice, TryHalve, Fail,
               Apply, Ratio, Times, Spread),
              (), (secret, Secret))
    QEL_HOTFIX_CLASS(Counter, void())

    Counter()
    {
        QEL_HOTFIX_CTOR(void());
        label = "native";
    }

    int value = 7;
    std::string label = "field";

    int Add(int n)
    {
        QEL_HOTFIX_AT((static_cast<int (Counter::*)(int)>(&Counter::Add)), this, n);
        return value += n;
    }
    int Add(std::string text)
    {
        QEL_HOTFIX_AT((static_cast<int (Counter::*)(std::string)>(&Counter::Add)), this, text);
        return value += static_cast<int>(text.size());
    }
    int get_doubled() const
    {
        QEL_HOTFIX(get_doubled);
        return value * 2;
    }
    int get_step() const { return step_; }
    void set_step(int step)
    {
        QEL_HOTFIX(set_step, step);
        step_ = step;
    }
    static int Twice(int n)
    {
        QEL_HOTFIX_STATIC(Twice, n);
        return n * 2;
    }
    // True with half the value in half when the value is even.
    bool TryHalve(int& half)
    {
        QEL_HOTFIX(TryHalve, half);
        if (value % 2)
            return false;
        half = value / 2;
        return true;
    }
    void Fail()
    {
        Tracked tracked;
        throw std::runtime_error("native failure");
    }
    int Apply(std::function<int(int)> f)
    {
        Tracked tracked;
        return f(value);
    }
    // Sixty by-reference results, more values than Lua's stack guarantees room for: each becomes
    // its position.
    static constexpr int SpreadCount = 60;
    void Spread(BOOST_PP_ENUM_PARAMS(60, int& out))
    {
        QEL_HOTFIX(Spread, BOOST_PP_ENUM_PARAMS(60, out));
        int* outs[] = {BOOST_PP_ENUM_PARAMS(60, &out)};
        for (int i = 0; i < SpreadCount; ++i)
            *outs[i] = i + 1;
    }
    double Ratio() const { return value / 2.0; }
    double Times(double factor) const { return value * factor; }

private:
    int secret = 42;
    int Secret() const { return secret * 2; }
    int step_ = 1;
};

class Shape : public engine::Component {
    QEL_CLASS(Shape, (engine::Component), (Describe), (), ())
    QEL_HOTFIX_CLASS(Shape)

    virtual std::string Describe()
    {
        QEL_HOTFIX(Describe);
        return "shape";
    }
};

class Circle : public Shape {
    QEL_CLASS(Circle, (Shape), (Describe), (), ())
    QEL_HOTFIX_CLASS(Circle)

    std::string Describe() override
    {
        QEL_HOTFIX_OVERRIDE(Shape, Describe);
        return "circle";
    }
};

void ListTestClasses();

} // namespace qel::lua::test
