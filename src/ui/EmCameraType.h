// Which camera a canvas panel makes its canvas's event camera whenever it is enabled: none (left
// as it is), the layer manager's UI camera or the scene's main camera. A plain value type.
#pragma once

#include <boost/describe/enum.hpp>

namespace qel {

enum class EmCameraType { None = 0, UICamera = 1, MainCamera = 2 };
BOOST_DESCRIBE_ENUM(EmCameraType, None, UICamera, MainCamera)

} // namespace qel
