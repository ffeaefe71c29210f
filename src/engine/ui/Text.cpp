/*
 * Lays out text of a single size and emits a quad for each character that is not whitespace.
 * Glyphs decodes the string, with markup stripped and not applied, and Layout arranges the result;
 * the preferred sizes and the mesh each compute this afresh.
 */
#include "engine/ui/Text.h"

#include "engine/ui/RichTextMarkup.h"

namespace qel::engine {

std::vector<Glyph> Text::Glyphs() const
{
    const std::u32string chars = TextLayout::Decode(supportRichText ? RichTextMarkup::StripTags(text) : text);
    std::vector<Glyph> glyphs;
    glyphs.reserve(chars.size());
    for (char32_t c : chars)
        glyphs.push_back({c, static_cast<float>(fontSize)});
    return glyphs;
}

TextLayoutResult Text::Layout(bool wrap) const
{
    std::optional<float> width;
    // The preferred width asks without wrapping, so it does not depend on the rectangle's current
    // width.
    if (wrap && horizontalOverflow == HorizontalWrapMode::Wrap)
        width = get_rectTransform().get_rect().width;
    return TextLayout::Lay(Glyphs(), lineSpacing, width);
}

float Text::get_preferredWidth() const
{
    return Layout(false).width;
}

float Text::get_preferredHeight() const
{
    return Layout(true).height;
}

void Text::OnPopulateMesh(VertexHelper& vh)
{
    built_ = Settings();
    const std::vector<Glyph> glyphs = Glyphs();
    const TextLayoutResult layout = Layout(true);
    const Rect area = get_rectTransform().get_rect();
    // Whitespace draws nothing but keeps its index, since i must name the same character in glyphs
    // and in layout.
    for (std::size_t i = 0; i < glyphs.size(); ++i)
        if (!TextLayout::IsWhitespace(glyphs[i].character))
            AddQuad(vh, TextLayout::Place(layout, i, area, alignment), {0, 0, 1, 1});
}

} // namespace qel::engine
