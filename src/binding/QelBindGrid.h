// A pooled binding that shows the Lua array at Path in a scroll view as a grid of equal cells
// (GridType), with cells only for the elements in the visible window plus one spare row or
// column: as the view scrolls, cells leave the window back to the pool and come out of it for the
// elements coming in. The same tables again, in the same order, refresh the cells in place; any
// other array rebuilds the grid, the pool filling the window one new cell per frame. The grid's
// own rectangle is the visible area, its content the first child of its first child. A
// component; main thread only.
#pragma once

#include <vector>

#include "binding/EmGrid.h"
#include "binding/ItemData.h"
#include "binding/QelItemPool.h"
#include "engine/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace qel {

class QelBindGrid : public QelItemPool {
    QEL_CLASS(QelBindGrid, (QelItemPool),
              (GridType, XSpace, YSpace, IsItemScaleOne, IsItemEulerZero, m_RowNum, m_ColumnNum, Awake, OnDisable,
               OnDestroy, UpdateView, GetCurScrollPerLineIndex, InitGridContent, SelectIndex, RemoveAllChild,
               get_ItemCount),
              (), ())
    QEL_HOTFIX_CLASS(QelBindGrid, void())

    QelBindGrid();

    EmGrid GridType = EmGrid::Horizontal;
    float XSpace = 0;
    float YSpace = 0;
    bool IsItemScaleOne = true;
    bool IsItemEulerZero = true;
    // The visible window in cells, computed by InitGridContent.
    int m_RowNum = 0;
    int m_ColumnNum = 0;

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;
    void UpdateView() override;

    // The first element index of the window as the content is scrolled now.
    virtual int GetCurScrollPerLineIndex();
    // Sizes the window and the content for data_count elements.
    virtual void InitGridContent(int data_count);
    // Scrolls so that element index (1-based) starts the view; nothing for one out of range.
    virtual void SelectIndex(int index);
    // Gives every shown cell back to the pool and forgets all entries.
    void RemoveAllChild();
    int get_ItemCount() const { return static_cast<int>(m_ItemList.size()); }

    const std::vector<ItemData>& Items() const { return m_ItemList; }
    engine::RectTransform* ContentRect() const { return m_Content.Get(); }
    engine::Vector2 CellExtent() const { return m_CellSize; }

protected:
    // Scroll changes arrive here: cells for the window, none outside it.
    void ShowWindow();
    void SetContent(engine::RectTransform* content) { m_Content = content; }

    std::vector<ItemData> m_ItemList;
    std::vector<lua::LuaTable> m_ItemTable;
    engine::Ref<engine::RectTransform> m_Content;
    engine::Ref<engine::ScrollRect> m_Scroll;
    engine::Ref<engine::RectTransform> mRectTransform;
    engine::Vector2 m_CellSize{0, 0};

private:
    bool SameData(const std::vector<lua::LuaTable>& next) const;
    void Refresh();
    void CreateItemList();
    std::vector<engine::Vector3> CellPositions(int n) const;
    void ShowItem(ItemData& entry);
    void HideItem(ItemData& entry);
    std::string CellName(int index) const;

    // Indices of the entries that have a cell, so that a scroll touches only the window's edges.
    std::vector<int> _withCell;
    std::vector<int> _spareCells; // storage for the next scroll's list
};

} // namespace qel
