// Name-based UUIDs (version 5, SHA-1, RFC 4122): the same namespace and name always give the same
// UUID, so that a statement sent again carries the id it had and a store takes it once.
#pragma once

#include <string>
#include <string_view>

namespace qel {

struct NameUuid {
    // The namespace of this player's statements and registrations.
    static constexpr std::string_view PlayerNamespace = "5b0e3c1a-8f4d-5c2e-9a61-3d7f2b9e4c10";

    // The UUID of name in the namespace (given in its text form), in lowercase text form. Throws
    // std::invalid_argument when the namespace is not a UUID.
    [[nodiscard]] static std::string From(std::string_view namespaceUuid, std::string_view name);
};

} // namespace qel
