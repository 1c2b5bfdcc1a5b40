#pragma once
// The procedural characters: which parts a body has and where they are in a pose.
// Parts are placed in the body's local space (standing on the origin, facing +z) and
// scaled to the renderer's bounds.

#include <vector>

#include "engine/Math.h"
#include "engine/SkinnedMeshRenderer.h"

namespace Engine::Desktop {

enum class PoseKind { Idle, Walk, Died };

struct PoseInput {
    PoseKind kind = PoseKind::Idle;
    float clock = 0;           // seconds, drives breathing and steps
    float secondsInState = 1;  // drives the fall of Died
    float phase = 0;           // per-character offset so that a crowd does not move in step
};

enum class PartColor { Body, Detail, Dark, EyeWhite, Pupil, Cheek };

// Every part is a unit sphere scaled into an ellipsoid.
struct BodyPart {
    PartColor color = PartColor::Body;
    Matrix4x4 local;       // unit sphere → body space
    bool outlined = true;  // part of the silhouette that an outline follows
};

struct CharacterPose {
    std::vector<BodyPart> parts;
    float grey = 0;         // 0 colourful .. 1 grey (Died)
    float shadowScale = 1;  // the blob shadow grows under a body lying down
};

// Fills `out` (its storage is reused). `size` is the renderer's bounds size.
void BuildCharacter(ModelKind model, const PoseInput& pose, Vec3 size, CharacterPose& out);

// The pose of an animator state name hash (Idle for anything unknown).
PoseKind PoseOfState(int stateHash);

}  // namespace Engine::Desktop
