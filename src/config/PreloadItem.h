// One row of the preload list: a branch (training case) code, the content sub-packages the branch
// needs in update order, and the panels to preload for it (only the first is used). Owned by its
// PreloadListTable; main thread.
#pragma once

#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "config/ByteBuffer.h"
#include "config/TableRecord.h"

namespace qel {

class PreloadItem final : public TableRecord {
public:
    static constexpr int TypeId = 1;

    PreloadItem() = default;
    explicit PreloadItem(ByteBuffer& buffer);

    std::string Branch;
    // A name for the row; the player does not read it.
    std::string Name;
    std::vector<std::string> Subpackages;
    std::vector<std::string> Preloadlist;

    int GetTypeId() const override { return TypeId; }
    // The preload list refers to no other table and has no translatable text.
    void Resolve(const TableDirectory&) override {}
    void TranslateText(const TextTranslator&) override {}
    std::string ToString() const override;

    BOOST_DESCRIBE_CLASS(PreloadItem, (TableRecord), (Branch, Name, Subpackages, Preloadlist), (), ())
};

} // namespace qel
