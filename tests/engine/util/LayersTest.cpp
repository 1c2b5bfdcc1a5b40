/*
 * Checks the table of layer names: lookup in both directions, renaming, bounds, and bit masks
 * built from names. The names are static state shared by the whole program, so the fixture resets
 * them before and after each test.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/Layers.h"

using Engine::Layers;

namespace {
class LayersTest : public ::testing::Test {
  protected:
    void SetUp() override { Layers::ResetNames(); }
    void TearDown() override { Layers::ResetNames(); }
};
}  // namespace

TEST_F(LayersTest, StartsWithOnlyDefaultNamed) {
    EXPECT_EQ(Layers::NameToLayer("Default"), 0);
    EXPECT_EQ(Layers::LayerToName(0), "Default");
    for (int layer = 1; layer < Layers::kCount; ++layer)
        EXPECT_EQ(Layers::LayerToName(layer), "");
    EXPECT_EQ(Layers::NameToLayer(""), -1) << "unnamed layers are not found by the empty name";
    EXPECT_EQ(Layers::NameToLayer("Victim"), -1);
}

TEST_F(LayersTest, NamesCanBeSetRenamedAndReset) {
    Layers::SetLayerName(9, "Victim");
    EXPECT_EQ(Layers::NameToLayer("Victim"), 9);
    // A layer holds one name, so renaming 9 drops "Victim", which can then go to layer 31.
    Layers::SetLayerName(9, "Other");
    EXPECT_EQ(Layers::NameToLayer("Victim"), -1);
    Layers::SetLayerName(31, "Victim");
    EXPECT_EQ(Layers::NameToLayer("Victim"), 31);
    Layers::ResetNames();
    EXPECT_EQ(Layers::NameToLayer("Victim"), -1);
    EXPECT_EQ(Layers::LayerToName(31), "");
}

TEST_F(LayersTest, OutOfRangeNumbers) {
    // Out-of-range numbers read as unnamed, but naming one throws.
    EXPECT_EQ(Layers::LayerToName(-1), "");
    EXPECT_EQ(Layers::LayerToName(32), "");
    EXPECT_THROW(Layers::SetLayerName(32, "x"), std::out_of_range);
    EXPECT_THROW(Layers::SetLayerName(-1, "x"), std::out_of_range);
}

TEST_F(LayersTest, MaskSetsOneBitPerKnownName) {
    Layers::SetLayerName(8, "Victim");
    Layers::SetLayerName(31, "Top");
    EXPECT_EQ(Layers::GetMask({"Default"}), 1u);
    EXPECT_EQ(Layers::GetMask({"Default", "Victim"}), (1u << 0) | (1u << 8));
    // The literal is unsigned because bit 31 is the sign bit of a 32-bit int.
    EXPECT_EQ(Layers::GetMask({"Top"}), 1u << 31);
    // Unknown names add no bit and a repeated name is ORed in, not added: the result is 256, not
    // 512.
    EXPECT_EQ(Layers::GetMask({"Nope", "Victim", "Victim"}), 1u << 8);
    EXPECT_EQ(Layers::GetMask({}), 0u);
}
