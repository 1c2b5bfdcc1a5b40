#pragma once
// The two layers that tell hiders from everything else, and the masks the physics queries
// use. Numbers are looked up by name at each call: the scene's layer table decides them.

#include <cstdint>
#include <string_view>

namespace Utils {

class LayerUtils {
  public:
    LayerUtils() = delete;

    // Seekers, dead units, walls and all other scenery.
    static constexpr std::string_view kDefaultLayerName = "Default";
    // Living hiders.
    static constexpr std::string_view kVictimLayerName = "Victim";

    // "Default" and "Victim".
    static uint32_t GetDoorsLayerMask();
    // Every layer but "Victim", unnamed layers included.
    static uint32_t GetRadarAllLayerMask();
    // "Victim" alone.
    static uint32_t GetVictimLayerMask();

    // Layer numbers by name; -1 when the scene's table lacks the name.
    static int DefaultLayer();
    static int VictimLayer();
};

}  // namespace Utils
