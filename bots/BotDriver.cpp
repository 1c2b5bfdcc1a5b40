/*
 * Keeps a ring of past screens to show the bot a delayed view, and turns its answer into scripted
 * input. Until Start has configured a bot, polling does nothing. Each poll reads the screen into
 * the next slot, reloads the map when the level changes, notes games that end, and then feeds the
 * bot's stick and press. Scripted axes are given back on reconfiguring and on destruction.
 */
#include "bots/BotDriver.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "bots/ScreenReader.h"
#include "core/Log.h"
#include "engine/Input.h"
#include "engine/ui/ClickByPath.h"

namespace Bots {
namespace {
// Screens kept for the reaction delay: enough for a fast window's frame rate.
constexpr float kFramesPerSecondKept = 120;
// Means no scripted value at all, unlike 0, which is a scripted stick at rest.
constexpr float kNoValue = std::numeric_limits<float>::quiet_NaN();
}  // namespace

BotDriver& BotDriver::Start(const Settings& settings) {
    BotDriver& driver = Engine::Runtime::Get<BotDriver>();
    driver.Configure(settings);
    return driver;
}

BotDriver::~BotDriver() {
    LetGo();
}

void BotDriver::Configure(const Settings& settings) {
    LetGo();
    settings_ = settings;
    const Skill skill = Skill::At(settings.skill);
    bot_ = std::make_unique<Bot>(settings.role, skill, settings.seed);
    // A delay of 0.25 s gives 30 + 2 = 32 slots. At higher frame rates the ring spans less than
    // the delay, and Seen falls back to its oldest screen.
    views_.assign(size_t(std::ceil(skill.reactionDelay * kFramesPerSecondKept)) + 2, {});
    for (ScreenView& v : views_)
        v.time = -std::numeric_limits<float>::infinity();
    head_ = 0;
    mapLevel_ = 0;
    map_.Reset({});
    lastPanel_ = Panel::None;
    gamesSeen_ = 0;
    lastOutcome_.clear();
}

// The newest screen at least a reaction time old; the oldest kept while none is.
const ScreenView& BotDriver::Seen(const ScreenView& now) const {
    const float wanted = now.time - bot_->GetSkill().reactionDelay;
    const size_t n = views_.size();
    const ScreenView* oldest = &now;
    for (size_t k = 1; k < n; ++k) {
        // Steps back from the newest slot; adding n keeps the unsigned index from wrapping below
        // zero, so head 0 with n 32 and k 1 gives 31.
        const ScreenView& v = views_[(head_ + n - k) % n];
        // An infinite time marks a slot not yet filled, and those behind it are unfilled too.
        if (!std::isfinite(v.time)) break;
        if (v.time <= wanted) return v;
        oldest = &v;
    }
    return *oldest;
}

void BotDriver::OnPollEvents() {
    if (!bot_) return;
    head_ = (head_ + 1) % views_.size();
    ScreenView& now = views_[head_];
    ScreenReader::Read(now);
    if (now.levelId != mapLevel_) {
        mapLevel_ = now.levelId;
        map_.Reset(now.levelId ? MapReader::Read() : WalkGrid{});
    }
    // An advertisement over a screen leaves the screen where it was.
    if (now.panel != lastPanel_ && now.panel != Panel::Advertisement) {
        if (now.panel == Panel::Game && lastPanel_ == Panel::Menu) gameSince_ = now.time;
        // An advertisement between the two does not hide the end, as lastPanel_ still says Game.
        if (now.panel == Panel::EndOfGame && lastPanel_ == Panel::Game) {
            ++gamesSeen_;
            lastOutcome_ = now.endTitle;
            if (settings_.log) {
                char after[32];
                std::snprintf(after, sizeof after, "%.1f", now.time - gameSince_);
                Game::Log::Info("Bot: the game is over after " + std::string(after) + " s: \"" +
                                now.endTitle + "\"; the screen offers " + now.mainButtonLabel);
            }
        }
        lastPanel_ = now.panel;
    }
    Feed(bot_->Frame(now, Seen(now), map_));
}

void BotDriver::Feed(const BotInput& input) {
    if (input.stick.held) {
        const Engine::Vec2 axes = input.stick.direction * input.stick.deflection;
        Engine::InputFeed::SetAxis("Horizontal", axes.x);
        Engine::InputFeed::SetAxis("Vertical", axes.y);
        // Remembered so that letting go writes the zeros once, not on each idle frame.
        held_ = true;
    } else if (held_) {
        // Both axes at rest: the stick reads as let go.
        Engine::InputFeed::SetAxis("Horizontal", 0);
        Engine::InputFeed::SetAxis("Vertical", 0);
        held_ = false;
    }
    if (!input.press.empty()) {
        if (settings_.log) Game::Log::Info("Bot: presses " + std::string(input.press));
        Engine::ui::ClickButtonByPath(input.press);
    }
}

void BotDriver::LetGo() {
    // The keys count again once the scripted values are gone.
    Engine::InputFeed::SetAxis("Horizontal", kNoValue);
    Engine::InputFeed::SetAxis("Vertical", kNoValue);
    held_ = false;
}

}  // namespace Bots
