/*
 * Keeps the height samples of a terrain as one flat square array and guards access to them, along
 * with the resolutions of its other maps. Setting the heightmap resolution sizes the array, so
 * heights written before that call are lost. Block reads and writes go through the same bounds
 * check, and a sample (x, y) sits at index y * resolution + x. The other resolutions are only
 * checked and stored.
 */
#include "engine/media/TerrainData.h"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

namespace qel::engine {
namespace {

// Returns the value it has checked, so a setter can check and assign in one expression; a throw
// leaves the assigned field as it was.
int Positive(int value, const char* what)
{
    if (value <= 0)
        throw std::invalid_argument(fmt::format("terrain data: {} must be positive, not {}", what, value));
    return value;
}

} // namespace

TerrainData::TerrainData(std::string name) : Asset(std::move(name))
{
    // Allocates the array for the default resolution: 33 gives 33 * 33 = 1089 zeros. Without this
    // heights_ would be empty while CheckBlock accepted coordinates up to 32.
    set_heightmapResolution(heightmapResolution_);
}

void TerrainData::set_heightmapResolution(int resolution)
{
    heightmapResolution_ = Positive(resolution, "the heightmap resolution");
    // Widened before multiplying, because an int product would overflow from a resolution of 46341
    // up.
    heights_.assign(static_cast<std::size_t>(resolution) * static_cast<std::size_t>(resolution), 0.0f);
}

void TerrainData::set_alphamapResolution(int resolution)
{
    alphamapResolution_ = Positive(resolution, "the alphamap resolution");
}

void TerrainData::set_baseMapResolution(int resolution)
{
    baseMapResolution_ = Positive(resolution, "the base map resolution");
}

void TerrainData::SetDetailResolution(int resolution, int perPatch)
{
    detailResolution_ = Positive(resolution, "the detail resolution");
    detailResolutionPerPatch_ = Positive(perPatch, "the detail resolution per patch");
}

void TerrainData::CheckBlock(int xBase, int yBase, int width, int height) const
{
    const int n = heightmapResolution_;
    // A block may end exactly at the edge: with n = 33, xBase 30 and width 3 pass, width 4 throws.
    // Empty blocks pass too.
    if (xBase < 0 || yBase < 0 || width < 0 || height < 0 || xBase + width > n || yBase + height > n)
        throw std::out_of_range(fmt::format("terrain data \"{}\": block {}x{} at ({}, {}) lies outside the {}x{} heightmap",
                                            get_name(), width, height, xBase, yBase, n, n));
}

std::vector<float> TerrainData::GetHeights(int xBase, int yBase, int width, int height) const
{
    CheckBlock(xBase, yBase, width, height);
    std::vector<float> block;
    block.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = yBase; y < yBase + height; ++y)
        for (int x = xBase; x < xBase + width; ++x)
            block.push_back(GetHeight(x, y));
    return block;
}

void TerrainData::SetHeights(int xBase, int yBase, int width, int height, const std::vector<float>& values)
{
    CheckBlock(xBase, yBase, width, height);
    // Checked before the first write, so a rejected call changes no height and the iterator below
    // cannot run past the values.
    if (values.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        throw std::invalid_argument(fmt::format("terrain data \"{}\": {} heights for a {}x{} block", get_name(), values.size(), width, height));
    auto value = values.begin();
    for (int y = yBase; y < yBase + height; ++y)
        for (int x = xBase; x < xBase + width; ++x)
            heights_[static_cast<std::size_t>(y) * static_cast<std::size_t>(heightmapResolution_) + static_cast<std::size_t>(x)] =
                std::clamp(*value++, 0.0f, 1.0f);
}

float TerrainData::GetHeight(int x, int y) const
{
    CheckBlock(x, y, 1, 1);
    // With a resolution of 33, sample (2, 1) is at 1 * 33 + 2 = 35.
    return heights_[static_cast<std::size_t>(y) * static_cast<std::size_t>(heightmapResolution_) + static_cast<std::size_t>(x)];
}

} // namespace qel::engine
