/*
 * Plays a single bot game from a clean engine to a known result, and turns such results into lines
 * of text and back. PlayGame resets the engine, seeds it, prepares the stored progress, loads the
 * shell scene and starts the bot, then steps frames until the Referee reports that the result is
 * known. The Referee first waits for a play state, then subscribes to the game's events and
 * watches for an end, a failure, a misplaced unit or a missed deadline. The engine, the store and
 * the log are shared by the whole process, so games must run one after another.
 */
#include "app/simulate/PlayedGame.h"

#include <cstdio>
#include <sstream>
#include <vector>

#include "app/GameContent.h"
#include "bots/BotDriver.h"
#include "core/Delegate.h"
#include "core/injection/Context.h"
#include "core/utilities/MathUtil.h"
#include "engine/BoxCollider.h"
#include "engine/Content.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/NavMesh.h"
#include "engine/Preferences.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ads/AdSettings.h"
#include "engine/ads/Service.h"
#include "game/GameStartBehaviour.h"
#include "game/config/GameConfig.h"
#include "game/model/GameModel.h"
#include "game/model/GameView.h"
#include "game/model/LevelView.h"
#include "game/states/BaseGamePlayState.h"
#include "ui/EndGameHudMediator.h"
#include "ui/GameHud.h"
#include "units/GameManager.h"
#include "units/UnitView.h"

namespace App::Simulate {
namespace {
// The clock is virtual, so the limits below are in game time: 30 seconds is 1800 frames, however
// fast the machine runs them.
constexpr int kFramesPerSecond = 60;
// A game must begin this soon after start-up (the menu, a cover, the bot's press)...
constexpr float kStartWithin = 30;
// ...and end within its play time, the start delay, a second for the per-second check and
// this margin.
constexpr float kEndMargin = 15;
// Frames between two checks of where the units stand.
constexpr int kCheckEvery = 6;
// How far off the walkable area (metres) a unit's middle may stand before it counts as off.
constexpr float kOffFloor = 0.3f;
constexpr float kBodyMiddle = 0.5f;

// Gives text such as "Unit stood inside a wall at (1.50, -2.00) after 12.30 s of the game"; the
// height is left out. A very long name is cut off at the buffer's size.
std::string Describe(const char* what, const Game::UnitView& unit, float time) {
    const Engine::Vec3 p = unit.GetGameObject().GetTransform().Position();
    char text[160];
    std::snprintf(text, sizeof text, "%s stood %s at (%.2f, %.2f) after %.2f s of the game",
                  unit.GetGameObject().Name().c_str(), what, p.x, p.z, time);
    return text;
}

Engine::Ads::Settings NoAdvertisements() {
    Engine::Ads::Settings settings;
    for (Engine::Ads::KindSettings& kind : settings.kinds)
        kind.fill = 0;
    return settings;
}

// Watches the game from outside the player's view: counts catches and rescues, reads the
// outcome off the game's end, checks the units' places, and calls a game that runs too long
// hung. It never steers.
class Referee {
  public:
    // The observer holds a pointer to this object, which is why the class cannot be copied and the
    // destructor removes it. It keeps only the first exception, and AfterFrame reports it after
    // the step.
    explicit Referee(GameResult& result) : result_(result) {
        Engine::LogConsole::SetObserver([this](const Engine::LogEntry& e) {
            if (e.level == Engine::LogLevel::Exception && problem_.empty())
                problem_ = "the game failed: " + e.text;
        });
    }
    ~Referee() {
        Engine::LogConsole::SetObserver(nullptr);
        // The manager is null when no game ever began. Otherwise the shared pointer has kept it
        // alive until now, and the delegates are removed by binding the same methods and object as
        // in TryBegin.
        if (Game::GameManager* manager = manager_.get()) {
            manager->UNIT_KILLED.Remove(Game::Core::Bind<&Referee::OnKilled>(this));
            manager->UNIT_RESCUED.Remove(Game::Core::Bind<&Referee::OnRescued>(this));
        }
    }
    Referee(const Referee&) = delete;
    Referee& operator=(const Referee&) = delete;

    // After each frame; true once the result is known.
    bool AfterFrame(int frame) {
        // Failures are examined before the end of the game, so a game that throws and ends in the
        // same frame counts as failed, not as won or lost.
        const float now = Engine::Time::time();
        if (!Engine::Runtime::FatalError().empty())
            return Fail(GameResult::Status::Failed,
                        "the game stopped: " + Engine::Runtime::FatalError());
        if (!problem_.empty()) return Fail(GameResult::Status::Failed, problem_);
        if (!started_) {
            if (TryBegin(now)) return false;
            if (now > kStartWithin) return Hang("no game began within " + Seconds(kStartWithin));
            return false;
        }
        // The end screen's mediator being alive is the sign that the game is over. The status is
        // left as it was, and time-out and coins are filled in only when the model and the HUD
        // exist.
        if (auto end = Game::UI::EndGameHudMediator::obj.lock()) {
            result_.won = end->IsWin();
            result_.length = now - startTime_;
            if (context_->Contains(typeid(Game::GameModel)))
                result_.timeOut = context_->Get<Game::GameModel>()->IsTimeOut;
            if (const Game::GameView* view = Game::GameView::obj.Get())
                if (const Game::UI::GameHud* hud = view->GameHud.Get())
                    result_.coins = hud->Coins();
            return true;
        }
        // Checked after the end screen, so a game that ends on the very frame it passes its
        // deadline still counts as played.
        if (now - startTime_ > deadline_)
            return Hang("no end after " + Seconds(now - startTime_) + " of a game of " +
                        Seconds(duration_) + " (start delay and a margin allowed)");
        // At 60 frames per second this looks at the units ten times per second of game time.
        if (frame % kCheckEvery == 0) return CheckUnits(now);
        return false;
    }

  private:
    static std::string Seconds(float s) {
        char text[32];
        std::snprintf(text, sizeof text, "%.1f s", s);
        return text;
    }
    // Returns true so that AfterFrame and CheckUnits can return the call directly, which ends the
    // game.
    bool Fail(GameResult::Status status, std::string problem) {
        result_.status = status;
        result_.problem = std::move(problem);
        return true;
    }
    bool Hang(std::string problem) { return Fail(GameResult::Status::Hung, std::move(problem)); }

    // Returns false until the start behaviour, its context and its state manager exist and the
    // current state is a play state. It succeeds once per Referee, as `started_` then keeps
    // AfterFrame from calling it again, so the events are not subscribed to twice.
    bool TryBegin(float now) {
        Game::GameStartBehaviour* start = Game::GameStartBehaviour::obj.Get();
        if (!start || !start->Context() || !start->gameStatManager) return false;
        if (!dynamic_cast<Game::States::BaseGamePlayState*>(start->gameStatManager->Current()))
            return false;
        started_ = true;
        startTime_ = now;
        context_ = start->Context();
        manager_ = context_->Get<Game::GameManager>();
        manager_->UNIT_KILLED.Add(Game::Core::Bind<&Referee::OnKilled>(this));
        manager_->UNIT_RESCUED.Add(Game::Core::Bind<&Referee::OnRescued>(this));
        level_ = context_->Get<Game::LevelView>();
        duration_ = level_ ? level_->Duration : 0;
        const float delay = context_->Get<Game::Config::GameConfig>()->GetValue(
            Game::Config::GameParam::GameStartDelayDuration);
        // With a duration of 60 s and a start delay of 3 s, the game is called hung after 60 + 3 +
        // 1 + 15 = 79 s.
        deadline_ = duration_ + delay + 1 + kEndMargin;
        // Wall boxes are read once, at the start of the game, and only from direct children of
        // "Walls", so a wall that moved later would still be tested at its first place.
        walls_.clear();
        if (level_)
            if (Engine::Transform* walls = level_->GetGameObject().GetTransform().Find("Walls"))
                for (Engine::Transform* wall : walls->Children())
                    if (auto* box = wall->GetGameObject().GetComponent<Engine::BoxCollider>()) {
                        Engine::Bounds b = box->GetBounds();
                        // A body touching a wall's face is not inside it.
                        b.extents = b.extents - Engine::Vec3{0.02f, 0.02f, 0.02f};
                        walls_.push_back(b);
                    }
        return true;
    }

    bool CheckUnits(float now) {
        const Game::LevelView* level = level_.Get();
        if (!level) return false;
        for (const Engine::Ref<Game::UnitView>& ref : level->Units) {
            const Game::UnitView* unit = ref.Get();
            // A unit that no longer exists is skipped and does not count as a fault.
            if (!unit) continue;
            const Engine::Vec3 p = unit->GetGameObject().GetTransform().Position();
            // Walls are tested at the middle of the body, half a metre above the unit's position,
            // while the walkable area is tested at the position itself.
            for (const Engine::Bounds& wall : walls_)
                if (wall.Contains(p + Engine::Vec3{0, kBodyMiddle, 0}))
                    return Fail(GameResult::Status::BrokeInvariant,
                                Describe("inside a wall", *unit, now - startTime_));
            if (!Engine::NavMesh::IsOnWalkableArea(p, kOffFloor))
                return Fail(GameResult::Status::BrokeInvariant,
                            Describe("off the walkable area", *unit, now - startTime_));
        }
        return false;
    }

    void OnKilled(Game::UnitView*) { ++result_.catches; }
    void OnRescued(Game::UnitView*) { ++result_.rescues; }

    // Refers to the caller's result, which must outlive the Referee and is filled in while the
    // game runs.
    GameResult& result_;
    bool started_ = false;
    float startTime_ = 0;
    float duration_ = 0;
    float deadline_ = 0;
    // Not owned, so it may be used only while the game that supplied it is still loaded.
    Injection::Context* context_ = nullptr;
    std::shared_ptr<Game::GameManager> manager_;
    Engine::Ref<Game::LevelView> level_;
    std::vector<Engine::Bounds> walls_;
    std::string problem_;
};
}  // namespace

// Writes the fields in the order Decode reads them: game 7 with status 0, won in 42.5 s with 3
// catches, 1 rescue, 20 coins and no time-out starts "7 0 1 42.5 3 1 20 0". The problem comes last
// because it may contain spaces, and its line breaks become blanks so that the result stays on one
// line.
std::string GameResult::Encode() const {
    std::ostringstream out;
    out << id << ' ' << int(status) << ' ' << int(won) << ' ' << length << ' ' << catches << ' '
        << rescues << ' ' << coins << ' ' << int(timeOut) << ' ' << problem;
    std::string line = out.str();
    for (char& c : line)
        if (c == '\n' || c == '\r') c = ' ';
    return line;
}

// Returns nothing when a number is missing or malformed, or when the status is out of range.
std::optional<GameResult> GameResult::Decode(const std::string& line) {
    std::istringstream in(line);
    GameResult r;
    int status, won, timeOut;
    if (!(in >> r.id >> status >> won >> r.length >> r.catches >> r.rescues >> r.coins >> timeOut))
        return std::nullopt;
    // Relies on Failed being the last status; one added after it would be refused here.
    if (status < 0 || status > int(Status::Failed)) return std::nullopt;
    r.status = Status(status);
    r.won = won != 0;
    r.timeOut = timeOut != 0;
    // Takes the rest of the line, spaces included. With no problem text there is nothing to read
    // and the string stays empty.
    std::getline(in >> std::ws, r.problem);
    return r;
}

GameResult PlayGame(const GameSpec& game, const GameSetting& setting) {
    GameResult result;
    result.id = game.id;
    Engine::Runtime::Reset(Engine::ClockMode::Virtual);
    Engine::Runtime::SetVirtualFrameRate(kFramesPerSecond);
    Engine::LogConsole::SetEchoToStderr(false);
    Engine::LogConsole::Clear();
    if (setting.contentDir) Engine::Content::SetRoot(*setting.contentDir);
    // Both generators are seeded before the content and the scene load, so numbers drawn during
    // loading also follow the game's seed.
    Engine::Random::Seed(game.seed);
    Utilities::MathUtil::ResetRandom();
    // A store of its own in memory: the game starts on its level with that level opened.
    Engine::Preferences::Close();
    // Drops what an earlier game in this process stored. For level 3 the store then holds "model"
    // as {"Level":3} and "LastOpen" as 3, which must be in place before the shell scene loads.
    Engine::Preferences::DeleteAll();
    Engine::Preferences::SetString("model", "{\"Level\":" + std::to_string(game.level) + "}");
    Engine::Preferences::SetInt("LastOpen", game.level);
    Game::GameContent::Install();
    Engine::Ads::Service::Configure(
        setting.adsFile ? Engine::Ads::Settings::LoadFile(*setting.adsFile) : NoAdvertisements());
    Engine::Ads::Service::SetCloseAtEnd(true);
    Engine::SceneManager::LoadScene(0, Engine::LoadSceneMode::Single);
    // The bot draws its own numbers, apart from the game's.
    Bots::BotDriver::Start(
        {.role = game.mode, .skill = game.skill, .seed = game.seed ^ 0x5bd1e995u, .log = false});
    {
        // The inner scope destroys the Referee before the reset below, so it unsubscribes while
        // the game it watched is still there.
        Referee referee(result);
        // The loop needs no frame limit of its own, since the Referee's start limit and deadline
        // end a game that never begins or never finishes.
        for (int frame = 0;; ++frame) {
            Engine::Runtime::Step();
            if (referee.AfterFrame(frame)) break;
        }
    }
    Engine::Runtime::Reset();
    return result;
}

}  // namespace App::Simulate
