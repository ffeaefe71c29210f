// Registers the request components (Webrequest, GetRecord, PostRecord, PutRecord), the session
// controllers (HttpController, CommandLineHttpController) and the warning and download canvases so that scenes
// and templates can name them. Called once at start-up; registering twice is harmless.
#pragma once

namespace qel {

namespace engine {
class TypeRegistry;
}

void RegisterRecordsTypes(engine::TypeRegistry& registry);

} // namespace qel
