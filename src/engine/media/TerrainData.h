// The data of a terrain: the resolutions of its height, alpha, base and detail maps, its size in
// world units, its heights (0 to 1, heightmapResolution squared of them, row by row from z = 0)
// and its surface layers. Plain data: nothing is drawn. Shared by the terrains that use it; main
// thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Asset.h"
#include "engine/Math.h"
#include "engine/media/TerrainLayer.h"

namespace qel::engine {

class TerrainData final : public Asset {
    QEL_CLASS(TerrainData, (Asset),
              (get_heightmapResolution, set_heightmapResolution, get_alphamapResolution, set_alphamapResolution,
               get_baseMapResolution, set_baseMapResolution, get_detailResolution, get_detailResolutionPerPatch,
               SetDetailResolution, get_size, set_size, GetHeights, SetHeights, GetHeight, get_terrainLayers,
               set_terrainLayers),
              (), ())

    explicit TerrainData(std::string name = "TerrainData");

    std::string_view GetTypeName() const override { return TypeName; }

    int get_heightmapResolution() const { return heightmapResolution_; }
    // Resets every height to 0. Resolutions must be positive (std::invalid_argument otherwise).
    void set_heightmapResolution(int resolution);
    int get_alphamapResolution() const { return alphamapResolution_; }
    void set_alphamapResolution(int resolution);
    int get_baseMapResolution() const { return baseMapResolution_; }
    void set_baseMapResolution(int resolution);
    int get_detailResolution() const { return detailResolution_; }
    int get_detailResolutionPerPatch() const { return detailResolutionPerPatch_; }
    void SetDetailResolution(int resolution, int perPatch);
    Vector3 get_size() const { return size_; }
    void set_size(const Vector3& size) { size_ = size; }

    // The heights of a block, width by height samples from (xBase, yBase), row by row. A block
    // outside the heightmap throws std::out_of_range.
    std::vector<float> GetHeights(int xBase, int yBase, int width, int height) const;
    // Sets a block from values (width * height of them, row by row); each clamped to 0 .. 1.
    void SetHeights(int xBase, int yBase, int width, int height, const std::vector<float>& values);
    float GetHeight(int x, int y) const;

    const std::vector<std::shared_ptr<TerrainLayer>>& get_terrainLayers() const { return layers_; }
    void set_terrainLayers(std::vector<std::shared_ptr<TerrainLayer>> layers) { layers_ = std::move(layers); }

private:
    void CheckBlock(int xBase, int yBase, int width, int height) const;

    int heightmapResolution_ = 33;
    int alphamapResolution_ = 16;
    int baseMapResolution_ = 16;
    int detailResolution_ = 16;
    int detailResolutionPerPatch_ = 8;
    Vector3 size_{1, 1, 1};
    std::vector<float> heights_;
    std::vector<std::shared_ptr<TerrainLayer>> layers_;
};

} // namespace qel::engine
