// The two digests that sign platform requests, as lowercase hexadecimal text of the UTF-8 bytes
// they are given: SHA-256 (64 characters) and MD5 (32 characters). Pure functions over OpenSSL's
// digest interface; any thread.
#pragma once

#include <string>
#include <string_view>

namespace qel {

std::string Sha256Hex(std::string_view content);
std::string Md5Hex(std::string_view content);

} // namespace qel
