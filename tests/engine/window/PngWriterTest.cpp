/*
 * Encodes pixel arrays and a drawn frame as PNG, then decodes the bytes with libpng and compares
 * sizes and colours. Decode serves both the round trip test, which needs no window, and the
 * screenshot test, which draws a frame, saves it, reads the file back and deletes it. The
 * remaining tests expect exceptions for bad sizes and for a path that cannot be written.
 */
#include "window/PngWriter.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "SceneKit.h"

namespace {

using Engine::Desktop::EncodePng;

// Read back through libpng's reader: what any viewer would see.
struct Decoded {
    int width = 0, height = 0, channels = 0;
    std::vector<uint8_t> pixels;
};
// Reads in libpng's two steps: the first fills in size and format from the header, the second
// writes pixels in the format set in between. A failure in either step throws with libpng's
// message.
Decoded Decode(const std::vector<uint8_t>& png) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size()))
        throw std::runtime_error(image.message);
    Decoded d;
    d.width = int(image.width);
    d.height = int(image.height);
    d.channels = (image.format & PNG_FORMAT_FLAG_ALPHA) ? 4 : 3;
    image.format = d.channels == 4 ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    // PNG_IMAGE_SIZE uses the format chosen just above, so this must follow it: 3 x 1 RGB gives 9
    // bytes.
    d.pixels.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, d.pixels.data(), 0, nullptr))
        throw std::runtime_error(image.message);
    return d;
}

// Small and large images read back unchanged, alpha included.
TEST(PngWriter, EncodedImagesDecodeToTheSamePixels) {
    for (auto [w, h, ch] : {std::tuple{2, 2, 4}, std::tuple{3, 1, 3}, std::tuple{300, 200, 3}}) {
        std::vector<uint8_t> pixels(size_t(w) * h * ch);
        // Values wrap at 256, and the i / 7 term keeps the pattern from repeating every 256 bytes.
        // Byte 7 is 259 + 1 = 260, stored as 4.
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = uint8_t(i * 37 + i / 7);
        const Decoded d = Decode(EncodePng(w, h, ch, pixels));
        EXPECT_EQ(d.width, w);
        EXPECT_EQ(d.height, h);
        EXPECT_EQ(d.channels, ch);
        EXPECT_EQ(d.pixels, pixels);
    }
}

TEST(PngWriter, RejectsBadSizes) {
    std::vector<uint8_t> few(5);
    EXPECT_THROW(EncodePng(0, 2, 3, few), std::invalid_argument);
    EXPECT_THROW(EncodePng(2, 2, 2, few), std::invalid_argument);
    // The dimensions are valid here, but 2 x 2 x 3 needs 12 bytes and only 5 are given.
    EXPECT_THROW(EncodePng(2, 2, 3, few), std::invalid_argument);
}

using Screenshot = WindowTests::WindowTest;

// The file is the frame top row first: the top-left pixel of the PNG is the frame's pixel
// at (0, height - 1).
TEST_F(Screenshot, WritesTheLastFrameTopRowFirst) {
    using namespace Engine;
    AddCamera({0, 10, -10}, {45, 0, 0});
    ui::Canvas& canvas = AddCanvas();
    // Red along the top edge, blue along the bottom.
    AddUi(canvas.GetTransform(), "Top", 0, 940, 540, 20)
        .AddComponent<ui::Image>()
        ->SetColor({1, 0, 0, 1});
    AddUi(canvas.GetTransform(), "Bottom", 0, 0, 540, 20)
        .AddComponent<ui::Image>()
        ->SetColor({0, 0, 1, 1});
    Frames();
    const auto path = std::filesystem::temp_directory_path() / "hideseek-window-test.png";
    Window::SaveScreenshot(path);
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    std::filesystem::remove(path);
    const Decoded d = Decode(bytes);
    ASSERT_EQ(d.width, Window::Width());
    ASSERT_EQ(d.height, Window::Height());
    const uint8_t* first = &d.pixels[0];
    // Rows are packed without padding, so the last RGB pixel starts 3 bytes before the end.
    const uint8_t* last = &d.pixels[d.pixels.size() - 3];
    EXPECT_EQ((std::vector<int>{first[0], first[1], first[2]}), (std::vector<int>{255, 0, 0}));
    EXPECT_EQ((std::vector<int>{last[0], last[1], last[2]}), (std::vector<int>{0, 0, 255}));
}

TEST_F(Screenshot, AnUnwritablePathIsNamedInTheError) {
    using namespace Engine;
    Frames();
    try {
        Window::SaveScreenshot("/nonexistent-folder/shot.png");
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent-folder/shot.png"), std::string::npos);
    }
}

}  // namespace
