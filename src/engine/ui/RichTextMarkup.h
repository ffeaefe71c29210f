// Reads the markup of rich text into styled characters: <b>, <i>, <u>, <s>, <color=#RRGGBB[AA]>
// or <color=name>, <alpha=#AA>, <size=N> or <size=N%>, each closed by its </tag>, and <br> for
// a line break. Tags are not characters; a '<' that starts no known tag is an ordinary
// character. Stateless; any thread.
#pragma once

#include <string_view>
#include <vector>

#include "engine/ui/Color32.h"

namespace qel::engine {

struct StyledChar {
    char32_t character = 0;
    // Where the character starts in the text, in bytes.
    std::size_t sourceIndex = 0;
    Color32 color{};
    float size = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;
};

class RichTextMarkup {
public:
    static std::vector<StyledChar> Parse(std::string_view text, Color32 color, float size);
    // The characters alone, markup removed, as UTF-8.
    static std::string StripTags(std::string_view text);
};

} // namespace qel::engine
