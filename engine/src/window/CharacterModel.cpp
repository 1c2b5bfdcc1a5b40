/*
 * Builds a character for one frame out of ellipsoids. A model function first lists the pieces in
 * their rest position, in reference units. BuildCharacter then turns the pose into a few animation
 * values, makes one root matrix for the whole body, shifts each piece according to its group and
 * writes the finished matrices to the output. Nothing is remembered between calls except the
 * storage of the piece list, so the same input gives the same pose.
 */
#include "window/CharacterModel.h"

#include <algorithm>
#include <cmath>

#include "engine/Animator.h"

namespace Engine::Desktop {
namespace {

// Bodies are laid out for the default bounds (0.8 × 1.8 × 0.8) and scaled to the real ones.
constexpr Vec3 kReferenceSize{0.8f, 1.8f, 0.8f};

// Decides how a piece moves, independently of its colour: the cheeks and brows belong to Head, so
// a blink does not flatten them.
enum class Group { LeftFoot, RightFoot, Torso, LeftHand, RightHand, Head, Eye, Pupil, Tail };

// A piece at rest, before animation and scaling. The model functions fill it by position, so the
// order of the fields matters, and the last two can be left out.
struct Piece {
    Group group;
    PartColor color;
    Vec3 centre;
    Vec3 radii;
    float roll = 0;  // degrees about z, for brows
    bool outlined = true;
};

void Hider(std::vector<Piece>& s) {
    s.push_back({Group::LeftFoot, PartColor::Dark, {-0.15f, 0.07f, 0.02f}, {0.12f, 0.08f, 0.16f}});
    s.push_back({Group::RightFoot, PartColor::Dark, {0.15f, 0.07f, 0.02f}, {0.12f, 0.08f, 0.16f}});
    s.push_back({Group::Torso, PartColor::Body, {0, 0.62f, 0}, {0.34f, 0.46f, 0.31f}});
    s.push_back(
        {Group::Torso, PartColor::Detail, {0, 0.56f, 0.15f}, {0.24f, 0.3f, 0.18f}, 0, false});
    s.push_back({Group::LeftHand, PartColor::Body, {-0.36f, 0.6f, 0.02f}, {0.1f, 0.1f, 0.1f}});
    s.push_back({Group::RightHand, PartColor::Body, {0.36f, 0.6f, 0.02f}, {0.1f, 0.1f, 0.1f}});
    s.push_back({Group::Head, PartColor::Body, {0, 1.36f, 0}, {0.4f, 0.38f, 0.38f}});
    // Both sides share one description, mirrored by the sign of x; the cheeks land at 0.15 * 1.8 =
    // 0.27 from the middle.
    for (float x : {-0.15f, 0.15f}) {
        s.push_back(
            {Group::Eye, PartColor::EyeWhite, {x, 1.42f, 0.3f}, {0.11f, 0.13f, 0.08f}, 0, false});
        // Reaches z = 0.40 against 0.38 for the white, so the pupil shows in front of it.
        s.push_back(
            {Group::Pupil, PartColor::Pupil, {x, 1.41f, 0.37f}, {0.055f, 0.07f, 0.03f}, 0, false});
        s.push_back({Group::Head,
                     PartColor::Cheek,
                     {x * 1.8f, 1.27f, 0.27f},
                     {0.07f, 0.045f, 0.04f},
                     0,
                     false});
    }
}

void Seeker(std::vector<Piece>& s) {
    s.push_back({Group::LeftFoot, PartColor::Dark, {-0.16f, 0.08f, 0.03f}, {0.13f, 0.09f, 0.18f}});
    s.push_back({Group::RightFoot, PartColor::Dark, {0.16f, 0.08f, 0.03f}, {0.13f, 0.09f, 0.18f}});
    s.push_back({Group::Torso, PartColor::Body, {0, 0.7f, 0}, {0.36f, 0.56f, 0.32f}});
    s.push_back({Group::LeftHand, PartColor::Dark, {-0.39f, 0.66f, 0.03f}, {0.11f, 0.11f, 0.11f}});
    s.push_back({Group::RightHand, PartColor::Dark, {0.39f, 0.66f, 0.03f}, {0.11f, 0.11f, 0.11f}});
    s.push_back({Group::Head, PartColor::Body, {0, 1.42f, 0}, {0.36f, 0.35f, 0.35f}});
    // A cap with a brim over the eyes, and frowning brows.
    s.push_back({Group::Head, PartColor::Detail, {0, 1.58f, -0.01f}, {0.375f, 0.21f, 0.375f}});
    s.push_back({Group::Head, PartColor::Detail, {0, 1.57f, 0.24f}, {0.3f, 0.045f, 0.22f}});
    for (float x : {-0.13f, 0.13f}) {
        s.push_back(
            {Group::Eye, PartColor::EyeWhite, {x, 1.42f, 0.28f}, {0.1f, 0.1f, 0.07f}, 0, false});
        s.push_back(
            {Group::Pupil, PartColor::Pupil, {x, 1.41f, 0.345f}, {0.05f, 0.055f, 0.03f}, 0, false});
        // Opposite rolls lower the inner end of both brows: -16 degrees on the negative x side, 16
        // on the other.
        s.push_back({Group::Head,
                     PartColor::Pupil,
                     {x * 1.05f, 1.52f, 0.315f},
                     {0.09f, 0.022f, 0.03f},
                     x < 0 ? -16.0f : 16.0f,
                     false});
    }
}

void AltSeeker(std::vector<Piece>& s) {
    s.push_back(
        {Group::LeftFoot, PartColor::Detail, {-0.15f, 0.07f, 0.04f}, {0.12f, 0.08f, 0.17f}});
    s.push_back(
        {Group::RightFoot, PartColor::Detail, {0.15f, 0.07f, 0.04f}, {0.12f, 0.08f, 0.17f}});
    s.push_back({Group::Torso, PartColor::Body, {0, 0.66f, 0}, {0.35f, 0.5f, 0.32f}});
    s.push_back(
        {Group::Torso, PartColor::Detail, {0, 0.62f, 0.15f}, {0.25f, 0.34f, 0.19f}, 0, false});
    s.push_back(
        {Group::LeftHand, PartColor::Detail, {-0.38f, 0.58f, 0.03f}, {0.11f, 0.11f, 0.11f}});
    s.push_back(
        {Group::RightHand, PartColor::Detail, {0.38f, 0.58f, 0.03f}, {0.11f, 0.11f, 0.11f}});
    s.push_back({Group::Head, PartColor::Body, {0, 1.38f, 0}, {0.37f, 0.36f, 0.35f}});
    // Here x is only the sign of the side, multiplied into the offsets below.
    for (float x : {-1.0f, 1.0f}) {
        s.push_back(
            {Group::Head, PartColor::Body, {x * 0.4f, 1.44f, -0.02f}, {0.15f, 0.15f, 0.07f}});
        s.push_back({Group::Head,
                     PartColor::Detail,
                     {x * 0.41f, 1.44f, 0.03f},
                     {0.09f, 0.09f, 0.04f},
                     0,
                     false});
    }
    s.push_back(
        {Group::Head, PartColor::Detail, {0, 1.27f, 0.24f}, {0.25f, 0.17f, 0.17f}, 0, false});
    s.push_back(
        {Group::Head, PartColor::Detail, {0, 1.46f, 0.2f}, {0.27f, 0.15f, 0.17f}, 0, false});
    s.push_back(
        {Group::Head, PartColor::Pupil, {0, 1.32f, 0.4f}, {0.05f, 0.032f, 0.03f}, 0, false});
    for (float x : {-0.12f, 0.12f}) {
        s.push_back(
            {Group::Eye, PartColor::EyeWhite, {x, 1.47f, 0.33f}, {0.09f, 0.1f, 0.06f}, 0, false});
        s.push_back(
            {Group::Pupil, PartColor::Pupil, {x, 1.46f, 0.38f}, {0.05f, 0.06f, 0.03f}, 0, false});
    }
    // A tail curling up behind.
    for (int i = 0; i < 7; ++i) {
        // Runs from 0 to 1 over the seven balls. Height climbs from 0.3 to 1.05, faster towards
        // the tip, while z goes back to about -0.62 near t = 0.7 and returns to about -0.56, which
        // makes the curl.
        const float t = float(i) / 6.0f;
        const float z = -0.3f - 0.32f * std::sin(t * 2.2f);
        const float y = 0.3f + 0.75f * t * t;
        s.push_back({Group::Tail, PartColor::Body, {0, y, z}, {0.065f, 0.065f, 0.065f}});
    }
}

// Eases in and out with zero slope at both ends; 0.25 gives about 0.16. Input outside 0..1 is
// clamped, so a time past the end stays at 1.
float Smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

}  // namespace

PoseKind PoseOfState(int stateHash) {
    // Hashed once, on the first call, and then only compared.
    static const int walk = Animator::StringToHash("Walk");
    static const int died = Animator::StringToHash("Died");
    if (stateHash == walk) return PoseKind::Walk;
    if (stateHash == died) return PoseKind::Died;
    return PoseKind::Idle;
}

void BuildCharacter(ModelKind model, const PoseInput& pose, Vec3 size, CharacterPose& out) {
    // Scratch list that keeps its capacity between calls; each thread has its own, so concurrent
    // calls do not mix their pieces.
    thread_local std::vector<Piece> pieces;
    pieces.clear();
    out.parts.clear();
    // Reset along with the parts because `out` is reused: only Died sets these two, and a later
    // pose would otherwise stay grey.
    out.grey = 0;
    out.shadowScale = 1;
    switch (model) {
        case ModelKind::SeekerBody:
            Seeker(pieces);
            break;
        case ModelKind::AltSeekerBody:
            AltSeeker(pieces);
            break;
        // Any other model kind gets the hider's body.
        default:
            Hider(pieces);
            break;
    }

    const float t = pose.clock + pose.phase;
    Vec3 torsoScale{1, 1, 1};
    // These neutral values leave a piece at rest. Each pose changes only what it needs, so the
    // loop below can apply all of them without asking for the pose.
    float headLift = 0, bob = 0, roll = 0, pitch = 0, step = 0, lift = 0, eyeOpen = 1;
    // A blink every few seconds, offset per character.
    if (std::fmod(t + pose.phase * 3.0f, 3.7f) < 0.13f) eyeOpen = 0.15f;
    if (pose.kind == PoseKind::Idle) {
        // One breath takes 2.4 seconds. The torso gets 3% taller while narrowing 1.5% on the other
        // two axes, which nearly keeps its volume: 1.03 * 0.985 * 0.985 is about 0.999.
        const float breath = std::sin(2 * kPi * t / 2.4f);
        torsoScale = {1 - 0.015f * breath, 1 + 0.03f * breath, 1 - 0.015f * breath};
        headLift = 0.018f * breath;
    } else if (pose.kind == PoseKind::Walk) {
        // 1.6 full strides a second. The sine swings the limbs and the cosine lifts the feet;
        // being a quarter cycle apart, they raise a foot while it travels forward and keep it down
        // on the way back. The bob uses the absolute sine, so the body rises twice per stride.
        const float c = 2 * kPi * t * 1.6f;
        step = std::sin(c);
        lift = std::cos(c);
        bob = std::fabs(std::sin(c)) * 0.08f;
        roll = std::sin(c) * 7.0f;
        pitch = 6.0f;
    }
    float fall = 0;
    if (pose.kind == PoseKind::Died) {
        // The fall takes 0.4 seconds: at 0.2 it is 0.5, giving grey 0.46 and a shadow scale of
        // 1.3. From 0.4 on the body stays down.
        fall = Smooth(pose.secondsInState / 0.4f);
        eyeOpen = 0.12f;
        out.grey = 0.92f * fall;
        out.shadowScale = 1 + 0.6f * fall;
    }

    // Whole body: lying down on its back when dead, centred on where it stood (so that what
    // stands over a caught character covers it), rocking and bobbing when walking.
    const Vec3 scale{size.x / kReferenceSize.x, size.y / kReferenceSize.y,
                     size.z / kReferenceSize.z};
    // The right-hand matrix applies first: it scales, tilts and bobs the body. The left one then
    // tips it over, which sends height y to -y along z. For a size.y of 1.8 the feet end at z =
    // 0.9 and the top at -0.9, centred on the origin, and the small lift in y makes room for the
    // back. Translations lie outside the scale, so they are multiplied by it themselves.
    const Matrix4x4 root =
        Matrix4x4::TRS({0, 0.33f * scale.z * fall, 0.5f * size.y * fall},
                       Quaternion::Euler(-90.0f * fall, 0, 0), {1, 1, 1}) *
        Matrix4x4::TRS({0, bob * scale.y, 0}, Quaternion::Euler(pitch, 0, roll), scale);

    for (const Piece& s : pieces) {
        Vec3 c = s.centre;
        Vec3 r = s.radii;
        switch (s.group) {
            case Group::Torso:
                // Breathing swells the torso about its own base.
                c.y *= torsoScale.y;
                r = Vec3::Scale(r, torsoScale);
                break;
            case Group::LeftFoot:
            case Group::RightFoot: {
                // The feet swing in opposite directions, and max lets only the forward-moving one
                // rise. Subtracting bob cancels the rise that the root gives the whole body.
                const float side = s.group == Group::LeftFoot ? 1.0f : -1.0f;
                c.z += 0.14f * step * side;
                c.y += std::max(0.0f, lift * side) * 0.07f - bob;  // feet stay on the ground
                break;
            }
            case Group::LeftHand:
            case Group::RightHand: {
                // The sign is the reverse of the feet's, so each hand swings against the foot on
                // its own side.
                const float side = s.group == Group::LeftHand ? -1.0f : 1.0f;
                c.z += 0.1f * step * side;
                c.y += headLift * 0.5f;
                break;
            }
            case Group::Eye:
                c.y += headLift;
                // Only the height shrinks, so a closing eye becomes a flat line at its own centre.
                r.y *= eyeOpen;
                break;
            case Group::Pupil:
                c.y += headLift;
                // A pupil would stick out of a nearly closed eye. Zero radii mark it for the skip
                // below, both in a blink (0.15) and in Died (0.12).
                if (eyeOpen < 0.5f) r = {0, 0, 0};
                break;
            case Group::Head:
            case Group::Tail:
                c.y += headLift;
                break;
            default:
                break;
        }
        // Hidden pupils are left out, so the number of parts and their indices can change from
        // frame to frame; callers cannot identify a part by its index.
        if (r.x <= 0) continue;
        BodyPart part;
        part.color = s.color;
        part.outlined = s.outlined;
        // Read from the right: the unit sphere is stretched to its radii, rolled, moved to its
        // centre and then carried along by the body.
        part.local = root * Matrix4x4::TRS(c, Quaternion::Euler(0, 0, s.roll), r);
        out.parts.push_back(part);
    }
}

}  // namespace Engine::Desktop
