#pragma once

#include "engine/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace Game {

// The panel between games: the two mode buttons and the level's name.
class MenuHud final : public Engine::Script {
public:
    Engine::Ref<Engine::ui::Button> BtnSeek;
    Engine::Ref<Engine::ui::Button> BtnHide;
    Engine::Ref<Engine::ui::Text> TxtLevelName;
};

}  // namespace Game
