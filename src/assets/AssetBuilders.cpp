/*
 * Turns the name and bytes of one package entry into an engine asset. Build takes the lower-cased
 * extension, finds its row in a fixed table and calls that row's function; the small Build
 * functions give the differing engine loaders one common signature so that they fit in the table.
 * The bytes are handed down by move and nothing is kept between calls. AsWanted is a separate step
 * for a caller that knows which class a field expects.
 */
#include "assets/AssetBuilders.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <exception>
#include <span>
#include <utility>

#include "assets/AssetError.h"
#include "engine/ShaderVariantCollection.h"
#include "engine/Template.h"
#include "engine/TemplateLoader.h"
#include "engine/media/AnimationClip.h"
#include "engine/media/AnimatorController.h"
#include "engine/media/AudioClip.h"
#include "engine/media/ClipTypeRegistry.h"
#include "engine/media/TimelineAsset.h"
#include "engine/media/VideoClip.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture2D.h"

namespace qel::assets {

namespace {

using Built = std::shared_ptr<engine::Asset>;
using Builder = Built (*)(const BuildContext&, const std::string& entry, std::string bytes);

// The entry's file name: after its folders, or after the sub-asset mark.
std::string_view FileName(std::string_view entry)
{
    const auto cut = entry.find_last_of("/#");
    return entry.substr(cut == std::string_view::npos ? 0 : cut + 1);
}

// The file name without extension: how pictures, shader variants and text files are named.
std::string FileStem(std::string_view entry)
{
    // Without a dot rfind gives npos and substr keeps the whole name; with several, only the last
    // part goes, so a.b.png becomes a.b.
    const auto name = FileName(entry);
    return std::string(name.substr(0, name.rfind('.')));
}

// ".png" for "Assets/Liver.PNG"; empty when the file name has none.
std::string Extension(std::string_view entry)
{
    // Folders are cut off first, so a dot in one does not count: Assets/v1.2/readme has no
    // extension.
    const auto name = FileName(entry);
    const auto dot = name.rfind('.');
    if (dot == std::string_view::npos)
        return {};
    std::string extension(name.substr(dot));
    std::ranges::transform(extension, extension.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

Built BuildTemplate(const BuildContext& context, const std::string& entry, std::string bytes)
{
    // The resolver passed on here is what the template's own asset references are loaded through,
    // so building one entry can lead to loading others.
    return std::make_shared<engine::Template>(engine::TemplateLoader(context.types, &context.resolver).LoadTemplate(bytes, entry));
}

Built BuildTimeline(const BuildContext& context, const std::string& entry, std::string bytes)
{
    return engine::TimelineAsset::FromJson(entry, bytes, engine::ClipTypeRegistry::Default(), &context.resolver);
}

Built BuildAnimationClip(const BuildContext&, const std::string& entry, std::string bytes)
{
    return engine::AnimationClip::FromJson(entry, bytes);
}

Built BuildAnimatorController(const BuildContext&, const std::string& entry, std::string bytes)
{
    return engine::AnimatorController::FromJson(entry, bytes);
}

Built BuildVideoClip(const BuildContext&, const std::string& entry, std::string bytes)
{
    return engine::VideoClip::FromJson(entry, bytes);
}

Built BuildAudioClip(const BuildContext&, const std::string& entry, std::string bytes)
{
    // The span views this call's own copy of the bytes, which ends when the function returns.
    return engine::AudioClip::FromWav(entry, std::as_bytes(std::span(bytes)));
}

Built BuildPicture(const BuildContext&, const std::string& entry, std::string bytes)
{
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    // Pictures are built as a Sprite around the texture; AsWanted takes the texture out again
    // where that is the class asked for.
    return engine::Sprite::Create(engine::Texture2D::FromPng(FileStem(entry), std::span(data, bytes.size())));
}

Built BuildShaderVariants(const BuildContext&, const std::string& entry, std::string bytes)
{
    return engine::ShaderVariantCollection::Parse(FileStem(entry), bytes, entry);
}

// One row of the table. The extension must be written in lower case with its dot, because Build
// compares it with the lower-cased result of Extension; a row with .PNG would match nothing.
struct Kind {
    std::string_view extension;
    std::string_view what; // for the error: "does not load as a timeline"
    Builder build;
};

// The file kinds of docs/content-delivery.md ("What a package's files load as").
constexpr std::array Kinds{
    Kind{".prefab", "a template", &BuildTemplate},
    Kind{".playable", "a timeline", &BuildTimeline},
    Kind{".anim", "an animation clip", &BuildAnimationClip},
    Kind{".controller", "an animator controller", &BuildAnimatorController},
    Kind{".video", "a video clip", &BuildVideoClip},
    Kind{".wav", "an audio clip", &BuildAudioClip},
    Kind{".png", "a picture", &BuildPicture},
    Kind{".shadervariants", "a shader variant collection", &BuildShaderVariants},
};

} // namespace

Built AssetBuilders::Build(const BuildContext& context, const std::string& entry, std::string bytes)
{
    const std::string extension = Extension(entry);
    const auto kind = std::ranges::find(Kinds, std::string_view(extension), &Kind::extension);
    // An unlisted or absent extension is not an error: notes.txt becomes a TextAsset named notes
    // that holds the raw bytes.
    if (kind == Kinds.end())
        return std::make_shared<engine::TextAsset>(FileStem(entry), std::move(bytes));
    try {
        return kind->build(context, entry, std::move(bytes));
    } catch (const std::exception& e) {
        // The loader's message is copied into the new text for callers that only print what(),
        // while the original exception stays nested for those that need its type.
        std::throw_with_nested(AssetError("package " + std::string(context.package) + ": " + entry + " does not load as " +
                                          std::string(kind->what) + ": " + e.what()));
    }
}

Built AssetBuilders::AsWanted(Built asset, std::string_view typeName)
{
    // A null asset fails the cast and comes back as null, and an asset that is no Sprite comes
    // back unchanged even when a texture was asked for, so the caller still has to check the
    // class.
    if (typeName == engine::Texture2D::TypeName)
        if (auto picture = std::dynamic_pointer_cast<engine::Sprite>(asset))
            return picture->get_texture();
    return asset;
}

} // namespace qel::assets
