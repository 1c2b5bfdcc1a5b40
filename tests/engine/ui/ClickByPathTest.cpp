/*
 * Checks finding and clicking a button by its path, the object names from a root downwards joined
 * by slashes. The tests place buttons under MenuHud or in a second scene, call ClickButtonByPath
 * directly and read the counters, with no pointer input and no frame in between. A refused click
 * returns false and leaves the counter alone, and the log is searched for the reason.
 */
#include "UiFixture.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/ClickByPath.h"
#include "engine/ui/Image.h"

using namespace UiTest;

class ClickByPathTest : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        LogConsole::SetEchoToStderr(false);
        LogConsole::Clear();
        menu = Element("MenuHud", {});
    }
    // The listener keeps a reference to `counter`, so the caller's variable must live for as long
    // as the button can be clicked. Names may repeat, which gives two buttons the same path.
    Button* AddButton(const char* name, int& counter) {
        GameObject* go = Element(name, menu->GetTransform(), {});
        go->AddComponent<Image>();
        auto* b = go->AddComponent<Button>();
        b->onClick.AddListener([&counter] { ++counter; });
        return b;
    }
    // Finds `text` anywhere in a warning. The log is not cleared between checks in a test, so each
    // check needs words that earlier warnings did not contain.
    bool Warned(const std::string& text) {
        for (const LogEntry& e : LogConsole::Entries())
            if (e.level == LogLevel::Warning && e.text.find(text) != std::string::npos) return true;
        return false;
    }
    GameObject* menu = nullptr;
};

TEST_F(ClickByPathTest, ClicksTheButtonAtThePath) {
    int hide = 0, seek = 0;
    AddButton("BtnHide", hide);
    AddButton("BtnSeek", seek);
    EXPECT_TRUE(ClickButtonByPath("Canvas/MenuHud/BtnHide"));
    EXPECT_EQ(hide, 1);
    EXPECT_EQ(seek, 0);
}

TEST_F(ClickByPathTest, RefusesMissingInactiveAndNonInteractableButtons) {
    int hide = 0;
    Button* b = AddButton("BtnHide", hide);
    EXPECT_FALSE(ClickButtonByPath("Canvas/MenuHud/BtnNone"));
    EXPECT_TRUE(Warned("'Canvas/MenuHud/BtnNone': no button has this path"));
    EXPECT_FALSE(ClickButtonByPath("MenuHud/BtnHide")) << "paths start at a root";
    EXPECT_FALSE(ClickButtonByPath(""));
    // Only the parent is switched off, so the button has to be refused for being inactive in the
    // hierarchy, not for its own flag.
    menu->SetActive(false);
    EXPECT_FALSE(ClickButtonByPath("Canvas/MenuHud/BtnHide"));
    EXPECT_TRUE(Warned("the button is not active"));
    menu->SetActive(true);
    b->SetInteractable(false);
    EXPECT_FALSE(ClickButtonByPath("Canvas/MenuHud/BtnHide"));
    EXPECT_TRUE(Warned("not interactable"));
    EXPECT_EQ(hide, 0);
}

TEST_F(ClickByPathTest, SkipsInactiveCopiesSharingThePath) {
    int first = 0, second = 0;
    Button* a = AddButton("BtnLevel", first);
    AddButton("BtnLevel", second);
    a->GetGameObject().SetActive(false);
    // Child 1 is the second button added. The first has the same path but is inactive, so the
    // search must go on past it.
    EXPECT_EQ(FindButtonByPath("Canvas/MenuHud/BtnLevel"),
              menu->GetTransform().GetChild(1)->GetGameObject().GetComponent<Button>());
    EXPECT_TRUE(ClickButtonByPath("Canvas/MenuHud/BtnLevel"));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

// The door is a root of another scene, so its path is a single name. It has no image and no canvas
// above it: a click by path does not depend on the hit test.
TEST_F(ClickByPathTest, SearchesEveryLoadedScene) {
    Scene& level = SceneManager::CreateScene("Level1");
    GameObject* root = GameObject::Create("Door", &level);
    int count = 0;
    root->AddComponent<Button>()->onClick.AddListener([&] { ++count; });
    EXPECT_TRUE(ClickButtonByPath("Door"));
    EXPECT_EQ(count, 1);
}
