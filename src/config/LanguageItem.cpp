/*
 * Fills a language row from the buffer and renders it as text.
 */
#include "config/LanguageItem.h"

#include "config/RecordFields.h"

namespace qel {

LanguageItem::LanguageItem(ByteBuffer& buffer)
{
    ReadFields(*this, buffer);
}

std::string LanguageItem::ToString() const
{
    return FieldsText(*this);
}

} // namespace qel
