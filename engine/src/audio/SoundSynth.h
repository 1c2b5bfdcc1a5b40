#pragma once
// The synthesised sound effects, as mono float samples in -1..1.

#include <span>
#include <string_view>
#include <vector>

namespace Engine::Desktop {

std::span<const std::string_view> SynthEffectNames();
// Empty for an unknown name. Deterministic: the same name and rate give the same samples.
std::vector<float> SynthesizeEffect(std::string_view name, int sampleRate);

}  // namespace Engine::Desktop
