#include "app/Session.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>

#include "app/DemoNarrator.h"
#include "app/GameContent.h"
#include "bots/BotDriver.h"
#include "core/utilities/MathUtil.h"
#include "engine/Content.h"
#include "engine/DataDir.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/SceneManager.h"
#include "engine/ScriptedInput.h"
#include "engine/ads/AdSettings.h"
#include "engine/ads/Service.h"
#include "engine/ui/ClickByPath.h"
#include "game/level/ComputerRun.h"

namespace App {

namespace {
// Hands every unit of each level to the computer at the end of the first frame in which
// that level and the menu are up.
class ComputerRunStarter final : public Engine::Subsystem {
  public:
    void OnFrameEnd() override { Game::Level::TryStartComputerRun(); }
};

// The advertising network's behaviour: the file named on the command line, else the
// content's own, else the built-in defaults.
Engine::Ads::Settings AdsSettings(const Options& options) {
    if (options.adsFile) return Engine::Ads::Settings::LoadFile(*options.adsFile);
    if (!Engine::Content::Exists("ads.json")) return {};
    return Engine::Ads::Settings::Parse(Engine::Content::ReadText("ads.json"),
                                        Engine::Content::Resolve("ads.json").string());
}

uint32_t ClockSeed() {
    const auto ticks = std::chrono::system_clock::now().time_since_epoch().count();
    const auto bits = static_cast<uint64_t>(ticks);
    return static_cast<uint32_t>(bits ^ (bits >> 32));
}

// "Level1, Level2, ...": the scenes of the build list after the shell scene.
std::string LevelNames() {
    std::string names;
    const auto& list = Engine::SceneManager::BuildList();
    for (size_t i = 1; i < list.size(); ++i)
        names += (names.empty() ? "" : ", ") + std::filesystem::path(list[i].path).stem().string();
    return names;
}
}  // namespace

Session::Session(const Options& options) : options_(options) {
    if (options_.contentDir) Engine::Content::SetRoot(*options_.contentDir);
    // Every random source follows the seed, so a seeded run repeats exactly. Play draws a
    // new one from the clock; a screenshot keeps the fixed one, so that frame N is the same
    // picture every time.
    const uint32_t seed = seed_ = options_.seed         ? *options_.seed
                                  : options_.screenshot ? Engine::Random::kDefaultSeed
                                                        : ClockSeed();
    Engine::Random::Seed(seed);
    Utilities::MathUtil::ResetRandom();
    const std::filesystem::path dataDir =
        options_.dataDir ? std::filesystem::path(*options_.dataDir) : Engine::DataDir::Default();
    std::error_code ec;
    const std::filesystem::path shown = std::filesystem::absolute(dataDir, ec).lexically_normal();
    Engine::LogConsole::Info("Data folder: " + (ec ? dataDir : shown).string() + " (" +
                             (options_.dataDir ? "--data-dir" : Engine::DataDir::DefaultSource()) +
                             ")");
    Engine::LogConsole::Info("Seed " + std::to_string(seed));
    Engine::Preferences::Open(dataDir);
    Game::GameContent::Install();
    Engine::Ads::Service::Configure(AdsSettings(options_));
    // Headless, each advertisement closes at its end; in a window the player closes it.
    Engine::Ads::Service::SetCloseAtEnd(options_.headless);
    Engine::ScriptedInput::SetClickHandler(
        [](std::string_view path) { return Engine::ui::ClickButtonByPath(path); });
}

Session::~Session() {
    Engine::Preferences::Save();
    Engine::Preferences::Close();
}

void Session::Begin() {
    if (options_.scene) {
        int index = Engine::SceneManager::BuildIndexOfName(*options_.scene);
        if (index <= 0)
            throw BadArgument(
                "--scene: \"" + *options_.scene +
                "\" is not a level of the build list (expected one of: " + LevelNames() + ")");
        Engine::SceneManager::LoadScene(index, Engine::LoadSceneMode::Single);
    } else {
        Engine::SceneManager::LoadScene(0, Engine::LoadSceneMode::Single);
    }
    std::vector<Engine::ScriptedEvent> events;
    if (options_.inputFile) events = Engine::ScriptedInput::LoadFile(*options_.inputFile);
    if (options_.demo) {
        auto demo = Game::GameContent::DemoInput();
        events.insert(events.end(), demo.begin(), demo.end());
        Engine::Runtime::Get<DemoNarrator>();
    }
    if (!events.empty()) Engine::ScriptedInput::Play(std::move(events));
    if (options_.computer) Engine::Runtime::Get<ComputerRunStarter>();
    if (options_.bot)
        Bots::BotDriver::Start(
            {.role = *options_.bot == "seek" ? Bots::Role::Seek : Bots::Role::Hide,
             .skill = options_.skill.value_or(Bots::Skill::kDefault),
             .seed = seed_});
}

int Session::FrameBudget(int fallback) const {
    if (options_.frames) return *options_.frames;
    if (options_.seconds) return int(*options_.seconds * 60.0 + 0.5);
    return fallback;
}

}  // namespace App
