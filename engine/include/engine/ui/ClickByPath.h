#pragma once
// Clicking a button by the path of its object, for scripted input and tests.

#include <string_view>

namespace Engine::ui {

class Button;

// The first button, over every loaded scene in order and then the kept scene, that is enabled and active in the
// hierarchy and whose object has this slash-separated path from its root (e.g.
// "Canvas/MenuHud/BtnHide"; several objects may share a path, as pool copies do); null
// when none. Valid for this call.
Button* FindButtonByPath(std::string_view path);
// Clicks that button if it is interactable; false (with a log warning naming the path and
// the reason) when there is no such button or it is not interactable.
bool ClickButtonByPath(std::string_view path);

}  // namespace Engine::ui
