// One row of a language table: a text key with its Chinese and English texts ("Einglish" is the
// field's name in the content's tables). Owned by its LanguageTable; main thread.
#pragma once

#include <string>

#include <boost/describe/class.hpp>

#include "config/ByteBuffer.h"
#include "config/TableRecord.h"

namespace qel {

class LanguageItem final : public TableRecord {
public:
    static constexpr int TypeId = 2;

    LanguageItem() = default;
    explicit LanguageItem(ByteBuffer& buffer);

    std::string Key;
    std::string Chinese;
    std::string Einglish;

    int GetTypeId() const override { return TypeId; }
    // The texts are the translations themselves: nothing to resolve or translate.
    void Resolve(const TableDirectory&) override {}
    void TranslateText(const TextTranslator&) override {}
    std::string ToString() const override;

    BOOST_DESCRIBE_CLASS(LanguageItem, (TableRecord), (Key, Chinese, Einglish), (), ())
};

} // namespace qel
