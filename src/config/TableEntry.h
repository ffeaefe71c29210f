// Where table files come from: the bytes of a raw file of a content package, read into a byte
// buffer, or a JSON text asset of the main package. Static; main thread, the tasks complete there.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "config/ByteBuffer.h"
#include "engine/Task.h"

namespace qel {

class TableEntry {
public:
    // The buffer at the file's first byte; faults when the package or the file is not there.
    static engine::Task<ByteBuffer> LoadBytesBuf(std::string fileName, std::string package);
    // The text asset "Assets/Config/<fileName>" of the main package, parsed; faults when it is
    // absent or not JSON.
    static engine::Task<nlohmann::json> LoadJsonBuf(std::string fileName);
};

} // namespace qel
