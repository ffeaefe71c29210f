/*
 * Fills a preload row from the buffer and renders it as text.
 */
#include "config/PreloadItem.h"

#include "config/RecordFields.h"

namespace qel {

PreloadItem::PreloadItem(ByteBuffer& buffer)
{
    ReadFields(*this, buffer);
}

std::string PreloadItem::ToString() const
{
    return FieldsText(*this);
}

} // namespace qel
