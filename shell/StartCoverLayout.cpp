/*
 * Builds the cover as one full-canvas panel with the title, figures and starting line as its
 * children. ShowMain sits on the root object, so switching that object off takes the whole picture
 * away. The banner, floor and icons give up raycasts and leave presses to the root panel.
 */
#include "shell/StartCoverLayout.h"

#include "engine/GameObject.h"
#include "shell/ShowMain.h"
#include "shell/UiFactory.h"

namespace Game::Shell {
namespace {
using Engine::Color;
using Engine::GameObject;
using Engine::ui::SpriteKind;
}  // namespace

ShowMain* BuildStartCover(Engine::Transform& canvas) {
    GameObject* cover = UiObject("StartCover", canvas, Anchor::Stretch(), {0, 0}, {0, 0});
    // The camera's own backdrop colour, opaque: nothing of the shell shows through.
    Panel(*cover, SpriteKind::Rect, Color::Hex(0x2b3550));
    Engine::Transform& t = cover->GetTransform();
    // Spans the full width at the top. Positions refer to the centre, so -85, half of the 170
    // height, brings its upper edge level with the canvas's.
    GameObject* banner = UiObject("Banner", t, {{0, 1}, {1, 1}}, {0, -85}, {0, 170});
    Panel(*banner, SpriteKind::Rect, Ink(0.55f))->SetRaycastTarget(false);
    Label("Title", t, "Hide & Seek", 54, Color::Hex(0xffd23f), Anchor::At(0.5f, 1), {0, -58},
          {520, 76});

    GameObject* stage = UiObject("Stage", t, Anchor::At(0.5f, 0.5f), {0, 40}, {360, 300});
    auto* floor = Panel(*stage, SpriteKind::RoundedRect, Color::Hex(0xe9dcc0));
    floor->SetCornerRadius(36);
    floor->SetRaycastTarget(false);
    Engine::Transform& s = stage->GetTransform();
    Icon("Hider", s, SpriteKind::Person, Color::Hex(0x2f9be0), Anchor::At(0.5f, 0.5f), {-80, -10},
         {110, 150});
    Icon("Seeker", s, SpriteKind::Person, Color::Hex(0x2a2d3a), Anchor::At(0.5f, 0.5f), {85, 10},
         {130, 180});
    // Added after the seeker so that it is drawn over the head: it spans 58 to 98, just under the
    // figure's top at 100.
    Icon("Cap", s, SpriteKind::Circle, Color::Hex(0xe5322d), Anchor::At(0.5f, 0.5f), {85, 78},
         {56, 40});

    Label("Starting", t, "Getting the game ready...", 28, Color(1, 1, 1, 0.85f),
          Anchor::At(0.5f, 0), {0, 230}, {480, 44}, false);
    return cover->AddComponent<ShowMain>();
}

}  // namespace Game::Shell
