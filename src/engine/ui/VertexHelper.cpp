/*
 * Appends to and edits a mesh, checking indices against the vertices present so far.
 */
#include "engine/ui/VertexHelper.h"

#include <stdexcept>

#include <fmt/format.h>

namespace qel::engine {

std::size_t VertexHelper::Checked(int i) const
{
    if (i < 0 || i >= get_currentVertCount())
        throw std::out_of_range(fmt::format("vertex {} is not in the mesh ({} vertices)", i, get_currentVertCount()));
    return static_cast<std::size_t>(i);
}

void VertexHelper::AddTriangle(int a, int b, int c)
{
    // All three are checked before anything is inserted, so a throw leaves the index list in whole
    // triples.
    for (int i : {a, b, c})
        Checked(i);
    mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
}

void VertexHelper::AddUIVertexQuad(const std::array<UIVertex, 4>& quad)
{
    // The vertices go in first because AddTriangle rejects missing ones. After four existing
    // vertices the triangles are (4, 5, 6) and (6, 7, 4).
    const int first = get_currentVertCount();
    for (const UIVertex& v : quad)
        AddVert(v);
    AddTriangle(first, first + 1, first + 2);
    AddTriangle(first + 2, first + 3, first);
}

void VertexHelper::PopulateUIVertex(UIVertex& vertex, int i) const
{
    vertex = mesh_.vertices[Checked(i)];
}

void VertexHelper::SetUIVertex(const UIVertex& vertex, int i)
{
    mesh_.vertices[Checked(i)] = vertex;
}

} // namespace qel::engine
