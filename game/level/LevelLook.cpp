/*
 * Builds the default set of level materials on the first call and hands out the same set on later
 * calls. The materials are shared pointers, so a change made to one shows wherever it is used.
 */
#include "game/level/LevelLook.h"

namespace Game::Level {

const LevelLook& LevelLook::Default() {
    using Engine::Color;
    using Engine::Material;
    using Engine::ShaderKind;
    // A local static is initialised once, even if several threads make the first call.
    static const LevelLook look = [] {
        LevelLook l;
        l.floor = std::make_shared<Material>("Floor", ShaderKind::Lit, Color::Hex(0xf3e3c3));
        l.floor->secondaryColor = Color::Hex(0xe8d2ab);
        l.floor->texture = Engine::TextureKind::Checker;
        l.wall = std::make_shared<Material>("Wall", ShaderKind::Lit, Color::Hex(0x6c8cd5));
        l.door = std::make_shared<Material>("Door", ShaderKind::Lit, Color::Hex(0xc9803f));
        l.coin = std::make_shared<Material>("Coin", ShaderKind::Lit, Color::Hex(0xffcc22));
        // Dark with a red cap, so that no hider colour can be taken for it.
        l.seeker =
            std::make_shared<Material>("Seeker", ShaderKind::Character, Color::Hex(0x2f3350));
        l.seeker->secondaryColor = Color::Hex(0xff3b2f);
        // Seven colours; UnitMaterial wraps around, so index 7 gets the first again. The list must
        // not be empty, as its size is the divisor there.
        for (unsigned rgb : {0x39b54a, 0x2fa7e0, 0xf08a24, 0xa45ee5, 0xf25f9a, 0x1fbfb0, 0xe5c22f})
            l.hiders.push_back(
                std::make_shared<Material>("Hider", ShaderKind::Character, Color::Hex(rgb)));
        return l;
    }();
    return look;
}

}  // namespace Game::Level
