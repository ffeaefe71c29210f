// A read that the bytes of a buffer cannot satisfy: a value cut off by the end of the data, or a
// length that cannot be. Thrown by ByteBuffer; the table readers add which table and record.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

namespace qel {

class ByteBufferError : public std::runtime_error {
public:
    ByteBufferError(std::size_t offset, const std::string& reason) : std::runtime_error(reason), offset_(offset) {}

    // Where the value that could not be read starts.
    std::size_t Offset() const { return offset_; }

private:
    std::size_t offset_;
};

} // namespace qel
