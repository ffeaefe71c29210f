// Base of everything a canvas draws: a colour, whether pointer ray casts may hit it, and the
// mesh it builds over its rect transform. The mesh is rebuilt on demand (GetMesh) after
// SetVerticesDirty or a change of colour, rect or (in a subclass) content; the mesh effects on
// the same object (IMeshModifier) then change it in component order. Needs a RectTransform. Main thread.
#pragma once

#include <memory>
#include <utility>

#include "engine/Component.h"
#include "engine/RectTransform.h"
#include "engine/ui/Texture2D.h"
#include "engine/ui/VertexHelper.h"

namespace qel::engine {

class Canvas;

// A component that changes a graphic's mesh after the graphic has built it.
class IMeshModifier {
public:
    virtual ~IMeshModifier() = default;
    virtual void ModifyMesh(VertexHelper& vh) = 0;
};

class Graphic : public Component {
    QEL_CLASS(Graphic, (Component),
              (color, raycastTarget, raycastPadding, get_rectTransform, get_canvas, get_mainTexture, SetVerticesDirty,
               SetMaterialDirty, SetAllDirty, get_preferredWidth, get_preferredHeight),
              (), ())

    Color color{1, 1, 1, 1};
    bool raycastTarget = true;
    // Shrinks the area pointer hits count in (left, bottom, right, top); negative grows it.
    Vector4 raycastPadding{0, 0, 0, 0};

    RectTransform& get_rectTransform() const;
    // The nearest canvas above or on its object; null outside any canvas.
    Canvas* get_canvas() const;
    virtual std::shared_ptr<Texture2D> get_mainTexture() const { return Texture2D::whiteTexture(); }
    virtual float get_preferredWidth() const { return 0; }
    virtual float get_preferredHeight() const { return 0; }

    void SetVerticesDirty() { verticesDirty_ = true; }
    void SetMaterialDirty() { materialDirty_ = true; }
    void SetAllDirty() { verticesDirty_ = materialDirty_ = true; }
    // Clears the material flag; true when it was set.
    bool ConsumeMaterialDirty() { return std::exchange(materialDirty_, false); }

    // The current mesh, rebuilt first when something changed.
    const UiMesh& GetMesh();
    // Rebuilds at once: the graphic's own mesh, then its object's mesh effects.
    void Rebuild();
    // Whether a point in local space (already inside the padded rect) counts as a hit.
    virtual bool IsRaycastLocationValid(Vector2 local) const
    {
        (void)local;
        return true;
    }
    // Whether a screen point hits it: its rect (padded) and IsRaycastLocationValid.
    bool HitsScreenPoint(Vector2 screen) const;
    // The same for a point on its canvas's plane in world space; rect is its rect transform.
    bool HitsWorldPoint(const Vector3& world, const RectTransform& rect) const;

    // What, besides its place, decides where it takes pointer hits; the ray caster compares it
    // between frames. A subclass with a hit test of its own adds its settings.
    struct HitSettings {
        bool live = false;
        bool target = false;
        Vector4 padding{0};
        float alphaThreshold = 0;
        const void* alphaSource = nullptr;
        bool operator==(const HitSettings&) const = default;
    };
    virtual HitSettings GetHitSettings() const;

    void Awake() override;
    void OnEnable() override { SetAllDirty(); }

protected:
    // Fills vh with the graphic's own mesh; the default is one quad over the rect.
    virtual void OnPopulateMesh(VertexHelper& vh);
    // Whether settings the mesh depends on changed since the last rebuild; a subclass with
    // settings of its own adds them.
    virtual bool MeshOutdated() const { return false; }
    // The quad over a rectangle with texture coordinates over uv, in the graphic's colour.
    void AddQuad(VertexHelper& vh, const Rect& area, const Rect& uv) const;

private:
    bool HitsLocalPoint(Vector2 local, const RectTransform& rect) const;

    UiMesh mesh_;
    Color builtColor_{};
    Rect builtRect_{};
    bool verticesDirty_ = true;
    bool materialDirty_ = true;
};

} // namespace qel::engine
