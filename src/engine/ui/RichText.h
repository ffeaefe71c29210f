// A graphic that shows marked-up text and exposes what it laid out: one entry per character
// (markup tags are not characters; line breaks and spaces are, but are not visible), how many
// of them are shown (maxVisibleCharacters; the rest keep their place but draw nothing), and the
// colours of the mesh's vertices, four per visible character, which effects such as a
// typewriter change and push back with UpdateVertexData. A change of the text or of the layout
// settings, or ForceMeshUpdate, lays it out again and resets the vertex colours from the markup. Main thread.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/RichTextMarkup.h"
#include "engine/ui/TextLayout.h"

namespace qel::engine {

struct RichCharacterInfo {
    char32_t character = 0;
    // Where the character starts in the text, in bytes.
    int index = 0;
    bool isVisible = false;
    int lineNumber = 0;
    // The first of its four vertices; -1 for a character that is not visible.
    int vertexIndex = -1;
    Color32 color{};
    float pointSize = 0;
    Vector2 bottomLeft{0, 0};
    Vector2 topRight{0, 0};
};

struct RichTextInfo {
    int characterCount = 0;
    int lineCount = 0;
    std::vector<RichCharacterInfo> characterInfo;
};

class RichText : public Graphic {
    QEL_CLASS(RichText, (Graphic),
              (text, fontSize, lineSpacing, alignment, enableWordWrapping, get_maxVisibleCharacters,
               set_maxVisibleCharacters, get_textInfo, ForceMeshUpdate, UpdateVertexData, get_preferredWidth,
               get_preferredHeight),
              (), ())

    std::string text;
    float fontSize = 36;
    float lineSpacing = 1;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool enableWordWrapping = true;

    int get_maxVisibleCharacters() const { return maxVisible_; }
    void set_maxVisibleCharacters(int value);
    // The layout of the current text and settings.
    const RichTextInfo& get_textInfo();
    // Lays the text out again and resets the vertex colours.
    void ForceMeshUpdate();
    // The colours of the mesh's vertices, to change and then push with UpdateVertexData.
    std::vector<Color32>& VertexColors();
    void UpdateVertexData() { SetVerticesDirty(); }

    float get_preferredWidth() const override;
    float get_preferredHeight() const override;

protected:
    void OnPopulateMesh(VertexHelper& vh) override;
    bool MeshOutdated() const override { return !(laidOut_ == Settings()); }

private:
    struct LayoutSettings {
        std::string text;
        float fontSize;
        float lineSpacing;
        TextAnchor alignment;
        bool enableWordWrapping;
        Color color;
        Rect area;
        bool operator==(const LayoutSettings&) const = default;
    };
    LayoutSettings Settings() const;

    std::vector<Glyph> Glyphs(const std::vector<StyledChar>& chars) const;
    void EnsureLaidOut();

    int maxVisible_ = 99999;
    std::optional<LayoutSettings> laidOut_;
    RichTextInfo info_;
    std::vector<Color32> vertexColors_;
};

} // namespace qel::engine
