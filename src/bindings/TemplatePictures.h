// Loads a template by name through the asset facade and gives the picture holder
// (TextureTemplate) on its root, for the bindings that show a picture by two names: the
// template's and the picture's. A failed load, a missing template or a template without a holder
// gives none, with an error naming the template. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "binding/BindValue.h"
#include "content/TextureTemplate.h"
#include "engine/Task.h"
#include "engine/Template.h"

namespace qel {

struct TemplatePictures {
    // Keeps the template (and so its holder) alive while the pictures are taken.
    std::shared_ptr<engine::Template> owner;
    TextureTemplate* pictures = nullptr;
};

// Values[0] and Values[1] as texts; none when there are fewer than two values or either is nil,
// and none with an error line when either is empty or not a text.
std::optional<std::pair<std::string, std::string>> PictureNames(const std::vector<BindValue>& values);

[[nodiscard]] engine::Task<std::optional<TemplatePictures>> LoadTemplatePictures(std::string templateName);

} // namespace qel
