#include "window/PngWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "SceneKit.h"

namespace {

using Engine::Desktop::Crc32;
using Engine::Desktop::EncodePng;

uint32_t U32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// A reader for exactly what the writer promises: chunks with valid CRCs, one zlib stream of
// stored blocks with a valid Adler-32, filter type 0 on every row.
struct Decoded {
    int width = 0, height = 0, channels = 0;
    std::vector<uint8_t> pixels;
};
Decoded Decode(const std::vector<uint8_t>& png) {
    const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (png.size() < 8 || std::memcmp(png.data(), signature, 8) != 0)
        throw std::runtime_error("signature");
    Decoded d;
    std::vector<uint8_t> z;
    size_t pos = 8;
    bool ended = false;
    while (pos + 12 <= png.size()) {
        const uint32_t len = U32(&png[pos]);
        const std::string type(reinterpret_cast<const char*>(&png[pos + 4]), 4);
        const uint8_t* data = &png[pos + 8];
        if (Crc32({&png[pos + 4], len + 4}) != U32(data + len))
            throw std::runtime_error("crc " + type);
        if (type == "IHDR") {
            d.width = int(U32(data));
            d.height = int(U32(data + 4));
            d.channels = data[9] == 6 ? 4 : 3;
        } else if (type == "IDAT") {
            z.insert(z.end(), data, data + len);
        } else if (type == "IEND") {
            ended = true;
        }
        pos += 12 + len;
    }
    if (!ended) throw std::runtime_error("no IEND");
    if ((z[0] * 256 + z[1]) % 31 != 0) throw std::runtime_error("zlib header");
    std::vector<uint8_t> raw;
    size_t p = 2;
    for (bool last = false; !last;) {
        last = z[p] & 1;
        if ((z[p] >> 1) != 0) throw std::runtime_error("not a stored block");
        const unsigned len = z[p + 1] | z[p + 2] << 8, nlen = z[p + 3] | z[p + 4] << 8;
        if ((len ^ 0xffff) != nlen) throw std::runtime_error("block length");
        raw.insert(raw.end(), &z[p + 5], &z[p + 5] + len);
        p += 5 + len;
    }
    uint32_t a = 1, b = 0;
    for (uint8_t v : raw) {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    if (U32(&z[p]) != ((b << 16) | a)) throw std::runtime_error("adler");
    const size_t stride = size_t(d.width) * d.channels;
    for (int y = 0; y < d.height; ++y) {
        if (raw[y * (stride + 1)] != 0) throw std::runtime_error("filter");
        d.pixels.insert(d.pixels.end(), &raw[y * (stride + 1) + 1],
                        &raw[y * (stride + 1) + 1] + stride);
    }
    return d;
}

TEST(PngWriter, Crc32MatchesTheStandardCheckValue) {
    const char* text = "123456789";
    EXPECT_EQ(Crc32({reinterpret_cast<const uint8_t*>(text), 9}), 0xCBF43926u);
}

// Small and large images (the large one needs several stored blocks) read back unchanged.
TEST(PngWriter, EncodedImagesDecodeToTheSamePixels) {
    for (auto [w, h, ch] : {std::tuple{2, 2, 4}, std::tuple{3, 1, 3}, std::tuple{300, 200, 3}}) {
        std::vector<uint8_t> pixels(size_t(w) * h * ch);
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
