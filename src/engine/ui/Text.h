// A graphic that shows plain text (markup stripped when supportRichText is set), laid out by the
// simple line model: its preferred width is the longest unwrapped line, its preferred height the
// lines' height when wrapped at its rect's width. Its mesh is one quad per visible character.
// Main thread.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace qel::engine {

class Text : public Graphic {
public:
    enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
    BOOST_DESCRIBE_NESTED_ENUM(HorizontalWrapMode, Wrap, Overflow)

    QEL_CLASS(Text, (Graphic),
              (text, fontSize, lineSpacing, alignment, horizontalOverflow, supportRichText, get_preferredWidth,
               get_preferredHeight),
              (), ())

    std::string text;
    int fontSize = 14;
    float lineSpacing = 1;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    bool supportRichText = true;

    float get_preferredWidth() const override;
    float get_preferredHeight() const override;

protected:
    void OnPopulateMesh(VertexHelper& vh) override;
    bool MeshOutdated() const override { return built_ != Settings(); }

private:
    struct LayoutSettings {
        std::string text;
        int fontSize;
        float lineSpacing;
        TextAnchor alignment;
        HorizontalWrapMode horizontalOverflow;
        bool supportRichText;
        bool operator==(const LayoutSettings&) const = default;
    };
    LayoutSettings Settings() const { return {text, fontSize, lineSpacing, alignment, horizontalOverflow, supportRichText}; }

    std::vector<Glyph> Glyphs() const;
    TextLayoutResult Layout(bool wrap) const;

    LayoutSettings built_{};
};

} // namespace qel::engine
