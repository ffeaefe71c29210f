// The mesh builder a UI graphic fills when its mesh is rebuilt and mesh effects then change:
// vertices (position, colour, texture coordinate) and triangles as index triples. Owned by the
// rebuild in progress; main thread only.
#pragma once

#include <array>
#include <vector>

#include "engine/Describe.h"
#include "engine/Math.h"
#include "engine/ui/Color32.h"

namespace qel::engine {

struct UIVertex {
    Vector3 position{0, 0, 0};
    Color32 color{};
    Vector2 uv0{0, 0};
    bool operator==(const UIVertex&) const = default;
};

// What a rebuild produced.
struct UiMesh {
    std::vector<UIVertex> vertices;
    std::vector<int> indices;
};

class VertexHelper {
    QEL_CLASS(VertexHelper, (),
              (get_currentVertCount, get_currentIndexCount, Clear, AddVert, AddTriangle, AddUIVertexQuad,
               PopulateUIVertex, SetUIVertex),
              (), ())

    int get_currentVertCount() const { return static_cast<int>(mesh_.vertices.size()); }
    int get_currentIndexCount() const { return static_cast<int>(mesh_.indices.size()); }
    void Clear() { mesh_ = {}; }
    void AddVert(const UIVertex& vertex) { mesh_.vertices.push_back(vertex); }
    // Indices must name vertices already added; others throw.
    void AddTriangle(int a, int b, int c);
    // Four corners, drawn as the triangles (0, 1, 2) and (2, 3, 0).
    void AddUIVertexQuad(const std::array<UIVertex, 4>& quad);
    // Reads and writes vertex i; an index out of range throws.
    void PopulateUIVertex(UIVertex& vertex, int i) const;
    void SetUIVertex(const UIVertex& vertex, int i);

    const UiMesh& Mesh() const { return mesh_; }
    UiMesh Take() { return std::move(mesh_); }

private:
    std::size_t Checked(int i) const;

    UiMesh mesh_;
};

} // namespace qel::engine
