/*
 * Finds a button by a path of object names separated by slashes, starting at a scene root, and
 * clicks it without a pointer. The search goes depth first and takes the first active and enabled
 * match. An inactive match is only remembered, so that the warning can tell it from a missing one.
 */
#include "engine/ui/ClickByPath.h"

#include <string>
#include <vector>

#include "engine/Find.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/ui/Button.h"

namespace Engine::ui {
namespace {
// Every object matching the remaining path below `t` (names may repeat among siblings).
Button* Match(const Transform& t, std::string_view rest, bool& sawInactive) {
    // "Menu/Play" splits into the name "Menu" and the rest "Play"; without a slash the whole rest
    // is the name.
    size_t slash = rest.find('/');
    std::string_view name = rest.substr(0, slash);
    if (t.GetGameObject().Name() != name) return nullptr;
    if (slash == std::string_view::npos) {
        Button* b = t.GetGameObject().GetComponent<Button>();
        if (b && b->IsActiveAndEnabled()) return b;
        if (b) sawInactive = true;
        return nullptr;
    }
    std::string_view below = rest.substr(slash + 1);
    for (Transform* child : t.Children())
        if (Button* b = Match(*child, below, sawInactive)) return b;
    return nullptr;
}

Button* Find(std::string_view path, bool& sawInactive) {
    // Callers pass the flag uninitialised, so it is set before any return.
    sawInactive = false;
    if (path.empty()) return nullptr;
    for (Scene* scene : ScenesToSearch())
        for (GameObject* root : scene->RootObjects())
            if (Button* b = Match(root->GetTransform(), path, sawInactive)) return b;
    return nullptr;
}
}  // namespace

Button* FindButtonByPath(std::string_view path) {
    bool sawInactive;
    return Find(path, sawInactive);
}

bool ClickButtonByPath(std::string_view path) {
    bool sawInactive;
    Button* b = Find(path, sawInactive);
    if (!b) {
        LogConsole::Warning("Click of '" + std::string(path) + "': " +
                            (sawInactive ? "the button is not active" : "no button has this path"));
        return false;
    }
    if (!b->Interactable()) {
        LogConsole::Warning("Click of '" + std::string(path) + "': the button is not interactable");
        return false;
    }
    // Find has already required the button to be active and enabled, the other condition of
    // CanClick.
    b->Click();
    return true;
}

}  // namespace Engine::ui
