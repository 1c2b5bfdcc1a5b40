#include "bots/Skill.h"

#include <algorithm>

namespace Bots {

Skill Skill::At(float level) {
    Skill s;
    s.level = std::clamp(level, 0.0f, 1.0f);
    // A beginner reacts in about half a second and steers some 30 degrees off; an expert in
    // a tenth of a second, a few degrees off.
    s.reactionDelay = 0.5f - 0.4f * s.level;
    s.aimNoise = 30.0f - 26.0f * s.level;
    s.thinkTime = 1.2f - 0.8f * s.level;
    return s;
}

}  // namespace Bots
