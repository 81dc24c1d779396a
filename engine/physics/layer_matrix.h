// Vaulter engine — the layer collision matrix as the physics world reads it (engine/physics only).
#pragma once

#include <cstdint>

namespace engine::LayerMatrix {
/// Bit b of Row(a) is set when layers a and b collide. Layers outside 0–31 collide with nothing.
uint32_t Row(int layer);
/// Changes whenever a pair is ignored or restored, so the world knows to re-filter its pairs.
int Version();
}  // namespace engine::LayerMatrix
