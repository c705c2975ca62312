/*
 * Gives each layer twice, as a bit index and as a mask with just that bit set. The two are not
 * interchangeable: Bootstrap names the selector layer by index where one layer is meant, and the
 * buildings by mask where a set is meant.
 */
#pragma once

#include <cstdint>

/// The layers that scene objects are put on, and their masks for physics queries.
namespace Zelkova::LayerManager {

inline constexpr int LayerUI = 5;
// Index 5 gives the mask 32. Since no two layers share an index, masks can be combined: terrain
// 256 with buildings 2048 gives 2304.
inline constexpr std::uint32_t LayerUIMask = 1u << LayerUI;

inline constexpr int LayerTerrain = 8;
inline constexpr std::uint32_t LayerTerrainMask = 1u << LayerTerrain;

inline constexpr int LayerUnits = 9;
inline constexpr std::uint32_t LayerUnitsMask = 1u << LayerUnits;

inline constexpr int LayerTrees = 10;
inline constexpr std::uint32_t LayerTreesMask = 1u << LayerTrees;

inline constexpr int LayerBuildings = 11;
inline constexpr std::uint32_t LayerBuildingsMask = 1u << LayerBuildings;

inline constexpr int LayerSelector = 13;
inline constexpr std::uint32_t LayerSelectorMask = 1u << LayerSelector;

inline constexpr int LayerWater = 4;
inline constexpr std::uint32_t LayerWaterMask = 1u << LayerWater;

inline constexpr int LayerGlobalPostProcessing = 21;
inline constexpr std::uint32_t LayerGlobalPostProcessingMask = 1u << LayerGlobalPostProcessing;

inline constexpr int LayerSoftBuildings = 22;
// A separate bit from LayerBuildings, so LayerBuildingsMask alone does not take these in.
inline constexpr std::uint32_t LayerSoftBuildingsMask = 1u << LayerSoftBuildings;

inline constexpr int LayerOccluders = 24;
inline constexpr std::uint32_t LayerOccludersMask = 1u << LayerOccluders;

} // namespace Zelkova::LayerManager
