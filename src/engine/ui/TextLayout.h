// The simple line model texts are measured and placed by, headless and without fonts: a
// character is half its size wide (a wide East Asian character its full size), a line is as
// high as its largest character times the line spacing, and lines wrap at the last space that
// fits (or before the character that does not fit, in a word longer than the line). A line
// break ends a line. Stateless; any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe/enum.hpp>

#include "engine/Math.h"
#include "engine/RectTransform.h"

namespace qel::engine {

// Where a text (or a layout group's children) sits in its rectangle.
enum class TextAnchor {
    UpperLeft = 0, UpperCenter = 1, UpperRight = 2,
    MiddleLeft = 3, MiddleCenter = 4, MiddleRight = 5,
    LowerLeft = 6, LowerCenter = 7, LowerRight = 8,
};
BOOST_DESCRIBE_ENUM(TextAnchor, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft,
                    LowerCenter, LowerRight)

// How far along each axis the anchor lies, 0..1 (x from the left, y from the top).
Vector2 AnchorFraction(TextAnchor anchor);

struct Glyph {
    char32_t character = 0;
    float size = 0;
};

struct PlacedGlyph {
    int line = 0;
    // The character's box relative to the upper-left corner of the text, y growing downwards.
    float x = 0, y = 0, width = 0, height = 0;
};

struct TextLayoutResult {
    std::vector<PlacedGlyph> glyphs;
    std::vector<float> lineWidths;
    std::vector<float> lineHeights;
    float width = 0;
    float height = 0;
};

class TextLayout {
public:
    static float Advance(const Glyph& glyph);
    static bool IsWhitespace(char32_t c);
    // Wraps at wrapWidth when given.
    static TextLayoutResult Lay(const std::vector<Glyph>& glyphs, float lineSpacing, std::optional<float> wrapWidth);
    // Moves the laid-out text into a rectangle by an anchor: the result's boxes are then in the
    // rectangle's local space (y up), as mesh positions.
    static Rect Place(const TextLayoutResult& layout, std::size_t i, const Rect& area, TextAnchor anchor);
    // UTF-8 to code points; a malformed sequence reads as U+FFFD.
    static std::u32string Decode(std::string_view utf8);
};

} // namespace qel::engine
