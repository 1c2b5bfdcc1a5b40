#pragma once
// Short sound effects, synthesised when the audio device opens (there are no sound
// files). Audio is optional: without a device every Play is silent.

#include <string_view>
#include <vector>

namespace Engine {

class Audio {
  public:
    // Opens the audio device and synthesises the effects. Without a usable device it logs
    // one warning and returns false; the game then plays silently. Opening twice is a no-op.
    static bool Open();
    static void Close();
    // True while a device is open.
    static bool IsAvailable();
    // Plays a named effect: "click", "footstep", "coin", "caught", "rescue", "tick", "win",
    // "lose", "door". False (with one warning per name) for an unknown name; true and silent
    // when no device is open. volume is 0..1.
    static bool Play(std::string_view effect, float volume = 1.0f);
    static bool HasEffect(std::string_view effect);
    static const std::vector<std::string_view>& EffectNames();
    // Every effect, 0..1.
    static void SetMasterVolume(float volume);
};

}  // namespace Engine
