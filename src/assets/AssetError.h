// The error of the asset-delivery service: what failed and where (a package, a file, a
// location), in its message. Thrown by the service's operations and carried by failed handles.
#pragma once

#include <stdexcept>
#include <string>

namespace qel::assets {

class AssetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace qel::assets
