#pragma once
// Keeps the libraries of the graphics stack loaded for the rest of the process once a GL
// context exists. SDL unloads the driver when its video subsystem stops; reopening a window
// then reloads it (half a second with a software renderer), and some drivers (Mesa's) lose
// memory on every unload, which the sanitizer builds report as leaks.

namespace Engine::Desktop {
// Marks every shared library loaded now as never to be unloaded. Harmless to repeat;
// does nothing where the platform has no such notion.
void KeepLoadedLibrariesResident();
}  // namespace Engine::Desktop
