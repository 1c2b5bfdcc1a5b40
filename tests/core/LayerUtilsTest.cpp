/*
 * Checks that layer masks are built from the engine's table of layer names, with one bit for each
 * layer number. The table is shared by the process, so the fixture resets it around each test.
 */
#include <gtest/gtest.h>

#include <bit>

#include "core/utils/LayerUtils.h"
#include "engine/Layers.h"

using Utils::LayerUtils;

namespace {
class LayerUtilsTest : public ::testing::Test {
  protected:
    void SetUp() override { Engine::Layers::ResetNames(); }
    void TearDown() override { Engine::Layers::ResetNames(); }
};
}  // namespace

TEST_F(LayerUtilsTest, MasksFollowTheSceneLayerTable) {
    Engine::Layers::SetLayerName(8, "Victim");
    EXPECT_EQ(LayerUtils::GetVictimLayerMask(), 1u << 8);
    EXPECT_EQ(LayerUtils::GetDoorsLayerMask(), (1u << 0) | (1u << 8));
    EXPECT_EQ(std::popcount(LayerUtils::GetDoorsLayerMask()), 2);
    // This mask is the complement of the Victim bit: with Victim on layer 8, the other 31 bits are
    // set.
    EXPECT_EQ(LayerUtils::GetRadarAllLayerMask(), ~(1u << 8)) << "unnamed layers included";
    EXPECT_EQ(LayerUtils::VictimLayer(), 8);
    EXPECT_EQ(LayerUtils::DefaultLayer(), 0);
}

TEST_F(LayerUtilsTest, NumbersAreLookedUpAtEachCall) {
    Engine::Layers::SetLayerName(8, "Victim");
    EXPECT_EQ(LayerUtils::GetVictimLayerMask(), 1u << 8);
    // The old name is cleared first, so that "Victim" belongs to one layer only when it moves to
    // 20.
    Engine::Layers::SetLayerName(8, "");
    Engine::Layers::SetLayerName(20, "Victim");
    EXPECT_EQ(LayerUtils::GetVictimLayerMask(), 1u << 20);
    EXPECT_EQ(LayerUtils::GetRadarAllLayerMask(), ~(1u << 20));
}

TEST_F(LayerUtilsTest, WithoutAVictimLayer) {
    EXPECT_EQ(LayerUtils::VictimLayer(), -1);
    // A layer number of -1 is no valid shift count, so a missing layer must add no bit at all.
    EXPECT_EQ(LayerUtils::GetVictimLayerMask(), 0u);
    EXPECT_EQ(LayerUtils::GetRadarAllLayerMask(), 0xffffffffu);
    EXPECT_EQ(LayerUtils::GetDoorsLayerMask(), 1u);
}
