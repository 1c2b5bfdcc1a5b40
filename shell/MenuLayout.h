#pragma once
// The menu panel of the shell scene, laid out for 540 × 960: a banner with the title and
// the level's name, and the Hide and Seek buttons at the bottom, with room under them for
// the levels button.

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine
namespace Game {
class MenuHud;
}

namespace Game::Shell {

struct MenuPanels {
    MenuHud* menu = nullptr;
    // The banner's title for the first menu of a run and after the home button...
    Engine::GameObject* mainTitle = nullptr;
    // ...and the one once a level has been chosen.
    Engine::GameObject* levelTitle = nullptr;
};

MenuPanels BuildMenu(Engine::Transform& canvas);

}  // namespace Game::Shell
