// One row of the preload list: a branch (training case) code, the content sub-packages the branch
// needs in update order, and the panels to preload for it (only the first is used). Owned by its
// PreloadListTable; the texts view the table's bytes, so a text kept past the table's life is
// copied. Main thread.
#pragma once

#include <string>

#include <boost/describe/class.hpp>

#include "config/ByteBuffer.h"
#include "config/RecordFields.h"
#include "config/TableRecord.h"

namespace qel {

class PreloadItem final : public TableRecord {
public:
    static constexpr int TypeId = 1;

    PreloadItem() = default;
    // The fields view the buffer's texts.
    explicit PreloadItem(ByteBuffer& buffer);

    TextField Branch;
    // A name for the row; the player does not read it.
    TextField Name;
    TextListField Subpackages;
    TextListField Preloadlist;

    int GetTypeId() const override { return TypeId; }
    // The preload list refers to no other table and has no translatable text.
    void Resolve(const TableDirectory&) override {}
    void TranslateText(const TextTranslator&) override {}
    std::string ToString() const override;

    BOOST_DESCRIBE_CLASS(PreloadItem, (TableRecord), (Branch, Name, Subpackages, Preloadlist), (), ())
};

} // namespace qel
