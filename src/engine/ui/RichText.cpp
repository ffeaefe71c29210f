/*
 * Lays out marked-up text one character at a time and turns the result into coloured quads.
 * ForceMeshUpdate parses the markup, places the glyphs and fills the character info and vertex
 * colours, which OnPopulateMesh then reads. The settings used are remembered, and the accessors
 * and mesh building lay out again only when the current ones differ. Vertex colours edited through
 * VertexColors therefore last until the next layout.
 */
#include "engine/ui/RichText.h"

namespace qel::engine {

void RichText::set_maxVisibleCharacters(int value)
{
    // The limit is not among the layout settings, so changing it rebuilds the mesh but keeps the
    // layout and any edited colours.
    maxVisible_ = value;
    SetVerticesDirty();
}

const RichTextInfo& RichText::get_textInfo()
{
    EnsureLaidOut();
    return info_;
}

std::vector<Color32>& RichText::VertexColors()
{
    EnsureLaidOut();
    return vertexColors_;
}

RichText::LayoutSettings RichText::Settings() const
{
    // Everything the layout depends on belongs here, the rectangle included; an input left out
    // would not trigger a new layout when it changes.
    return {text, fontSize, lineSpacing, alignment, enableWordWrapping, color, get_rectTransform().get_rect()};
}

void RichText::EnsureLaidOut()
{
    if (!(laidOut_ == Settings()))
        ForceMeshUpdate();
}

std::vector<Glyph> RichText::Glyphs(const std::vector<StyledChar>& chars) const
{
    std::vector<Glyph> glyphs;
    glyphs.reserve(chars.size());
    for (const StyledChar& c : chars)
        glyphs.push_back({c.character, c.size});
    return glyphs;
}

void RichText::ForceMeshUpdate()
{
    // The component's colour and font size are passed to the parser as the base style for the
    // text.
    const std::vector<StyledChar> chars = RichTextMarkup::Parse(text, Color32::From(color), fontSize);
    std::optional<float> wrap;
    // Without word wrapping the width stays unset, so the area's width does not limit the lines.
    const Rect area = get_rectTransform().get_rect();
    if (enableWordWrapping)
        wrap = area.width;
    const TextLayoutResult layout = TextLayout::Lay(Glyphs(chars), lineSpacing, wrap);
    info_ = {};
    // Colours are rebuilt from the markup, so references into the old array must not be kept
    // across a layout.
    vertexColors_.clear();
    for (std::size_t i = 0; i < chars.size(); ++i) {
        RichCharacterInfo ci;
        ci.character = chars[i].character;
        ci.index = static_cast<int>(chars[i].sourceIndex);
        ci.isVisible = !TextLayout::IsWhitespace(chars[i].character);
        ci.lineNumber = layout.glyphs[i].line;
        ci.color = chars[i].color;
        ci.pointSize = chars[i].size;
        const Rect box = TextLayout::Place(layout, i, area, alignment);
        ci.bottomLeft = box.get_min();
        ci.topRight = box.get_max();
        if (ci.isVisible) {
            // Only visible characters get vertices, four each: in "a b" the a starts at 0, the
            // space has none and the b starts at 4. The character info still has an entry for the
            // space.
            ci.vertexIndex = static_cast<int>(vertexColors_.size());
            vertexColors_.insert(vertexColors_.end(), 4, ci.color);
        }
        info_.characterInfo.push_back(ci);
    }
    info_.characterCount = static_cast<int>(chars.size());
    info_.lineCount = static_cast<int>(layout.lineHeights.size());
    // Recorded last, so an exception during layout leaves the old settings in place and the next
    // access tries again.
    laidOut_ = Settings();
    SetVerticesDirty();
}

void RichText::OnPopulateMesh(VertexHelper& vh)
{
    EnsureLaidOut();
    for (std::size_t i = 0; i < info_.characterInfo.size(); ++i) {
        const RichCharacterInfo& ci = info_.characterInfo[i];
        if (!ci.isVisible)
            continue;
        // A hidden character keeps its vertices, collapsed onto its corner, so indices stay put.
        const bool shown = static_cast<int>(i) < maxVisible_;
        // The limit counts all characters, whitespace included: with a limit of 2, "a b" shows
        // only the a.
        const Vector2 max = shown ? ci.topRight : ci.bottomLeft;
        const Vector2 min = ci.bottomLeft;
        const auto v = static_cast<std::size_t>(ci.vertexIndex);
        // Corners go lower left, upper left, upper right, lower right, and the four vertex colours
        // follow the same order. They come from the editable array, not from the character info.
        vh.AddUIVertexQuad({UIVertex{{min.x, min.y, 0}, vertexColors_[v], {0, 0}},
                            UIVertex{{min.x, max.y, 0}, vertexColors_[v + 1], {0, 1}},
                            UIVertex{{max.x, max.y, 0}, vertexColors_[v + 2], {1, 1}},
                            UIVertex{{max.x, min.y, 0}, vertexColors_[v + 3], {1, 0}}});
    }
}

float RichText::get_preferredWidth() const
{
    // Measures afresh without touching the stored layout; the colour does not affect size, so a
    // default one will do.
    const auto chars = RichTextMarkup::Parse(text, {}, fontSize);
    return TextLayout::Lay(Glyphs(chars), lineSpacing, std::nullopt).width;
}

float RichText::get_preferredHeight() const
{
    const auto chars = RichTextMarkup::Parse(text, {}, fontSize);
    std::optional<float> wrap;
    // Height depends on the current width when wrapping, so the width has to be settled before
    // this is asked.
    if (enableWordWrapping)
        wrap = get_rectTransform().get_rect().width;
    return TextLayout::Lay(Glyphs(chars), lineSpacing, wrap).height;
}

} // namespace qel::engine
