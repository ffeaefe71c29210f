// A Bezier curve over scene points: with n control points (PTransArr, world positions) GetPN(t)
// is the curve of degree n - 1 at t from 0 to 1, weighted by the binomial coefficients that Init
// keeps in triangle_ynaghui (and prints as a triangle in str_triangle). Points are added at the
// end, inserted at an index, or taken off the end (never below 3). A component; main thread.
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Transform.h"
#include "lua/HotfixSlot.h"

namespace qel {

class BezierCurve : public engine::Component {
    QEL_CLASS(BezierCurve, (engine::Component),
              (PTransArr, time_granularity, triangle_ynaghui, str_triangle, Init, CreateTriangle, GetPN, AddNode,
               InsertNode, SubNode),
              (), ())
    QEL_HOTFIX_CLASS(BezierCurve, void())

    BezierCurve();

    std::vector<engine::Ref<engine::Transform>> PTransArr;
    // Straight segments an editor would draw the curve with.
    int time_granularity = 100;
    std::vector<int> triangle_ynaghui;
    std::string str_triangle;

    // Rebuilds the coefficients for the current number of points and logs them.
    void Init();
    // Row n of the binomial coefficients: [1] for 1, [1, 1] for 2 and below.
    std::vector<int> CreateTriangle(int n);
    engine::Vector3 GetPN(float t);
    // A new point "P<count>" at the last point's local position, at the end.
    void AddNode();
    // A new point at index (clamped to the count) with the local position of the point before
    // it; every point is then renamed "P<index>". A negative index logs an error and does nothing.
    void InsertNode(int index);
    // Destroys the last point; with fewer than 4 points logs a warning and does nothing.
    void SubNode();

private:
    engine::Transform& NewPoint(const engine::Transform& like, int siblingIndex);
};

} // namespace qel
