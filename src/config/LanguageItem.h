// One row of a language table: a text key with its Chinese and English texts ("Einglish" is the
// field's name in the content's tables). Owned by its LanguageTable; the texts view the table's
// bytes, so a text kept past the table's life is copied. Main thread.
#pragma once

#include <string>

#include <boost/describe/class.hpp>

#include "config/ByteBuffer.h"
#include "config/RecordFields.h"
#include "config/TableRecord.h"

namespace qel {

class LanguageItem final : public TableRecord {
public:
    static constexpr int TypeId = 2;

    LanguageItem() = default;
    // The fields view the buffer's texts.
    explicit LanguageItem(ByteBuffer& buffer);

    TextField Key;
    TextField Chinese;
    TextField Einglish;

    int GetTypeId() const override { return TypeId; }
    // The texts are the translations themselves: nothing to resolve or translate.
    void Resolve(const TableDirectory&) override {}
    void TranslateText(const TextTranslator&) override {}
    std::string ToString() const override;

    BOOST_DESCRIBE_CLASS(LanguageItem, (TableRecord), (Key, Chinese, Einglish), (), ())
};

} // namespace qel
