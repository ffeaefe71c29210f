// Feeds arbitrary bytes to the configuration table reader as a preload list and as a language
// table: each either refuses them with the reader's own errors (a read past the end, a duplicate
// key) or reads them. Any other exception, a crash or a leak is a fault.
#include <cstdint>
#include <vector>

#include "config/ByteBuffer.h"
#include "config/ByteBufferError.h"
#include "config/LanguageTable.h"
#include "config/PreloadListTable.h"
#include "config/TableReadError.h"

namespace {

template <class Table>
void Read(const std::uint8_t* data, std::size_t size)
{
    qel::ByteBuffer buffer(std::vector<std::uint8_t>(data, data + size));
    try {
        const Table table(std::move(buffer));
        (void)table.DataList().size();
    } catch (const qel::TableReadError&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Read<qel::PreloadListTable>(data, size);
    Read<qel::LanguageTable>(data, size);
    return 0;
}
