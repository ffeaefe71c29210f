/*
 * Turns two bound values into names, loads a template by the first and finds the picture holder on
 * its root. The result carries the template's shared pointer beside the raw holder pointer, so a
 * caller has to keep the whole result while it uses the pictures. Failures of the load are logged
 * here and come back as an empty optional, not as an exception.
 */
#include "bindings/TemplatePictures.h"

#include "content/AssetProxy.h"
#include "engine/Log.h"

namespace qel {
namespace {

// A value of another type, such as a number, becomes empty text, which PictureNames then rejects.
std::string TextOf(const BindValue& v)
{
    const auto* text = std::get_if<std::string>(&v.Get());
    return text ? *text : std::string();
}

} // namespace

std::optional<std::pair<std::string, std::string>> PictureNames(const std::vector<BindValue>& values)
{
    if (values.size() < 2 || values[0].IsNone() || values[1].IsNone())
        return std::nullopt;
    auto names = std::pair{TextOf(values[0]), TextOf(values[1])};
    if (names.first.empty() || names.second.empty()) {
        engine::Log::Error("prefab or res's names was null!");
        return std::nullopt;
    }
    return names;
}

engine::Task<std::optional<TemplatePictures>> LoadTemplatePictures(std::string templateName)
{
    std::shared_ptr<engine::Template> loaded;
    std::optional<std::string> failure;
    try {
        loaded = co_await AssetProxy::LoadSceneObject(templateName, nullptr);
    } catch (const std::exception& e) {
        // Copied as text, since the exception is gone once the handler ends.
        failure = e.what();
    }
    if (failure) {
        engine::Log::Error("the pictures of {} could not be loaded: {}", templateName, *failure);
        co_return std::nullopt;
    }
    if (!loaded) {
        engine::Log::Error("there is no template {} to take pictures from", templateName);
        co_return std::nullopt;
    }
    auto* pictures = loaded->Root().GetComponent<TextureTemplate>();
    if (!pictures) {
        engine::Log::Error("the template {} has no TextureTemplate with pictures", templateName);
        co_return std::nullopt;
    }
    // Moving the shared pointer does not move the template it holds, so pictures stays valid.
    co_return TemplatePictures{std::move(loaded), pictures};
}

} // namespace qel
