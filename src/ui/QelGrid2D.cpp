/*
 * Does the arithmetic of a scrolled grid: how many rows and columns to keep, which item comes
 * first at the current scroll, and where to scroll for a given item. Lengths are measured in
 * pitches, a cell plus its spacing. EmGrid::Vertical counts items column by column and scrolls
 * toward negative x; Horizontal counts them row by row and scrolls toward positive y.
 */
#include "ui/QelGrid2D.h"

#include <algorithm>
#include <cmath>

namespace qel {
namespace {

// Truncates with a minimum of 1: 0, a negative number and 1.9 all give 1, so the counts can be
// divided by.
int AtLeastOne(double v)
{
    return v < 2 ? 1 : static_cast<int>(v);
}

} // namespace

QelGrid2D::QelGrid2D()
{
    QEL_HOTFIX_CTOR(void());
}

// The whole bound-grid creation (root, value, scroll listener, own rectangle): without the first
// two it would never be refreshed, without the listener never follow its scroll view.
void QelGrid2D::Awake()
{
    QEL_HOTFIX_OVERRIDE(QelBindGrid, Awake);
    QelBindGrid::Awake();
    FindContentRect();
}

void QelGrid2D::Update()
{
    QEL_HOTFIX_OVERRIDE(QelBindGrid, Update);
    QelItemPool::Update();
    if (!m_Content)
        FindContentRect();
}

void QelGrid2D::FindContentRect()
{
    engine::Transform& own = get_transform();
    // Both child counts are tested before GetChild goes that deep; a grandchild that is no
    // RectTransform hands SetContent a null.
    if (own.get_childCount() > 0 && own.GetChild(0).get_childCount() > 0)
        SetContent(dynamic_cast<engine::RectTransform*>(&own.GetChild(0).GetChild(0)));
}

void QelGrid2D::InitGridContent(int data_count)
{
    QEL_HOTFIX(InitGridContent, data_count);
    const float px = CellSize.x + XSpace;
    const float py = CellSize.y + YSpace;
    if (GridType == EmGrid::Vertical) {
        const int rows = AtLeastOne(std::floor(ContentSize.y / py));
        int columns = AtLeastOne(std::ceil(ContentSize.x / px));
        // A view of 500 by 300 with a pitch of 100 gives 3 rows and 5 columns. From 15 items on a
        // sixth column is added, because a view scrolled part-way shows pieces of six. 20 items
        // make sizeDelta.x 100 * ceil(20 / 3) = 700.
        if (data_count >= rows * columns)
            ++columns;
        m_RowNum = rows;
        m_ColumnNum = columns;
        sizeDelta = {px * std::ceil(static_cast<float>(data_count) / static_cast<float>(rows)), ContentSize.y};
    } else if (GridType == EmGrid::Horizontal) {
        int rows = AtLeastOne(std::ceil(ContentSize.y / py));
        const int columns = AtLeastOne(std::floor(ContentSize.x / px));
        if (data_count >= rows * columns)
            ++rows;
        m_RowNum = rows;
        m_ColumnNum = columns;
        sizeDelta = {ContentSize.x, py * std::ceil(static_cast<float>(data_count) / static_cast<float>(columns))};
    }
}

int QelGrid2D::GetCurScrollPerLineIndex()
{
    QEL_HOTFIX(GetCurScrollPerLineIndex);
    if (!Content)
        return 0;
    const engine::Vector3 local = ContentLocalPosition();
    // The result is an item index, not a line number: with 3 rows and a pitch of 100, x = -250
    // gives floor(2.5) * 3 = 6. A positive x counts as 0.
    if (GridType == EmGrid::Vertical)
        return static_cast<int>(std::floor(std::abs(std::min(local.x, 0.0f)) / (CellSize.x + XSpace))) * m_RowNum;
    if (GridType == EmGrid::Horizontal)
        return static_cast<int>(std::floor(std::max(local.y, 0.0f) / (CellSize.y + YSpace))) * m_ColumnNum;
    return 0;
}

void QelGrid2D::SelectIndex(int index)
{
    QEL_HOTFIX(SelectIndex, index);
    // index counts from 1; one outside the list leaves the scroll alone.
    const int i = index - 1;
    if (!Content || i < 0 || i >= static_cast<int>(m_ItemList.size()))
        return;
    const engine::Vector3& item = m_ItemList[i].pos;
    const engine::Vector3 now = ContentLocalPosition();
    if (GridType == EmGrid::Vertical)
        SetContentLocalPosition({-item.x, now.y, 0});
    else if (GridType == EmGrid::Horizontal)
        SetContentLocalPosition({now.x, -item.y, 0});
}

engine::Vector3 QelGrid2D::ContentLocalPosition() const
{
    const engine::Transform* parent = Content->get_parent();
    const engine::Vector3 world = Content->get_position();
    return parent ? parent->InverseTransformPoint(world) : world;
}

void QelGrid2D::SetContentLocalPosition(const engine::Vector3& local)
{
    const engine::Transform* parent = Content->get_parent();
    Content->set_position(parent ? parent->TransformPoint(local) : local);
}

} // namespace qel
