/*
 * Keeps one process-wide table of layer names, created on first use with only slot 0 named.
 * Lookups scan upward, so a name given to two layers resolves to the lower number.
 */
#include "engine/Layers.h"

#include <array>
#include <stdexcept>

namespace Engine {
namespace {
std::array<std::string, Layers::kCount> MakeDefaultNames() {
    std::array<std::string, Layers::kCount> names;
    names[0] = "Default";
    return names;
}
std::array<std::string, Layers::kCount>& Names() {
    static std::array<std::string, Layers::kCount> names = MakeDefaultNames();
    return names;
}
}  // namespace

int Layers::NameToLayer(std::string_view name) {
    // Unnamed slots hold empty strings, so an empty query would otherwise match the first of them.
    if (name.empty()) return -1;
    const auto& names = Names();
    for (int i = 0; i < kCount; ++i)
        if (names[i] == name) return i;
    return -1;
}

std::string_view Layers::LayerToName(int layer) {
    if (layer < 0 || layer >= kCount) return {};
    // The view points into the table; renaming the layer or resetting the names can leave it
    // dangling.
    return Names()[layer];
}

void Layers::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= kCount)
        throw std::out_of_range("Layers::SetLayerName: layer " + std::to_string(layer) +
                                " is outside 0..31");
    Names()[layer] = std::move(name);
}

void Layers::ResetNames() {
    Names() = MakeDefaultNames();
}

// Unknown names add no bit. With the default names, {"Default", "Missing"} gives 1.
uint32_t Layers::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    for (std::string_view name : names)
        if (int layer = NameToLayer(name); layer >= 0) mask |= 1u << layer;
    return mask;
}

}  // namespace Engine
