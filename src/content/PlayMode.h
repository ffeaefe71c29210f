// How content is delivered: read from the content-source folder (editor simulation), from what
// ships inside the app (offline), or compared with a content server and downloaded (host). Chosen
// by the start-up settings and passed to the asset facade.
#pragma once

#include <boost/describe/enum.hpp>

namespace qel {

enum class PlayMode { EditorSimulate = 0, Offline = 1, Host = 2 };
BOOST_DESCRIBE_ENUM(PlayMode, EditorSimulate, Offline, Host)

} // namespace qel
