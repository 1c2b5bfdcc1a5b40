#pragma once
// Runs the real game headless in the test process: a fresh engine, a temporary data
// folder, the shipped content, and the log console captured for assertions.

#include <algorithm>
#include <string>
#include <vector>

#include "ads/AppOpenAdManager.h"
#include "app/GameContent.h"
#include "core/utilities/MathUtil.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/SceneManager.h"
#include "engine/ads/Service.h"
#include "game/GameStartBehaviour.h"
#include "game/states/GameMenuState.h"
#include "game/states/GameState.h"
#include "shell/ShowMain.h"
#include "support/TempDir.h"

namespace TestSupport {

// An advertising network that fills nothing: the game's own rules are tested without
// advertisements over them; the advertising tests set their own.
inline Engine::Ads::Settings NoFill() {
    Engine::Ads::Settings s;
    s.seed = 1;
    for (Engine::Ads::KindSettings& kind : s.kinds)
        kind.fill = 0;
    return s;
}

class GameHarness {
  public:
    explicit GameHarness(bool openStore = true) {
        Engine::Runtime::Reset(Engine::ClockMode::Virtual);
        Engine::Runtime::SetVirtualFrameRate(60);
        Engine::LogConsole::SetEchoToStderr(false);
        Engine::LogConsole::Clear();
        // Before the seed: the service draws its own from the shared source.
        Engine::Ads::Service::Configure(NoFill());
        Engine::Random::Seed(Engine::Random::kDefaultSeed);
        Utilities::MathUtil::ResetRandom();
        if (openStore) Engine::Preferences::Open(data_.Path());
        Game::GameContent::Install();
    }
    ~GameHarness() {
        Engine::Runtime::Reset();
        Engine::Preferences::Close();
    }
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    const std::filesystem::path& DataDir() const { return data_.Path(); }
    void StartShell() { Engine::SceneManager::LoadScene(0); }
    void StartLevelAlone(int buildIndex) { Engine::SceneManager::LoadScene(buildIndex); }
    void Frames(int n) { Engine::Runtime::Run(n); }
    void Seconds(float s) { Engine::Runtime::Run(int(s * 60 + 0.5f)); }
    // Frames until the menu is up, ten simulated seconds at most; whether it came.
    bool RunToMenu() {
        for (int i = 0; i < 10 * 60 && !MenuIsUp(); ++i)
            Frames(1);
        return MenuIsUp();
    }

    // The start-up cover taken away as when the first app-open advertisement does not come:
    // for pictures of the shell without waiting out its six seconds.
    static void PassStartCover() {
        Game::AppOpenAdManager::Instance().isFirstShow = true;
        if (Game::ShowMain* cover = Game::ShowMain::obj.Get()) cover->Show();
    }

    // The game's current state; null before start-up has made its state machine.
    static Game::States::GameState* CurrentState() {
        Game::GameStartBehaviour* start = Game::GameStartBehaviour::obj.Get();
        return start && start->gameStatManager ? start->gameStatManager->Current() : nullptr;
    }
    static bool MenuIsUp() {
        return dynamic_cast<Game::States::GameMenuState*>(CurrentState()) != nullptr;
    }

    // Info texts in order.
    static std::vector<std::string> Infos() {
        std::vector<std::string> out;
        for (auto& e : Engine::LogConsole::Entries())
            if (e.level == Engine::LogLevel::Info) out.push_back(e.text);
        return out;
    }
    static std::vector<std::string> Problems() {
        std::vector<std::string> out;
        for (auto& e : Engine::LogConsole::Entries())
            if (e.level != Engine::LogLevel::Info) out.push_back(e.text);
        return out;
    }
    static long Count(const std::string& text) {
        auto infos = Infos();
        return std::count(infos.begin(), infos.end(), text);
    }
    // Index of the first info entry equal to `text` at or after `from`; -1 when none.
    static int IndexOf(const std::string& text, int from = 0) {
        auto infos = Infos();
        for (int i = from; i < int(infos.size()); ++i)
            if (infos[i] == text) return i;
        return -1;
    }

  private:
    TempDir data_;
};

}  // namespace TestSupport
