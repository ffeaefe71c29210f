/*
 * Turns marked-up text into a flat list of characters, each carrying its own copy of the style in
 * force where it stands. Parse walks the bytes once and offers each closed tag other than br to a
 * Reader, which either changes its current style or declines, and then the '<' is read as a
 * character. Colour and size are stacks, alpha is a single override and the remaining styles are
 * flags, so closing tags work differently for each. StripTags runs the same parse and copies
 * source bytes back by index, so both agree on what a tag is.
 */
#include "engine/ui/RichTextMarkup.h"

#include <charconv>
#include <optional>
#include <string>

#include "engine/ui/TextLayout.h"

namespace qel::engine {
namespace {

std::optional<Color32> NamedColor(std::string_view name)
{
    static const std::pair<std::string_view, Color32> names[] = {
        {"white", {255, 255, 255, 255}}, {"black", {0, 0, 0, 255}},     {"red", {255, 0, 0, 255}},
        {"green", {0, 255, 0, 255}},     {"blue", {0, 0, 255, 255}},    {"yellow", {255, 255, 0, 255}},
        {"orange", {255, 128, 0, 255}},  {"purple", {160, 32, 240, 255}}};
    for (auto& [n, c] : names)
        if (n == name)
            return c;
    return std::nullopt;
}

std::optional<std::uint8_t> HexByte(std::string_view two)
{
    unsigned value = 0;
    auto [end, ec] = std::from_chars(two.data(), two.data() + two.size(), value, 16);
    // from_chars stops without an error at the first character that is no hex digit, so the end
    // check is what refuses "1G".
    if (ec != std::errc() || end != two.data() + two.size())
        return std::nullopt;
    return static_cast<std::uint8_t>(value);
}

std::optional<Color32> HexColor(std::string_view v)
{
    if (v.size() < 2 || v[0] != '#' || (v.size() != 7 && v.size() != 9))
        return std::nullopt;
    Color32 c;
    std::uint8_t* channels[] = {&c.r, &c.g, &c.b, &c.a};
    // For "#RRGGBB" i runs from 0 to 2 and reads the pairs at 1, 3 and 5, so alpha keeps what c
    // started with; nine characters add the pair at 7.
    for (std::size_t i = 0; i * 2 + 1 < v.size(); ++i) {
        auto byte = HexByte(v.substr(1 + i * 2, 2));
        if (!byte)
            return std::nullopt;
        *channels[i] = *byte;
    }
    return c;
}

// The style in force while reading, with the stacks that closing tags pop.
class Reader {
public:
    Reader(Color32 color, float size) : colors_{color}, sizes_{size}, baseSize_(size) {}

    // Applies the tag between '<' and '>'; false when it is no known tag.
    bool Apply(std::string_view tag)
    {
        // The flags do not nest: in <b><b>x</b>y the single closing tag already makes y plain.
        if (tag == "b" || tag == "/b")
            return Set(bold_, tag[0] != '/');
        if (tag == "i" || tag == "/i")
            return Set(italic_, tag[0] != '/');
        if (tag == "u" || tag == "/u")
            return Set(underline_, tag[0] != '/');
        if (tag == "s" || tag == "/s")
            return Set(strike_, tag[0] != '/');
        if (tag == "/color")
            return Pop(colors_);
        if (tag == "/size")
            return Pop(sizes_);
        // Alpha has no stack, so one closing tag drops the override however many were opened.
        if (tag == "/alpha") {
            alpha_.reset();
            return true;
        }
        if (tag.starts_with("color=")) {
            std::string_view v = Unquote(tag.substr(6));
            auto c = v.starts_with("#") ? HexColor(v) : NamedColor(v);
            if (c)
                colors_.push_back(*c);
            return c.has_value();
        }
        if (tag.starts_with("alpha=")) {
            std::string_view v = tag.substr(6);
            auto a = v.size() == 3 && v[0] == '#' ? HexByte(v.substr(1)) : std::nullopt;
            if (a)
                alpha_ = *a;
            return a.has_value();
        }
        if (tag.starts_with("size="))
            return ApplySize(tag.substr(5));
        return false;
    }

    StyledChar Make(char32_t c, std::size_t at) const
    {
        Color32 color = colors_.back();
        // The override replaces the alpha of the current colour, even of a colour tag opened after
        // it.
        if (alpha_)
            color.a = *alpha_;
        return {c, at, color, sizes_.back(), bold_, italic_, underline_, strike_};
    }

private:
    static std::string_view Unquote(std::string_view v)
    {
        return v.size() >= 2 && v.front() == '"' && v.back() == '"' ? v.substr(1, v.size() - 2) : v;
    }

    static bool Set(bool& flag, bool value)
    {
        flag = value;
        return true;
    }

    template <class T>
    static bool Pop(std::vector<T>& stack)
    {
        // The bottom entry is the base style from the constructor and stays, so back() in Make is
        // valid; a surplus closing tag is swallowed without effect.
        if (stack.size() > 1)
            stack.pop_back();
        return true;
    }

    bool ApplySize(std::string_view v)
    {
        const bool percent = v.ends_with("%");
        if (percent)
            v.remove_suffix(1);
        float value = 0;
        auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), value);
        // The whole value must be a number: "20px" is refused, and the tag then shows as text.
        if (ec != std::errc() || end != v.data() + v.size() || value < 0)
            return false;
        // A percentage is taken of the base size, not of the enclosing tag: with base 36,
        // <size=50%> inside <size=20> gives 18, not 10.
        sizes_.push_back(percent ? baseSize_ * value / 100 : value);
        return true;
    }

    std::vector<Color32> colors_;
    std::vector<float> sizes_;
    float baseSize_;
    std::optional<std::uint8_t> alpha_;
    bool bold_ = false, italic_ = false, underline_ = false, strike_ = false;
};

// Gives the sequence length from its first byte: 0xE2 >> 4 is 14, so 3. A stray continuation byte
// or invalid lead counts as 1, which keeps Parse moving forward.
std::size_t Utf8Length(unsigned char lead)
{
    return lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 1;
}

} // namespace

std::vector<StyledChar> RichTextMarkup::Parse(std::string_view text, Color32 color, float size)
{
    Reader reader(color, size);
    std::vector<StyledChar> chars;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '<') {
            const auto close = text.find('>', i + 1);
            if (close != std::string_view::npos) {
                const std::string_view tag = text.substr(i + 1, close - i - 1);
                // Handled here and not in Reader because it yields a character; its index points
                // at the '<', which StripTags relies on.
                if (tag == "br") {
                    chars.push_back(reader.Make(U'\n', i));
                    i = close + 1;
                    continue;
                }
                // When the tag is refused only the '<' is consumed, so a real tag further on is
                // still found: in "a < b <i>" the first try is " b <i", and <i> is read later.
                if (reader.Apply(tag)) {
                    i = close + 1;
                    continue;
                }
            }
        }
        // A sequence cut off by the end of the text is limited to the bytes that are left.
        const std::size_t length = std::min(Utf8Length(static_cast<unsigned char>(text[i])), text.size() - i);
        const std::u32string decoded = TextLayout::Decode(text.substr(i, length));
        chars.push_back(reader.Make(decoded.empty() ? U'\uFFFD' : decoded[0], i));
        i += length;
    }
    return chars;
}

std::string RichTextMarkup::StripTags(std::string_view text)
{
    std::string plain;
    // The colour and size are arbitrary, since only characters and their indices are used.
    for (const StyledChar& c : Parse(text, {}, 1)) {
        // A line break that came from <br> has '<' at its index, a literal one has the newline
        // itself; without this test the '<' would be copied.
        if (c.character == U'\n' && text.substr(c.sourceIndex, 1) == "<") {
            plain += '\n';
            continue;
        }
        const std::size_t length = Utf8Length(static_cast<unsigned char>(text[c.sourceIndex]));
        plain.append(text.substr(c.sourceIndex, length));
    }
    return plain;
}

} // namespace qel::engine
