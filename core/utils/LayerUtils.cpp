/*
 * Turns the layer names into query bitmasks and layer numbers through the engine's layer table.
 */
#include "core/utils/LayerUtils.h"

#include "engine/Layers.h"

namespace Utils {

uint32_t LayerUtils::GetDoorsLayerMask() {
    return Engine::Layers::GetMask({kDefaultLayerName, kVictimLayerName});
}

uint32_t LayerUtils::GetRadarAllLayerMask() {
    // Flipping the mask clears the Victim bit and sets the others.
    return ~GetVictimLayerMask();
}

uint32_t LayerUtils::GetVictimLayerMask() {
    return Engine::Layers::GetMask({kVictimLayerName});
}

int LayerUtils::DefaultLayer() {
    return Engine::Layers::NameToLayer(kDefaultLayerName);
}

int LayerUtils::VictimLayer() {
    return Engine::Layers::NameToLayer(kVictimLayerName);
}

}  // namespace Utils
