#pragma once
// PNG encoding for screenshots, through libpng.

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace Engine::Desktop {

// `pixels` holds `height` rows of `width` * `channels` bytes, top row first.
// channels: 3 (RGB) or 4 (RGBA). Throws std::invalid_argument for a bad size.
std::vector<uint8_t> EncodePng(int width, int height, int channels,
                               std::span<const uint8_t> pixels);

// Throws std::runtime_error naming the path when it cannot be written.
void WritePng(const std::filesystem::path& path, int width, int height, int channels,
              std::span<const uint8_t> pixels);

}  // namespace Engine::Desktop
