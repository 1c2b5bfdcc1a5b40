#pragma once
// The shell scene, built like a prefab: the start-up object, the camera rig, the canvas
// with the menu and HUD panels, and the mode holder.

namespace Engine {
class Scene;
}

namespace Game::Shell {

void BuildShellScene(Engine::Scene& scene);

}  // namespace Game::Shell
