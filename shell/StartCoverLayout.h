#pragma once
// The start-up cover of the shell scene, laid out for 540 × 960 in the menu's colours: the
// title over a hider and its seeker, and a line saying the game is starting. It takes every
// press while it shows.

namespace Engine {
class Transform;
}

namespace Game {
class ShowMain;
}

namespace Game::Shell {

ShowMain* BuildStartCover(Engine::Transform& canvas);

}  // namespace Game::Shell
