#pragma once
// The table of the 32 collision layers and their names. Scenes name their layers; game
// code looks layer numbers up by name each time, so a scene may renumber them freely.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace Engine {

class Layers {
  public:
    static constexpr int kCount = 32;

    // -1 for a name no layer carries (and for the empty name).
    static int NameToLayer(std::string_view name);
    // Empty for an unnamed layer or a number outside 0..31.
    static std::string_view LayerToName(int layer);
    // Throws std::out_of_range for a number outside 0..31.
    static void SetLayerName(int layer, std::string name);
    // Back to the start-up table: layer 0 is "Default", every other layer is unnamed.
    static void ResetNames();
    // Bit n set for every named layer n; unknown names add nothing.
    static uint32_t GetMask(std::initializer_list<std::string_view> names);
};

}  // namespace Engine
