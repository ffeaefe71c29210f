/*
 * Breaks sized glyphs into lines in one forward pass, then maps each box into a rectangle on
 * request. Lay runs a LineBreaker, in which Put moves a pen along the open line and EndLine closes
 * it; only then are the line's height and its glyphs' y known. Place looks glyphs up by index, so
 * a result belongs to the glyph list it was made from. Decode works apart from these, on bytes
 * alone.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>

namespace qel::engine {
namespace {

bool IsWide(char32_t c)
{
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

// Builds lines one glyph at a time.
class LineBreaker {
public:
    // Keeps a reference to the glyphs, so the vector must outlive the breaker.
    LineBreaker(const std::vector<Glyph>& glyphs, float lineSpacing, std::optional<float> wrapWidth)
        : glyphs_(glyphs), spacing_(lineSpacing), wrap_(wrapWidth)
    {
        // Sized up front so that Put can write by index, and place a glyph a second time after a
        // wrap.
        result_.glyphs.resize(glyphs.size());
    }

    TextLayoutResult Run()
    {
        for (std::size_t i = 0; i < glyphs_.size(); ++i) {
            if (glyphs_[i].character == U'\n') {
                Put(i);
                EndLine(i + 1);
                continue;
            }
            // The small slack absorbs float rounding. A line's first glyph stays even when too
            // wide, or an empty line would come before it, and whitespace may hang over the edge.
            // At width 20, "ab cde" in size 10 reaches x = 20 before d, so the line ends after the
            // space and c moves down to x = 0.
            if (wrap_ && x_ + TextLayout::Advance(glyphs_[i]) > *wrap_ + 1e-3f && i > lineStart_ &&
                !TextLayout::IsWhitespace(glyphs_[i].character))
                Wrap(i);
            Put(i);
        }
        EndLine(glyphs_.size());
        result_.height = std::max(0.0f, y_);
        return std::move(result_);
    }

private:
    void Put(std::size_t i)
    {
        PlacedGlyph& p = result_.glyphs[i];
        p.x = x_;
        p.width = glyphs_[i].character == U'\n' ? 0 : TextLayout::Advance(glyphs_[i]);
        p.height = glyphs_[i].size;
        x_ += p.width;
    }

    // Breaks the line before glyph i, at the last space of the line when there is one.
    void Wrap(std::size_t i)
    {
        std::size_t breakAt = i;
        for (std::size_t j = i; j > lineStart_; --j)
            if (TextLayout::IsWhitespace(glyphs_[j - 1].character)) {
                breakAt = j;
                break;
            }
        // EndLine resets the pen and the line start, so the glyphs after the break must be put
        // again.
        EndLine(breakAt);
        for (std::size_t j = breakAt; j < i; ++j)
            Put(j);
    }

    void EndLine(std::size_t end)
    {
        const int line = static_cast<int>(result_.lineHeights.size());
        float height = 0, width = 0;
        for (std::size_t j = lineStart_; j < end; ++j) {
            height = std::max(height, glyphs_[j].size);
            // Trailing whitespace is left out of the width, so it does not shift centred or
            // right-aligned lines.
            if (!TextLayout::IsWhitespace(glyphs_[j].character))
                width = result_.glyphs[j].x + result_.glyphs[j].width;
        }
        if (height == 0 && !glyphs_.empty())
            height = glyphs_[std::min(end, glyphs_.size()) - (end > 0 ? 1 : 0)].size;
        height *= spacing_;
        for (std::size_t j = lineStart_; j < end; ++j) {
            result_.glyphs[j].line = line;
            // Aligns the bottoms of mixed sizes: with spacing 1, sizes 10 and 20 on the first line
            // get y = 10 and y = 0.
            result_.glyphs[j].y = y_ + height - result_.glyphs[j].height * spacing_;
        }
        result_.lineWidths.push_back(width);
        result_.lineHeights.push_back(height);
        result_.width = std::max(result_.width, width);
        y_ += height;
        x_ = 0;
        lineStart_ = end;
    }

    const std::vector<Glyph>& glyphs_;
    float spacing_;
    std::optional<float> wrap_;
    TextLayoutResult result_;
    std::size_t lineStart_ = 0;
    float x_ = 0, y_ = 0;
};

} // namespace

Vector2 AnchorFraction(TextAnchor anchor)
{
    const int i = static_cast<int>(anchor);
    // Relies on the enumerators running row by row, three to a row: LowerCenter is 7, giving x = 1
    // / 2 and y = 2 / 2.
    return {static_cast<float>(i % 3) / 2, static_cast<float>(i / 3) / 2};
}

float TextLayout::Advance(const Glyph& glyph)
{
    return IsWide(glyph.character) ? glyph.size : glyph.size / 2;
}

bool TextLayout::IsWhitespace(char32_t c)
{
    return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r' || c == 0xA0 || c == 0x3000;
}

TextLayoutResult TextLayout::Lay(const std::vector<Glyph>& glyphs, float lineSpacing, std::optional<float> wrapWidth)
{
    return LineBreaker(glyphs, lineSpacing, wrapWidth).Run();
}

Rect TextLayout::Place(const TextLayoutResult& layout, std::size_t i, const Rect& area, TextAnchor anchor)
{
    const Vector2 f = AnchorFraction(anchor);
    const PlacedGlyph& g = layout.glyphs[i];
    const float lineWidth = layout.lineWidths[static_cast<std::size_t>(g.line)];
    // Each line is aligned by its own width, while the block moves vertically as a whole. In an
    // area 100 high, a layout 40 high anchored in the middle starts 30 below the upper edge.
    const float left = area.x + (area.width - lineWidth) * f.x + g.x;
    const float top = area.y + area.height - (area.height - layout.height) * f.y - g.y;
    return {left, top - g.height, g.width, g.height};
}

std::u32string TextLayout::Decode(std::string_view s)
{
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits tell how many continuation bytes follow; -1 marks a byte that
        // cannot start a sequence.
        const int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        char32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
        bool ok = extra >= 0 && i + static_cast<std::size_t>(extra) < s.size() + (extra == 0 ? 1 : 0);
        for (int k = 1; ok && k <= extra; ++k) {
            const auto cont = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            ok = (cont >> 6) == 2;
            c = (c << 6) | (cont & 0x3F);
        }
        out.push_back(ok ? c : U'\uFFFD');
        // After a malformed sequence only one byte is skipped, so C3 41 reads as U+FFFD followed
        // by "A".
        i += ok ? static_cast<std::size_t>(extra) + 1 : 1;
    }
    return out;
}

} // namespace qel::engine
