// Draws what the enabled root canvases show into a Cairo surface of a given size: every active
// graphic's mesh (solid or textured triangles in their vertex colours, so fills, gradients and
// rings appear as their meshes build them) and the characters of texts at the places the text
// layout gives them, in the CJK-capable font. Canvases draw by sorting order, graphics in tree
// order. Output is the same for the same scene state: fixed font options, no hinting. Main thread.
#pragma once

#include <cairo.h>
#include <pango/pangocairo.h>

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/ui/Color32.h"
#include "engine/ui/TextLayout.h"

namespace qel::engine {
class Canvas;
class Graphic;
class Texture2D;
struct UiMesh;
} // namespace qel::engine

namespace qel::render {

class CanvasRenderer {
public:
    // The font family texts are drawn in; it must be installed (scripts/setup.sh installs it).
    static constexpr const char* FontFamily = "WenQuanYi Micro Hei";

    CanvasRenderer();
    ~CanvasRenderer();
    CanvasRenderer(const CanvasRenderer&) = delete;
    CanvasRenderer& operator=(const CanvasRenderer&) = delete;

    // Clears the surface to black and draws the canvases over it; the surface's size is the
    // screen the canvases are placed on. Throws when Cairo fails (out of memory, say).
    void Draw(cairo_surface_t* surface);

private:
    struct ScreenMapper;
    void DrawCanvas(cairo_t* cr, engine::Canvas& root, int height);
    void DrawGraphic(cairo_t* cr, engine::Graphic& graphic, const ScreenMapper& map);
    void DrawTriangles(cairo_t* cr, const engine::UiMesh& mesh, const std::shared_ptr<engine::Texture2D>& texture,
                       const ScreenMapper& map);
    void DrawGlyphs(cairo_t* cr, const std::vector<engine::Glyph>& glyphs, const engine::UiMesh& mesh,
                    const ScreenMapper& map);
    cairo_surface_t* TintedTexture(const engine::Texture2D& texture, engine::Color32 tint);
    void ReleaseTinted();

    // Textures multiplied by a colour, kept for one Draw.
    std::map<std::pair<const engine::Texture2D*, std::uint32_t>, cairo_surface_t*> tinted_;
    PangoFontMap* fontMap_;
    PangoContext* pango_;
    PangoLayout* layout_;
};

} // namespace qel::render
