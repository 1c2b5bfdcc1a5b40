/*
 * Encodes 8-bit RGB or RGBA pixels as PNG in memory through libpng's simplified API, and writes
 * the result to a file. Encoding finishes before the file is opened, so bad input does not
 * truncate an existing picture.
 */
#include "window/PngWriter.h"

#include <png.h>

#include <fstream>
#include <stdexcept>
#include <string>

namespace Engine::Desktop {

std::vector<uint8_t> EncodePng(int width, int height, int channels,
                               std::span<const uint8_t> pixels) {
    if (width <= 0 || height <= 0 || (channels != 3 && channels != 4))
        throw std::invalid_argument("png: bad image size or channel count");
    // Widened before multiplying so that large images do not overflow int; 640 RGB pixels give
    // 1920 bytes. libpng counts the stride in components, which equals bytes for 8-bit formats.
    const auto stride = size_t(width) * size_t(channels);
    if (pixels.size() < stride * size_t(height)) throw std::invalid_argument("png: too few pixels");

    png_image image{};
    // libpng rejects the image when this field is not set.
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = channels == 4 ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    // The first call measures, the second writes.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), png_int_32(stride),
                                   nullptr))
        throw std::runtime_error(std::string("png: ") + image.message);
    std::vector<uint8_t> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), png_int_32(stride),
                                   nullptr))
        throw std::runtime_error(std::string("png: ") + image.message);
    // The second call stores the number of bytes written in size.
    out.resize(size);
    return out;
}

void WritePng(const std::filesystem::path& path, int width, int height, int channels,
              std::span<const uint8_t> pixels) {
    const std::vector<uint8_t> png = EncodePng(width, height, channels, pixels);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file)
        throw std::runtime_error("screenshot " + path.string() + ": cannot open for writing");
    file.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    // Closing flushes the buffer, so a late write error shows in the check below.
    file.close();
    if (!file) throw std::runtime_error("screenshot " + path.string() + ": write failed");
}

}  // namespace Engine::Desktop
