/*
 * Shows a Lua array as a scrolling grid that holds cells for the lines in view rather than for the
 * whole array. UpdateView reads the array: the same tables in the same order refresh the shown
 * cells, other data goes to CreateItemList, which sizes the content and takes copies from the pool
 * through OnCreateGO and OnCreateEnd. Scrolling runs ShowWindow, which gives back cells that left
 * the window and fills those that entered. m_ItemList holds the entries and _withCell the indexes
 * of those with a cell, so both must change together.
 */
#include "binding/QelBindGrid.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "binding/LuaReferences.h"

namespace qel {
namespace {

// Counts of cells: anything below 2 becomes 1.
int AtLeastOne(double v)
{
    return v < 2 ? 1 : static_cast<int>(v);
}

// Rounds up: 20 cells at 3 to a line give (20 + 2) / 3 = 7 lines.
int CeilDiv(int n, int d)
{
    return d <= 0 ? 0 : (n + d - 1) / d;
}

engine::RectTransform* RectOf(engine::Transform& t)
{
    return dynamic_cast<engine::RectTransform*>(&t);
}

} // namespace

QelBindGrid::QelBindGrid()
{
    QEL_HOTFIX_CTOR(void());
}

void QelBindGrid::Awake()
{
    QEL_HOTFIX_OVERRIDE(QelItemPool, Awake);
    QelBindSingle::Awake();
    if (auto* scroll = GetComponent<engine::ScrollRect>()) {
        m_Scroll = scroll;
        // The listener reaches the grid through a Ref, so a scroll event that comes after the grid
        // is destroyed finds null and does nothing.
        scroll->onValueChanged.AddListener([self = engine::Ref<QelBindGrid>(this)](engine::Vector2) {
            if (QelBindGrid* grid = self.Get())
                grid->ShowWindow();
        });
    }
    mRectTransform = RectOf(get_transform());
    engine::Transform& own = get_transform();
    // Without such a child m_Content stays null, which is reported when CreateItemList needs it.
    if (own.get_childCount() > 0 && own.GetChild(0).get_childCount() > 0)
        m_Content = RectOf(own.GetChild(0).GetChild(0));
}

void QelBindGrid::UpdateView()
{
    QEL_HOTFIX_OVERRIDE(QelItemPool, UpdateView);
    QelBindSingle::UpdateView();
    // A value that is not a table leaves the cells shown so far as they are.
    const auto* array = std::get_if<lua::LuaTable>(&Value().Get());
    if (!array)
        return;
    std::vector<lua::LuaTable> next = ArrayTables(*array);
    // Compared before the move, since SameData needs the previous tables still in m_ItemTable.
    const bool unchanged = SameData(next);
    m_ItemTable = std::move(next);
    if (unchanged)
        Refresh();
    else
        CreateItemList();
}

// Compares by identity, so a table whose fields changed still counts as the same. An element that
// is not a table is held as an empty reference, which SameValue finds equal to nothing, so an
// array containing one is rebuilt on each update.
bool QelBindGrid::SameData(const std::vector<lua::LuaTable>& next) const
{
    if (next.size() != m_ItemTable.size())
        return false;
    for (std::size_t i = 0; i < next.size(); ++i)
        if (!SameValue(next[i], m_ItemTable[i]))
            return false;
    return true;
}

void QelBindGrid::Refresh()
{
    // The entry list may be shorter than the array while copies are still being added. Entries
    // without a cell are skipped; ShowItem gives them their table when they come into view.
    const std::size_t n = std::min(m_ItemList.size(), m_ItemTable.size());
    for (std::size_t i = 0; i < n; ++i) {
        ItemData& entry = m_ItemList[i];
        if (!entry.obj)
            continue;
        entry.index = static_cast<int>(i);
        entry.tab = SameReference(m_ItemTable[i]);
        if (QelItemRoot* root = entry.root.Get()) {
            root->SetLuaTable(entry.tab);
            root->UpdateView();
        }
    }
}

void QelBindGrid::CreateItemList()
{
    // Both checks come before RemoveAllChild, so a throw leaves the old cells in place.
    if (!ItemTemplate)
        throw std::logic_error(fmt::format("QelBindGrid {}: ItemTemplate is not set", get_gameObject().GetPath()));
    if (!m_Content)
        throw std::logic_error(
            fmt::format("QelBindGrid {}: no content rectangle (the first child of its first child)", get_gameObject().GetPath()));
    const int n = static_cast<int>(m_ItemTable.size());
    RemoveAllChild();
    auto* cellRect = RectOf(ItemTemplate->get_transform());
    m_CellSize = cellRect ? cellRect->get_rect().get_size() : engine::Vector2(0, 0);
    InitGridContent(n);
    // Both callbacks share the positions and k. While copies arrive, k is the index of the next
    // element; at the end it is the first element without a cell.
    auto positions = std::make_shared<std::vector<engine::Vector3>>(CellPositions(n));
    auto k = std::make_shared<int>(0);
    const engine::Ref<QelBindGrid> self(this);
    OnCreateGO = [self, positions, k](engine::GameObject* copy) {
        QelBindGrid* grid = self.Get();
        if (!grid || !copy || *k >= static_cast<int>(positions->size()))
            return;
        engine::RectTransform& content = *grid->m_Content;
        // ShowItem takes a cell already under the content as placed and skips its position and
        // name, so both are set here.
        copy->get_transform().SetParent(&content);
        const engine::Vector3& pos = (*positions)[*k];
        if (auto* rect = RectOf(copy->get_transform()))
            rect->anchoredPosition = {pos.x, pos.y};
        ItemData& entry = grid->m_ItemList.emplace_back();
        entry.obj = copy;
        entry.index = *k;
        entry.pos = pos;
        grid->_withCell.push_back(*k);
        copy->set_name(grid->CellName(*k));
        grid->ShowItem(entry);
        ++*k;
    };
    OnCreateEnd = [self, positions, k] {
        QelBindGrid* grid = self.Get();
        if (!grid)
            return;
        grid->OnCreateGO = nullptr;
        grid->OnCreateEnd = nullptr;
        // Elements beyond the copies get an entry with index and position but no cell: with 100
        // elements and 20 copies, entries 20 to 99. ShowWindow gives them a cell when they scroll
        // in.
        for (int i = *k; i < static_cast<int>(positions->size()); ++i) {
            ItemData& entry = grid->m_ItemList.emplace_back();
            entry.index = i;
            entry.pos = (*positions)[i];
        }
        positions->clear();
        grid->m_Content->anchoredPosition = {0, 0};
    };
    // Set after the callbacks, so that they are in place when copies arrive. A window of 4 by 5
    // with 12 elements asks for 12 copies, not 20.
    set_mPrepareNumber(std::min(m_RowNum * m_ColumnNum, n));
}

void QelBindGrid::RemoveAllChild()
{
    QEL_HOTFIX(RemoveAllChild);
    // The cells go back before the entries are cleared, since entry.obj is the grid's link to
    // them.
    for (ItemData& entry : m_ItemList)
        HideItem(entry);
    m_ItemList.clear();
    _withCell.clear();
}

// Works out the window in lines and cells per line, and the content size for all elements.
// Horizontal with an area of 320 by 250 and a pitch of 100 both ways: ceil(2.5) = 3 rows,
// floor(3.2) = 3 columns. 20 elements exceed those 9 cells, so m_RowNum becomes 4, and the content
// is 7 * 100 = 700 high.
void QelBindGrid::InitGridContent(int data_count)
{
    QEL_HOTFIX(InitGridContent, data_count);
    if (!mRectTransform || !m_Content)
        return;
    const engine::Vector2 area = mRectTransform->get_rect().get_size();
    const float pitchX = m_CellSize.x + XSpace;
    const float pitchY = m_CellSize.y + YSpace;
    if (GridType == EmGrid::Horizontal) {
        const int rows = AtLeastOne(std::ceil(area.y / pitchY));
        const int cols = AtLeastOne(std::floor(area.x / pitchX));
        // The spare line covers a view that starts partway into a line: scrolled by 60, a view 250
        // high with a pitch of 100 spans 60 to 310 and touches four rows.
        m_RowNum = data_count < rows * cols ? rows : rows + 1;
        m_ColumnNum = cols;
        m_Content->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, area.x);
        m_Content->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, pitchY * CeilDiv(data_count, cols));
    } else if (GridType == EmGrid::Vertical) {
        const int rows = AtLeastOne(std::floor(area.y / pitchY));
        const int cols = AtLeastOne(std::ceil(area.x / pitchX));
        m_RowNum = rows;
        m_ColumnNum = data_count < rows * cols ? cols : cols + 1;
        m_Content->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, pitchX * CeilDiv(data_count, rows));
        m_Content->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, area.y);
    }
}

// Places cell k by line and place in the line. Horizontal with 3 columns and a pitch of 100: k = 7
// is row 2, column 1, at (100, -200); y is negative because rows go downwards. A GridType outside
// the enumeration gives no positions.
std::vector<engine::Vector3> QelBindGrid::CellPositions(int n) const
{
    std::vector<engine::Vector3> positions;
    if (GridType != EmGrid::Horizontal && GridType != EmGrid::Vertical)
        return positions;
    positions.reserve(n);
    const float pitchX = m_CellSize.x + XSpace;
    const float pitchY = m_CellSize.y + YSpace;
    for (int k = 0; k < n; ++k) {
        const bool rows = GridType == EmGrid::Horizontal;
        // At least 1, so that a line count not yet worked out cannot cause a division by zero.
        const int lineLength = std::max(1, rows ? m_ColumnNum : m_RowNum);
        const int r = rows ? k / lineLength : k % lineLength;
        const int c = rows ? k % lineLength : k / lineLength;
        positions.emplace_back(pitchX * c, -pitchY * r, 0.0f);
    }
    return positions;
}

// Gives the index of the first element of the line at the view's edge. Horizontal, scrolled to y =
// 250 with a pitch of 100 and 3 columns: floor(2.5) * 3 = 6. Pulling the content past its start
// counts as 0. In a vertical grid the content moves left, so x is negative there.
int QelBindGrid::GetCurScrollPerLineIndex()
{
    QEL_HOTFIX(GetCurScrollPerLineIndex);
    if (!m_Content)
        return 0;
    const engine::Vector2 at = m_Content->anchoredPosition;
    if (GridType == EmGrid::Horizontal)
        return static_cast<int>(std::floor(std::max(at.y, 0.0f) / (m_CellSize.y + YSpace))) * m_ColumnNum;
    if (GridType == EmGrid::Vertical)
        return static_cast<int>(std::floor(std::abs(std::min(at.x, 0.0f)) / (m_CellSize.x + XSpace))) * m_RowNum;
    return 0;
}

void QelBindGrid::SelectIndex(int index)
{
    QEL_HOTFIX(SelectIndex, index);
    // index counts from 1, as Lua arrays do: 5 picks entry 4. Anything outside the entries is
    // ignored.
    const int i = index - 1;
    if (i < 0 || i >= static_cast<int>(m_ItemList.size()) || !m_Content)
        return;
    // The content moves opposite to the cell: a cell at y = -200 comes to the top edge with the
    // content at 200.
    const engine::Vector3& pos = m_ItemList[i].pos;
    if (GridType == EmGrid::Vertical)
        m_Content->anchoredPosition.x = -pos.x;
    else if (GridType == EmGrid::Horizontal)
        m_Content->anchoredPosition.y = -pos.y;
}

void QelBindGrid::ShowWindow()
{
    if (m_ItemList.empty())
        return;
    const int count = static_cast<int>(m_ItemList.size());
    const int first = GetCurScrollPerLineIndex();
    // end is exclusive. With first = 6 and 4 rows of 3 the window is 6 to 17; if cells 0 to 11
    // were shown before, 0 to 5 go back and 12 to 17 take cells.
    const int end = first + m_RowNum * m_ColumnNum;
    // In index order, as a walk over every entry would go: the pool gets the cells before the
    // window back before the window takes any. The two lists trade their storage each scroll;
    // the old one is a local so that it stays valid should a cell's hooks scroll the view again.
    std::vector<int> had = std::exchange(_withCell, std::move(_spareCells));
    _withCell.clear();
    for (int i : had)
        if (i < first && i < count)
            HideItem(m_ItemList[i]);
    for (int i = std::max(first, 0); i < std::min(end, count); ++i) {
        ShowItem(m_ItemList[i]);
        _withCell.push_back(i);
    }
    for (int i : had)
        if (i >= end && i < count)
            HideItem(m_ItemList[i]);
    _spareCells = std::move(had);
}

void QelBindGrid::ShowItem(ItemData& entry)
{
    // A cell that already shows its entry under the content keeps its place and sibling order.
    const bool placed = entry.obj && entry.obj->get_transform().get_parent() == m_Content.Get();
    // A cell that gets its local position, rotation and scale below need not keep its world ones.
    const bool keepWorld = !placed && !(IsItemScaleOne && IsItemEulerZero);
    // placed was settled above, so a cell taken here gets its position and name below even if it
    // arrives already under the content.
    if (!entry.obj)
        entry.obj = GetItemUnder(*m_Content, keepWorld);
    engine::GameObject& cell = *entry.obj;
    engine::Transform& t = cell.get_transform();
    if (t.get_parent() != m_Content.Get()) // a queued copy is already there, a new one is not
        t.SetParent(m_Content.Get(), keepWorld);
    // Likewise a cell that still holds its entry's very table only needs the refresh.
    bool sameTable = false;
    if (entry.index < static_cast<int>(m_ItemTable.size())) {
        sameTable = placed && SameValue(entry.tab, m_ItemTable[entry.index]);
        if (!sameTable)
            entry.tab = SameReference(m_ItemTable[entry.index]);
    }
    // A newly taken cell may not be the one this entry had before, so its root is looked up again.
    if (!placed || !entry.root)
        entry.root = cell.GetComponent<QelItemRoot>();
    if (IsItemScaleOne)
        t.localScale = engine::Vector3(1, 1, 1);
    if (IsItemEulerZero)
        t.localRotation = engine::Quaternion(1, 0, 0, 0);
    if (!placed) {
        t.SetLocalPosition(entry.pos); // whatever the cell's anchors
        cell.set_name(CellName(entry.index));
    }
    cell.SetActive(true);
    if (QelItemRoot* root = entry.root.Get()) {
        // The table is set before the bindings are collected and updated, so that the update reads
        // the fields of this entry's element.
        if (!sameTable)
            root->SetLuaTable(entry.tab);
        root->CollectBindings();
        root->UpdateView();
    }
}

std::string QelBindGrid::CellName(int index) const
{
    // Put together by hand: it runs for every cell coming into view.
    std::string name = ItemTemplate ? ItemTemplate->get_name() : std::string("Cell");
    name += '_';
    // The index counts from 0: the third element of a template named "Row" becomes "Row_2".
    name += std::to_string(index);
    return name;
}

// Gives back the cell but keeps the entry with its index and position, so it can be shown again.
// Clearing obj makes a second call do nothing.
void QelBindGrid::HideItem(ItemData& entry)
{
    if (engine::GameObject* cell = entry.obj.Get()) {
        Discard(cell);
        entry.obj = nullptr;
    }
}


void QelBindGrid::OnDisable()
{
    QEL_HOTFIX_OVERRIDE(QelItemPool, OnDisable);
    QelBinding::OnDisable();
    // The entries stay and lose just their cells; _withCell is emptied to match.
    for (ItemData& entry : m_ItemList)
        HideItem(entry);
    _withCell.clear();
}

void QelBindGrid::OnDestroy()
{
    QEL_HOTFIX_OVERRIDE(QelItemPool, OnDestroy);
    QelBinding::OnDestroy();
    DestroyAll();
}

} // namespace qel
