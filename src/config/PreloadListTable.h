// The preload list: one PreloadItem per branch, keyed by Branch, telling start-up which content
// sub-packages a branch needs and which panel to preload. Built from the bytes of the table file;
// main thread.
#pragma once

#include "config/KeyedTable.h"
#include "config/PreloadItem.h"

namespace qel {

class PreloadListTable final : public KeyedTable<PreloadItem, &PreloadItem::Branch> {
public:
    static constexpr std::string_view TableName = "PreloadListTable";

    explicit PreloadListTable(ByteBuffer&& buffer) : KeyedTable(std::string(TableName), std::move(buffer)) {}
};

} // namespace qel
