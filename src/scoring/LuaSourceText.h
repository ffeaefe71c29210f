// Writes a Lua chunk that returns one table, for handing records to scripts as text: fields as
// name = value, nested lists as constructors of constructors, every entry followed by a comma.
// Text values become single-quoted literals that read back byte for byte (backslash, quote and
// every control character escaped); numbers are written in decimal. A plain value, any thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qel {

class LuaSourceText {
public:
    LuaSourceText() : text_("return {") {}

    LuaSourceText& Text(std::string_view name, std::string_view value);
    LuaSourceText& Number(std::string_view name, std::int64_t value);
    LuaSourceText& Number(std::string_view name, double value);
    // name = { ... the elements ... },
    LuaSourceText& OpenList(std::string_view name);
    // One element of the open list: { ... fields ... },
    LuaSourceText& OpenElement();
    // Ends the innermost open list or element.
    LuaSourceText& Close();

    // The chunk, with every open constructor closed.
    [[nodiscard]] std::string Chunk() const;

    // value as a single-quoted Lua string literal.
    [[nodiscard]] static std::string Literal(std::string_view value);

private:
    void Name(std::string_view name);

    std::string text_;
    int open_ = 0;
};

} // namespace qel
