/*
 * Paints the scene's root canvases onto a Cairo image surface. Draw collects and sorts the roots,
 * DrawCanvas walks each object tree, and DrawGraphic sends texts to DrawGlyphs and other graphics
 * to DrawTriangles. Both turn local mesh points into surface pixels through a ScreenMapper made
 * for that graphic. The constructor prepares one Pango context and layout that all glyphs share.
 * Tinted texture copies are cached in tinted_, which Draw empties before and after its work.
 */
#include "render/CanvasRenderer.h"

#include <algorithm>
#include <array>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>

#include <utf8cpp/utf8.h>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"
#include "engine/ui/RichTextMarkup.h"
#include "engine/ui/Text.h"
#include "engine/ui/Texture2D.h"
#include "engine/ui/VertexHelper.h"

namespace qel::render {

using namespace qel::engine;

// Local points of one graphic to surface pixels: through its transform to the world, through
// its root canvas's camera (if any) to the screen, then y flipped (the surface counts downwards).
struct CanvasRenderer::ScreenMapper {
    // Held by reference, so a mapper must not outlive the graphic it was made for.
    const Transform& transform;
    const Camera* camera;
    int height;

    std::array<double, 2> operator()(const Vector3& local) const
    {
        const Vector3 world = transform.TransformPoint(local);
        const Vector2 screen = camera ? Vector2(camera->WorldToScreenPoint(world)) : Vector2(world);
        // On a surface 720 pixels high, screen y 700 becomes 20, near the top.
        return {screen.x, height - static_cast<double>(screen.y)};
    }
};

namespace {

// Pango silently substitutes another font for a missing family, so the name has to be looked up
// beforehand. The comparison is exact, including case. Only the array is freed; the families in it
// belong to the font map.
bool FontInstalled(PangoFontMap* map, std::string_view family)
{
    PangoFontFamily** families = nullptr;
    int count = 0;
    pango_font_map_list_families(map, &families, &count);
    bool found = false;
    for (int i = 0; i < count && !found; ++i)
        found = family == pango_font_family_get_name(families[i]);
    g_free(families);
    return found;
}

std::uint32_t Key(Color32 c)
{
    // Each channel is widened before its shift, because a red of 128 or more shifted by 24 would
    // overflow int. Red 255, green 128, blue 0, alpha 255 packs to 0xFF8000FF.
    return static_cast<std::uint32_t>(c.r) << 24 | static_cast<std::uint32_t>(c.g) << 16 |
           static_cast<std::uint32_t>(c.b) << 8 | c.a;
}

Color32 Mean(const UIVertex& a, const UIVertex& b, const UIVertex& c)
{
    // Adding 1 rounds to the nearest value: 10, 10, 11 gives 10 and 10, 11, 11 gives 11. Three
    // equal values come back unchanged.
    const auto mean = [](int x, int y, int z) { return static_cast<std::uint8_t>((x + y + z + 1) / 3); };
    return {mean(a.color.r, b.color.r, c.color.r), mean(a.color.g, b.color.g, c.color.g),
            mean(a.color.b, b.color.b, c.color.b), mean(a.color.a, b.color.a, c.color.a)};
}

void SetColor(cairo_t* cr, Color32 c)
{
    cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a / 255.0);
}

// Adds to the current path without clearing it, so every triangle must end in a fill or in
// cairo_new_path; otherwise its outline would be filled along with the next one.
void TrianglePath(cairo_t* cr, const std::array<std::array<double, 2>, 3>& p)
{
    cairo_move_to(cr, p[0][0], p[0][1]);
    cairo_line_to(cr, p[1][0], p[1][1]);
    cairo_line_to(cr, p[2][0], p[2][1]);
    cairo_close_path(cr);
}

// Takes the matrix by value because cairo_matrix_invert overwrites its argument; the caller's
// matrix stays as it was.
bool Invertible(cairo_matrix_t m)
{
    return cairo_matrix_invert(&m) == CAIRO_STATUS_SUCCESS;
}

// The characters a text's mesh has quads for, in quad order.
std::vector<Glyph> QuadGlyphs(Graphic& graphic)
{
    std::vector<Glyph> glyphs;
    if (auto* text = dynamic_cast<Text*>(&graphic)) {
        // Whitespace has no quad, so it must be skipped here too, or each later character would
        // land in its predecessor's box. "a b" gives two glyphs, for quads 0 and 1.
        for (char32_t c : TextLayout::Decode(text->supportRichText ? RichTextMarkup::StripTags(text->text) : text->text))
            if (!TextLayout::IsWhitespace(c))
                glyphs.push_back({c, static_cast<float>(text->fontSize)});
    } else if (auto* rich = dynamic_cast<RichText*>(&graphic)) {
        for (const RichCharacterInfo& ci : rich->get_textInfo().characterInfo)
            if (ci.isVisible)
                glyphs.push_back({ci.character, ci.pointSize});
    }
    return glyphs;
}

void DrawTree(GameObject& object, const std::function<void(Graphic&)>& draw)
{
    // An inactive object hides its whole subtree. Below, an object's own graphics are drawn before
    // its children, so children paint over their parent.
    if (!object.get_activeInHierarchy())
        return;
    for (Graphic* graphic : object.GetComponents<Graphic>())
        if (graphic->get_enabled())
            draw(*graphic);
    const Transform& transform = object.get_transform();
    for (int i = 0; i < transform.get_childCount(); ++i)
        DrawTree(transform.GetChild(i).get_gameObject(), draw);
}

} // namespace

CanvasRenderer::CanvasRenderer() : fontMap_(pango_cairo_font_map_new())
{
    if (!FontInstalled(fontMap_, FontFamily)) {
        // The destructor does not run when a constructor throws, so the font map is released by
        // hand.
        g_object_unref(fontMap_);
        throw std::runtime_error(std::string("the font \"") + FontFamily +
                                 "\" that canvases are drawn in is not installed (scripts/setup.sh installs it)");
    }
    pango_ = pango_font_map_create_context(fontMap_);
    // Gray antialiasing avoids coloured fringes, and with hinting and position rounding off, glyph
    // shapes and advances are not snapped to the pixel grid. The context copies the options, so
    // they can be destroyed right after being set.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_subpixel_order(options, CAIRO_SUBPIXEL_ORDER_DEFAULT);
    pango_cairo_context_set_font_options(pango_, options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(pango_, FALSE);
    layout_ = pango_layout_new(pango_);
}

CanvasRenderer::~CanvasRenderer()
{
    ReleaseTinted();
    g_object_unref(layout_);
    g_object_unref(pango_);
    g_object_unref(fontMap_);
}

void CanvasRenderer::Draw(cairo_surface_t* surface)
{
    // Entries can be left over when an earlier Draw ended in an exception. They are keyed by
    // texture address, which may since belong to another texture or to changed pixels, so they
    // must not be reused.
    ReleaseTinted();
    std::unique_ptr<cairo_t, decltype(&cairo_destroy)> context(cairo_create(surface), cairo_destroy);
    cairo_t* cr = context.get();
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    std::vector<Canvas*> roots;
    // Nested canvases are left out because they are reached through the tree of their root;
    // listing them too would draw them twice.
    for (Canvas* canvas : Canvas::Enabled())
        if (canvas->get_isRootCanvas() && canvas->get_gameObject().get_activeInHierarchy())
            roots.push_back(canvas);
    // The stable sort keeps canvases of equal sortingOrder in the order Enabled() gave them.
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    // Cairo reports a height of 0 for other kinds of surface, so the surface must be an image
    // surface for the y flip to work.
    const int height = cairo_image_surface_get_height(surface);
    for (Canvas* root : roots)
        DrawCanvas(cr, *root, height);
    // A Cairo context keeps its first error and ignores later drawing, so one check at the end
    // covers the whole pass. It must be read before the context is destroyed.
    const cairo_status_t status = cairo_status(cr);
    context.reset();
    ReleaseTinted();
    cairo_surface_flush(surface);
    if (status != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error(std::string("drawing the canvases failed: ") + cairo_status_to_string(status));
}

void CanvasRenderer::DrawCanvas(cairo_t* cr, Canvas& root, int height)
{
    root.UpdatePlacement();
    const Camera* camera = root.EventCamera();
    DrawTree(root.get_gameObject(), [&](Graphic& graphic) {
        DrawGraphic(cr, graphic, ScreenMapper{graphic.get_transform(), camera, height});
    });
}

void CanvasRenderer::DrawGraphic(cairo_t* cr, Graphic& graphic, const ScreenMapper& map)
{
    const UiMesh& mesh = graphic.GetMesh();
    // A text's mesh supplies only the places and colours of its characters; Pango draws their
    // shapes, so no font texture is involved.
    if (dynamic_cast<Text*>(&graphic) || dynamic_cast<RichText*>(&graphic))
        DrawGlyphs(cr, QuadGlyphs(graphic), mesh, map);
    else
        DrawTriangles(cr, mesh, graphic.get_mainTexture(), map);
}

// Each triangle takes one of three ways: untextured with differing corner colours gets a gradient,
// untextured in one colour gets a flat fill, and textured gets the texture multiplied by the mean
// of its corner colours.
void CanvasRenderer::DrawTriangles(cairo_t* cr, const UiMesh& mesh, const std::shared_ptr<Texture2D>& texture,
                                   const ScreenMapper& map)
{
    // Without antialiasing the two triangles of a quad meet without a seam.
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    const bool plain = !texture || texture == Texture2D::whiteTexture();
    // Written as i + 2 < size so that an empty list cannot underflow and leftover indices are
    // ignored: with 7 indices, triangles start at 0 and 3, and the seventh is unused.
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        // at() throws for an index beyond the vertices, and a negative index becomes a huge one in
        // the cast and throws as well.
        const std::array<const UIVertex*, 3> v{&mesh.vertices.at(static_cast<std::size_t>(mesh.indices[i])),
                                               &mesh.vertices.at(static_cast<std::size_t>(mesh.indices[i + 1])),
                                               &mesh.vertices.at(static_cast<std::size_t>(mesh.indices[i + 2]))};
        const std::array<std::array<double, 2>, 3> p{map(v[0]->position), map(v[1]->position), map(v[2]->position)};
        TrianglePath(cr, p);
        if (plain && !(v[0]->color == v[1]->color && v[1]->color == v[2]->color)) {
            // Only two sides are drawn; Cairo closes the patch back to its first point, so three
            // corner colours are enough.
            cairo_pattern_t* shaded = cairo_pattern_create_mesh();
            cairo_mesh_pattern_begin_patch(shaded);
            cairo_mesh_pattern_move_to(shaded, p[0][0], p[0][1]);
            cairo_mesh_pattern_line_to(shaded, p[1][0], p[1][1]);
            cairo_mesh_pattern_line_to(shaded, p[2][0], p[2][1]);
            for (unsigned corner = 0; corner < 3; ++corner) {
                const Color32 c = v[corner]->color;
                cairo_mesh_pattern_set_corner_color_rgba(shaded, corner, c.r / 255.0, c.g / 255.0, c.b / 255.0,
                                                         c.a / 255.0);
            }
            cairo_mesh_pattern_end_patch(shaded);
            cairo_set_source(cr, shaded);
            cairo_fill(cr);
            cairo_pattern_destroy(shaded);
            continue;
        }
        const Color32 tint = Mean(*v[0], *v[1], *v[2]);
        // A textured triangle with a fully transparent tint shows nothing; filling it flat uses up
        // the path without building a tinted copy.
        if (plain || tint.a == 0) {
            SetColor(cr, tint);
            cairo_fill(cr);
            continue;
        }
        // The affine map from texture pixels (rows from the top) to the surface over this triangle.
        const double w = texture->get_width(), h = texture->get_height();
        // Texture v counts from the bottom and surface rows from the top: in a texture 64 pixels
        // high, v 0.25 is row 48.
        const auto s = [&](int k) { return std::array<double, 2>{v[k]->uv0.x * w, (1 - v[k]->uv0.y) * h}; };
        const auto s0 = s(0), s1 = s(1), s2 = s(2);
        cairo_matrix_t toSurface;
        cairo_matrix_init(&toSurface, s1[0] - s0[0], s1[1] - s0[1], s2[0] - s0[0], s2[1] - s0[1], s0[0], s0[1]);
        cairo_matrix_t toScreen;
        cairo_matrix_init(&toScreen, p[1][0] - p[0][0], p[1][1] - p[0][1], p[2][0] - p[0][0], p[2][1] - p[0][1],
                          p[0][0], p[0][1]);
        // toSurface and toScreen take the triangle's own (1, 0)/(0, 1) frame to each side.
        if (cairo_matrix_invert(&toScreen) != CAIRO_STATUS_SUCCESS) {
            // Drops the outline of a triangle without area, so that the next fill does not include
            // it.
            cairo_new_path(cr);
            continue;
        }
        cairo_matrix_t screenToTexture;
        // Cairo applies the first factor first: surface pixel to triangle frame, then frame to
        // texture pixel. A pattern matrix maps from the drawing to the pattern, which is why
        // toScreen is the one inverted.
        cairo_matrix_multiply(&screenToTexture, &toScreen, &toSurface);
        // Corners on one line of the texture would make the pattern unusable; nothing to show.
        if (!Invertible(screenToTexture)) {
            cairo_new_path(cr);
            continue;
        }
        cairo_pattern_t* pattern = cairo_pattern_create_for_surface(TintedTexture(*texture, tint));
        cairo_pattern_set_filter(pattern, CAIRO_FILTER_BILINEAR);
        // Samples just past the edge repeat the border pixels; otherwise bilinear filtering would
        // blend the rim with transparency.
        cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
        cairo_pattern_set_matrix(pattern, &screenToTexture);
        cairo_set_source(cr, pattern);
        cairo_fill(cr);
        cairo_pattern_destroy(pattern);
    }
}

void CanvasRenderer::DrawGlyphs(cairo_t* cr, const std::vector<Glyph>& glyphs, const UiMesh& mesh,
                                const ScreenMapper& map)
{
    // Quad k is vertices 4k to 4k + 3. The smaller count wins, so 5 glyphs with 18 vertices draw 4
    // characters and nothing is read past either list.
    const std::size_t quads = std::min(glyphs.size(), mesh.vertices.size() / 4);
    for (std::size_t k = 0; k < quads; ++k) {
        const UIVertex* quad = &mesh.vertices[4 * k];
        // Takes the extent over all four corners, so their order within the quad does not matter.
        float minX = quad[0].position.x, maxX = minX, minY = quad[0].position.y, maxY = minY;
        for (int j = 1; j < 4; ++j) {
            minX = std::min(minX, quad[j].position.x), maxX = std::max(maxX, quad[j].position.x);
            minY = std::min(minY, quad[j].position.y), maxY = std::max(maxY, quad[j].position.y);
        }
        const double width = maxX - minX, height = maxY - minY;
        // A collapsed quad is a character not shown yet.
        if (width <= 0 || height <= 0 || quad[0].color.a == 0 || glyphs[k].size <= 0)
            continue;
        // Local y points up, so the top left corner is minX with maxY. Three mapped corners fix
        // the whole affine map.
        const auto origin = map({minX, maxY, 0});
        const auto right = map({maxX, maxY, 0});
        const auto down = map({minX, minY, 0});
        cairo_matrix_t box;
        // One unit in the box is one local unit of the text, measured from its top left corner. A
        // quad 20 wide that covers 40 pixels gives a scale of 2, so a size of 16 appears 32 pixels
        // high.
        cairo_matrix_init(&box, (right[0] - origin[0]) / width, (right[1] - origin[1]) / width,
                          (down[0] - origin[0]) / height, (down[1] - origin[1]) / height, origin[0], origin[1]);
        // A text seen edge-on has no area.
        if (!Invertible(box))
            continue;
        cairo_save(cr);
        cairo_set_matrix(cr, &box);
        PangoFontDescription* font = pango_font_description_new();
        pango_font_description_set_family_static(font, FontFamily);
        // An absolute size skips the conversion from points by resolution. Pango counts in
        // 1024ths, so 16 is passed as 16384.
        pango_font_description_set_absolute_size(font, glyphs[k].size * PANGO_SCALE);
        pango_layout_set_font_description(layout_, font);
        pango_font_description_free(font);
        std::string utf8;
        utf8::append(glyphs[k].character, std::back_inserter(utf8));
        pango_layout_set_text(layout_, utf8.c_str(), static_cast<int>(utf8.size()));
        // The context takes over the new matrix first; the layout must then be told, or it would
        // go on using measurements made for the previous glyph's matrix.
        pango_cairo_update_context(cr, pango_);
        pango_layout_context_changed(layout_);
        PangoRectangle logical;
        pango_layout_get_extents(layout_, nullptr, &logical);
        // Centres the logical box rather than the ink, so a comma keeps its low place within the
        // character cell. A logical width of 16 in a quad of 20 starts at 2.
        cairo_move_to(cr, (width - logical.width / double(PANGO_SCALE)) / 2,
                      (height - logical.height / double(PANGO_SCALE)) / 2);
        SetColor(cr, quad[0].color);
        pango_cairo_show_layout(cr, layout_);
        cairo_restore(cr);
    }
}

void CanvasRenderer::ReleaseTinted()
{
    for (auto& [key, tinted] : tinted_)
        cairo_surface_destroy(tinted);
    tinted_.clear();
}

// The cache owns the returned surface and the caller must not destroy it. Triangles sharing a
// texture and a tint share one copy.
cairo_surface_t* CanvasRenderer::TintedTexture(const Texture2D& texture, Color32 tint)
{
    // Looking up a missing key inserts a null pointer, which marks a copy still to be made; slot
    // refers to the map's own entry, so assigning it fills the cache.
    auto& slot = tinted_[{&texture, Key(tint)}];
    if (slot)
        return slot;
    const int w = texture.get_width(), h = texture.get_height();
    slot = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_surface_flush(slot);
    unsigned char* data = cairo_image_surface_get_data(slot);
    const int stride = cairo_image_surface_get_stride(slot);
    for (int y = 0; y < h; ++y) {
        // The stride is in bytes, so it is added before the cast. Pixels are written as whole
        // 32-bit words with alpha on top, which fits Cairo's format in either byte order.
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < w; ++x) {
            // Texture rows count from the bottom, surface rows from the top.
            const Color32 p = texture.GetPixel32(x, h - 1 - y);
            // Adding 127 rounds to the nearest value: 200 times 128 is 25600, and 25727 / 255
            // gives 100. A factor of 255 leaves a channel unchanged.
            const auto channel = [](int a, int b) { return static_cast<std::uint32_t>((a * b + 127) / 255); };
            const std::uint32_t a = channel(p.a, tint.a);
            // Premultiplied, as Cairo keeps pixels.
            row[x] = a << 24 | channel(channel(p.r, tint.r), static_cast<int>(a)) << 16 |
                     channel(channel(p.g, tint.g), static_cast<int>(a)) << 8 |
                     channel(channel(p.b, tint.b), static_cast<int>(a));
        }
    }
    // Cairo must be told that the pixels were written directly, just as the flush above had to
    // come before touching them.
    cairo_surface_mark_dirty(slot);
    return slot;
}

} // namespace qel::render
