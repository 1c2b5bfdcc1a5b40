#pragma once
// How well a bot plays, from 0 (a beginner) to 1 (an expert): how late it takes in what
// happens on the screen and how far its thumb strays from where it means to steer.

namespace Bots {

struct Skill {
    static constexpr float kDefault = 0.5f;

    float level = kDefault;
    float reactionDelay = 0;  // seconds between something showing and the bot acting on it
    float aimNoise = 0;       // degrees: the typical error of the stick's direction
    float thinkTime = 0;      // seconds it takes to press a button once a screen is up

    // Clamps `level` to 0..1.
    static Skill At(float level);
};

}  // namespace Bots
