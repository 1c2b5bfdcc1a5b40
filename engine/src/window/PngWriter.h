#pragma once
// PNG encoding without a compression library: the image data goes into "stored"
// deflate blocks. Screenshots are rare and small, so size does not matter here.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace Engine::Desktop {

// `pixels` holds `height` rows of `width` * `channels` bytes, top row first.
// channels: 3 (RGB) or 4 (RGBA).
std::vector<uint8_t> EncodePng(int width, int height, int channels,
                               std::span<const uint8_t> pixels);

// Throws std::runtime_error naming the path when it cannot be written.
void WritePng(const std::filesystem::path& path, int width, int height, int channels,
              std::span<const uint8_t> pixels);

uint32_t Crc32(std::span<const uint8_t> bytes, uint32_t crc = 0);

}  // namespace Engine::Desktop
