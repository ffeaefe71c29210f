/*
 * Splits the kernel's NUL-separated record of the command line into strings.
 */
#include "script/ProcessArguments.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace qel {
namespace {

constexpr const char* CommandLinePath = "/proc/self/cmdline";

} // namespace

std::vector<std::string> ProcessArguments::Read()
{
    std::ifstream file(CommandLinePath, std::ios::binary);
    if (!file)
        throw std::runtime_error(std::string("cannot read the process's arguments from ") + CommandLinePath);
    // Read to the end of the stream, because files under /proc report no useful size.
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    // Every argument ends with a NUL.
    std::vector<std::string> arguments;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find('\0', start);
        // "a\0\0b\0" gives "a", "" and "b": empty arguments are kept, and the last NUL adds none.
        const std::size_t stop = end == std::string::npos ? text.size() : end;
        arguments.emplace_back(text, start, stop - start);
        start = stop + 1;
    }
    return arguments;
}

} // namespace qel
