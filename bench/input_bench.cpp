// The UI's input handling with many fingers on the screen: a frame with every finger held
// (and moving), and a frame in which they all come down at once. A canvas of buttons, as a
// menu has, is under them. Arguments: the number of fingers.

#include <benchmark/benchmark.h>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Runtime.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIRect.h"

using namespace Engine;

namespace {

void BuildMenu() {
    Runtime::Reset();
    Screen::SetSize(540, 960);
    Scene& scene = SceneManager::CreateScene("Menu");
    GameObject* canvas = GameObject::Create("Canvas", &scene);
    canvas->AddComponent<ui::Canvas>();
    for (int i = 0; i < 6; ++i) {
        GameObject* go = GameObject::Create("Btn", canvas->GetTransform());
        auto* rect = go->AddComponent<ui::UIRect>();
        rect->SetAnchors({0.5f, 0}, {0.5f, 0});
        rect->SetSize({300, 100});
        rect->SetAnchoredPosition({0, 150.0f + 130.0f * i});
        go->AddComponent<ui::Image>();
        go->AddComponent<ui::Button>();
    }
    ui::EventSystem::Current();
    Runtime::Step();
}

Vec2 Spot(int finger) {
    return {float(finger % 540), float((finger / 540) % 960)};
}

void BM_FingersHeld(benchmark::State& state) {
    const int fingers = int(state.range(0));
    BuildMenu();
    for (int id = 0; id < fingers; ++id)
        InputFeed::TouchBegin(id, Spot(id));
    Runtime::Step();
    int frame = 0;
    for (auto _ : state) {
        // A tenth of the fingers move each frame, the others rest.
        for (int id = frame % 10; id < fingers; id += 10)
            InputFeed::TouchMove(id, Spot(id + frame));
        Runtime::Step();
        ++frame;
    }
    state.counters["touches"] = Input::TouchCount();
    Runtime::Reset();
}
BENCHMARK(BM_FingersHeld)->Arg(10)->Arg(16000)->Arg(200000)->Unit(benchmark::kMillisecond);

void BM_FingersDownAndUp(benchmark::State& state) {
    const int fingers = int(state.range(0));
    BuildMenu();
    for (auto _ : state) {
        for (int id = 0; id < fingers; ++id)
            InputFeed::TouchBegin(id, Spot(id));
        Runtime::Step();
        for (int id = 0; id < fingers; ++id)
            InputFeed::TouchEnd(id, Spot(id));
        Runtime::Step();
    }
    Runtime::Reset();
}
BENCHMARK(BM_FingersDownAndUp)->Arg(10)->Arg(16000)->Arg(200000)->Unit(benchmark::kMillisecond);

}  // namespace
