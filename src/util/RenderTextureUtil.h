// The one render texture that camera bindings draw into and UI images show: 1920 x 1080 with a
// depth buffer, made on first use and kept until the process ends. Main thread.
#pragma once

#include <memory>

#include "engine/Describe.h"
#include "engine/ui/RenderTexture.h"

namespace qel {

class RenderTextureUtil {
    QEL_CLASS(RenderTextureUtil, (), (RT), (), ())

    static std::shared_ptr<engine::RenderTexture> RT();

private:
    friend class SessionState;
    static inline std::shared_ptr<engine::RenderTexture> _RT;
};

} // namespace qel
