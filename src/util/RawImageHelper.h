// Shows the shared render texture in the raw image on its own scene object when it starts.
#pragma once

#include "engine/Component.h"

namespace qel {

class RawImageHelper : public engine::Component {
    QEL_CLASS(RawImageHelper, (engine::Component), (), (), ())

    void Start() override;
};

} // namespace qel
