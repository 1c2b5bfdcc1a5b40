// The window run as the program runs it, for what the command line cannot set up.

#include <gtest/gtest.h>

#include "app/Windowed.h"
#include "support/TempDir.h"

namespace {

TEST(WindowedTest, AMissingFontIsNamedAndNotTakenForAMissingDisplay) {
    TestSupport::TempDir dir;
    App::Options options;
    options.frames = 1;
    options.dataDir = (dir.Path() / "data").string();
    Engine::WindowSettings settings;
    settings.visible = false;
    settings.allowOffscreen = true;
    settings.regularFont = (dir.Path() / "no-such-font.ttf").string();
    testing::internal::CaptureStderr();
    const int code = App::RunWindowed(options, settings);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 1) << err;
    EXPECT_NE(err.find(settings.regularFont), std::string::npos) << err;
    EXPECT_EQ(err.find("display"), std::string::npos) << err;
}

}  // namespace
