/*
 * Feeds key events into a scenario and checks what the input component makes of them on an
 * animator whose two-state controller is built by hand. Keys are fed between frame steps, so each
 * assertion reflects the events queued before the latest step. The Bool is read directly, while
 * the trigger is read through the state it leads to.
 */
#include <gtest/gtest.h>

#include "engine/Animator.h"
#include "engine/AnimatorController.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "support/Scenarios.h"
#include "units/InputManager.h"

namespace {

// A Boolean mapping holds its parameter while the key is down; a Trigger mapping fires on
// key-up only (seen here through the transition it takes).
TEST(InputManager, MapsKeysToTheAnimatorsParameters) {
    TestSupport::Scenario s;
    auto controller = std::make_shared<Engine::AnimatorController>();
    controller->name = "Monkey";
    controller->parameters = {{.name = "Run", .type = Engine::AnimatorParameterType::Bool},
                              {.name = "Jump", .type = Engine::AnimatorParameterType::Trigger}};
    Engine::AnimatorLayer layer;
    layer.name = "Base";
    // Jump is the only condition that leads out of Stand, so finding the animator in Jumped shows
    // that the trigger was set.
    layer.states.push_back(
        {.name = "Stand",
         .loop = true,
         .transitions = {{.destination = "Jumped", .conditions = {{.parameter = "Jump"}}}}});
    layer.states.push_back({.name = "Jumped", .loop = true});
    controller->layers.push_back(layer);

    Engine::GameObject* go = Engine::GameObject::Create("Monkey", &s.Scene());
    auto* animator = go->AddComponent<Engine::Animator>();
    animator->SetController(controller);
    auto* input = go->AddComponent<Game::InputManager>();
    input->KeyMapping = {{Engine::KeyCode::R, "Run", Game::EventType::Boolean},
                         {Engine::KeyCode::Space, "Jump", Game::EventType::Trigger}};
    s.Frames(1);

    Engine::InputFeed::KeyDown(Engine::KeyCode::R);
    Engine::InputFeed::KeyDown(Engine::KeyCode::Space);
    s.Frames(1);
    EXPECT_TRUE(animator->GetBool("Run"));
    EXPECT_TRUE(animator->GetCurrentStateInfo(0).IsName("Stand")) << "a trigger waits for key-up";
    // No new key event arrives in these three frames, so Run has to stay true on the strength of
    // the earlier key-down alone.
    s.Frames(3);
    EXPECT_TRUE(animator->GetBool("Run"));

    // Releasing both keys in one step shows the opposite effects side by side: Run drops to false
    // while Jump fires for the first time.
    Engine::InputFeed::KeyUp(Engine::KeyCode::R);
    Engine::InputFeed::KeyUp(Engine::KeyCode::Space);
    s.Frames(1);
    EXPECT_FALSE(animator->GetBool("Run"));
    EXPECT_TRUE(animator->GetCurrentStateInfo(0).IsName("Jumped"));
}

}  // namespace
