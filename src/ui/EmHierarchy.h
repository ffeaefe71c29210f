// The UI layers a panel can live on, numbered as content and scripts name them. The first four
// have a parent transform under the common canvas, named after the layer; word panels go under
// a parent their caller gives. A plain value type, usable from any thread.
#pragma once

#include <boost/describe/enum.hpp>

namespace qel {

enum class EmHierarchy { FixedLayer = 0, MostLayer = 1, TipsLayer = 2, FloatLayer = 3, WordPanel = 4 };
BOOST_DESCRIBE_ENUM(EmHierarchy, FixedLayer, MostLayer, TipsLayer, FloatLayer, WordPanel)

} // namespace qel
