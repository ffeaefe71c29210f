/*
 * Evaluates a Bezier curve as a weighted sum of its points, with the binomial coefficients worked
 * out beforehand. The node methods change PTransArr and then call Init, which rebuilds the
 * coefficients for the new count. GetPN relies on the two lists having the same length, so code
 * that changes PTransArr directly must call Init itself.
 */
#include "scene/BezierCurve.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"

namespace qel {

BezierCurve::BezierCurve()
{
    QEL_HOTFIX_CTOR(void());
}

void BezierCurve::Init()
{
    QEL_HOTFIX(Init);
    // CreateTriangle appends to this text, so it has to start empty on each rebuild.
    str_triangle.clear();
    triangle_ynaghui = CreateTriangle(static_cast<int>(PTransArr.size()));
    engine::Log::Warning("Length = {0}\n{1}", triangle_ynaghui.size(), str_triangle);
}

std::vector<int> BezierCurve::CreateTriangle(int n)
{
    QEL_HOTFIX(CreateTriangle, n);
    if (n == 1)
        return {1};
    if (n <= 2)
        return {1, 1};
    // The recursion runs before this call appends its line, so shorter rows come first in
    // str_triangle.
    const std::vector<int> previous = CreateTriangle(n - 1);
    // Fewer leading spaces as n grows give the triangle its slope: with 5 points, n = 3 gets two
    // and n = 5 none.
    std::string line(static_cast<std::size_t>(std::max<int>(0, static_cast<int>(PTransArr.size()) - n)), ' ');
    for (int c : previous)
        line += std::to_string(c) + " ";
    str_triangle += line + "\n";
    std::vector<int> row(static_cast<std::size_t>(n), 1);
    // The outer entries stay 1 and each inner one is the sum of two neighbours above: {1, 2, 1}
    // gives {1, 3, 3, 1}.
    for (std::size_t i = 1; i + 1 < row.size(); ++i)
        row[i] = previous[i - 1] + previous[i];
    return row;
}

engine::Vector3 BezierCurve::GetPN(float t)
{
    QEL_HOTFIX(GetPN, t);
    const int n = static_cast<int>(PTransArr.size());
    if (static_cast<int>(triangle_ynaghui.size()) != n)
        throw std::logic_error("BezierCurve on '" + get_gameObject().GetPath() + "' has " + std::to_string(n) +
                               " points but " + std::to_string(triangle_ynaghui.size()) +
                               " coefficients: call Init after changing the points");
    engine::Vector3 point{0, 0, 0};
    for (int i = 0; i < n; ++i) {
        // With 3 points and t = 0.5 the weights are 0.25, 0.5 and 0.25. At t = 0 the first point
        // has weight 1, as pow(0, 0) is 1, so the curve starts exactly on it.
        const float weight = static_cast<float>(triangle_ynaghui[static_cast<std::size_t>(i)]) *
                             std::pow(1 - t, static_cast<float>(n - 1 - i)) * std::pow(t, static_cast<float>(i));
        point += weight * PTransArr[static_cast<std::size_t>(i)]->get_position();
    }
    return point;
}

engine::Transform& BezierCurve::NewPoint(const engine::Transform& like, int siblingIndex)
{
    engine::GameObject& object = engine::GameObject::Create("P" + std::to_string(PTransArr.size()));
    engine::Transform& point = object.get_transform();
    point.SetParent(&get_transform(), false);
    point.SetSiblingIndex(siblingIndex);
    point.localPosition = like.localPosition;
    return point;
}

void BezierCurve::AddNode()
{
    QEL_HOTFIX(AddNode);
    if (PTransArr.empty())
        throw std::logic_error("BezierCurve on '" + get_gameObject().GetPath() + "' has no point to add after");
    // NewPoint names the object from the count before the insertion, so after P0 to P2 comes P3,
    // matching its index.
    engine::Transform& point = NewPoint(*PTransArr.back(), get_transform().get_childCount());
    PTransArr.emplace_back(point);
    Init();
}

void BezierCurve::InsertNode(int index)
{
    QEL_HOTFIX(InsertNode, index);
    if (index < 0) {
        engine::Log::Error("添加的索引 不能小于0！");
        return;
    }
    if (PTransArr.empty())
        throw std::logic_error("BezierCurve on '" + get_gameObject().GetPath() + "' has no point to insert beside");
    index = std::min(index, static_cast<int>(PTransArr.size()));
    // Index 0 has no point before it and copies the current first one instead.
    engine::Transform& point = NewPoint(*PTransArr[static_cast<std::size_t>(std::max(0, index - 1))], index);
    PTransArr.insert(PTransArr.begin() + index, engine::Ref<engine::Transform>(point));
    // The points behind the new one have moved up by one, so their old names no longer match their
    // indices.
    for (std::size_t i = 0; i < PTransArr.size(); ++i)
        PTransArr[i]->get_gameObject().set_name("P" + std::to_string(i));
    Init();
}

void BezierCurve::SubNode()
{
    QEL_HOTFIX(SubNode);
    if (PTransArr.size() < 4) {
        engine::Log::Warning("节点数不能小于3！");
        return;
    }
    // The object is reached through the last entry, so it must be destroyed before that entry is
    // removed.
    engine::Object::DestroyImmediate(&PTransArr.back()->get_gameObject());
    PTransArr.pop_back();
    Init();
}

} // namespace qel
