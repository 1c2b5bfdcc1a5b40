/*
 * Resets the runtime around each test and offers static helpers that create a named object, place
 * it and attach one collider. The helpers return raw pointers to objects the runtime drops on a
 * reset, so none may be used after one. HitName reduces a linecast to a string that a test can
 * compare directly.
 */
#pragma once
// Builders for small collider layouts shared by the physics tests.

#include <gtest/gtest.h>

#include <string>

#include "engine/BoxCollider.h"
#include "engine/CapsuleCollider.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/Runtime.h"
#include "engine/SphereCollider.h"

namespace PhysicsTest {

using namespace Engine;

class PhysicsFixture : public ::testing::Test {
  protected:
    void SetUp() override { Runtime::Reset(); }
    // Also restores global settings a test changed, such as whether queries hit triggers.
    void TearDown() override { Runtime::Reset(); }

    static BoxCollider* Box(const std::string& name, Vec3 position, Vec3 size, int layer = 0,
                            Quaternion rotation = {}) {
        GameObject* go = GameObject::Create(name);
        go->SetLayer(layer);
        go->GetTransform().SetPosition(position);
        go->GetTransform().SetRotation(rotation);
        auto* box = go->AddComponent<BoxCollider>();
        // Full edge lengths, not halves: size 1 at x = 3 puts the near face at 2.5.
        box->SetSize(size);
        return box;
    }
    static SphereCollider* Sphere(const std::string& name, Vec3 position, float radius,
                                  int layer = 0) {
        GameObject* go = GameObject::Create(name);
        go->SetLayer(layer);
        go->GetTransform().SetPosition(position);
        auto* sphere = go->AddComponent<SphereCollider>();
        sphere->SetRadius(radius);
        return sphere;
    }
    // A unit's body: standing on `feet`, radius 0.5, height 2.
    static CapsuleCollider* Unit(const std::string& name, Vec3 feet, int layer = 0) {
        GameObject* go = GameObject::Create(name);
        go->SetLayer(layer);
        go->GetTransform().SetPosition(feet);
        auto* capsule = go->AddComponent<CapsuleCollider>();
        // Raised by half the height, so the capsule spans y 0 to 2 above the feet.
        capsule->SetCenter({0, 1, 0});
        capsule->SetRadius(0.5f);
        capsule->SetHeight(2);
        return capsule;
    }
    static std::string HitName(Vec3 a, Vec3 b, uint32_t mask = Physics::AllLayers,
                               QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal) {
        RaycastHit hit;
        // A miss has no collider to name, so a test should not call a collider "none".
        if (!Physics::Linecast(a, b, hit, mask, q)) return "none";
        return hit.collider->Name();
    }
};

}  // namespace PhysicsTest
