// A window whose font cannot be opened names the font, and does not blame the display.

#include <gtest/gtest.h>

#include <string>

#include "SceneKit.h"
#include "support/TempDir.h"

namespace WindowTests {
namespace {

// Covers two ways to fail: a path with no file, and a file that exists but holds no font.
TEST(WindowFont, MissingOrUnreadableFontIsNamed) {
    TestSupport::TempDir dir;
    const std::string missing = (dir.Path() / "missing.ttf").string();
    const std::string garbage = (dir.Path() / "garbage.ttf").string();
    TestSupport::WriteFile(garbage, std::string(4000, 'x'));
    for (const std::string& font : {missing, garbage}) {
        // The window and the runtime are global, so whatever an earlier test or pass left open is
        // closed first.
        Window::Close();
        Runtime::Reset();
        WindowSettings s;
        s.visible = false;
        s.pace = false;
        // Offscreen rendering is allowed so that a machine without a display still gets as far as
        // loading the font.
        s.allowOffscreen = true;
        s.boldFont = font;
        try {
            Window::Open(s);
            ADD_FAILURE() << "opened a window with the font " << font;
        } catch (const WindowError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(font), std::string::npos) << what;
            EXPECT_EQ(what.find("display"), std::string::npos) << what;
            EXPECT_EQ(e.GetCause(), WindowError::Cause::Setup) << what;
        }
        // A failed Open must not leave a half-built window behind that counts as open.
        EXPECT_FALSE(Window::IsOpen());
    }
}

}  // namespace
}  // namespace WindowTests
