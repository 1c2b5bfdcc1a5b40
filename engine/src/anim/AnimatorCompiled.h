#pragma once
// A controller resolved for playing: names turned into indices and hashes, so that an
// update looks nothing up by name and allocates nothing.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/AnimatorController.h"

namespace Engine {

struct CompiledParameter {
    int nameHash = 0;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

struct CompiledCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    int parameter = 0;
    float threshold = 0;
};

struct CompiledTransition {
    int destination = 0;
    bool hasExitTime = false;
    float exitTime = 1;
    bool canTransitionToSelf = true;
    uint32_t firstCondition = 0, conditionCount = 0;
};

struct CompiledState {
    int nameHash = 0;
    float speed = 1;
    float length = 1;
    bool loop = false;
    uint32_t firstTransition = 0, transitionCount = 0;
};

struct CompiledLayer {
    std::string name;
    int defaultState = 0;
    std::vector<CompiledState> states;
    std::vector<CompiledTransition> transitions;  // every state's, then the any-state ones
    uint32_t firstAny = 0, anyCount = 0;
    std::vector<CompiledCondition> conditions;
};

struct CompiledController {
    std::vector<CompiledParameter> parameters;
    std::vector<CompiledLayer> layers;
};

// Throws std::invalid_argument naming the controller, layer, state and what was expected.
CompiledController Compile(const AnimatorController& controller);

}  // namespace Engine
