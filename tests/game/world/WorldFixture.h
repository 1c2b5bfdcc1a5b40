#pragma once
// Games on the first level with what the living world tells the rest of the game recorded:
// the sounds, the coins and the rescues, each with the frame it came in.

#include <cmath>
#include <vector>

#include "engine/Time.h"
#include "game/config/GameConfig.h"
#include "game/play/PlayFixture.h"
#include "game/states/BaseGamePlayState.h"
#include "game/states/GamePlayHideState.h"
#include "game/states/GamePlaySeekState.h"
#include "ui/GameHud.h"
#include "ui/pool/ComponentPoolFactory.h"

namespace TestSupport {

class WorldFixture : public PlayFixture {
  protected:
    struct Sound {
        int frame;
        Engine::Vec3 at;
    };
    struct Coins {
        int frame;
        Game::UnitView* unit;
        int value;
    };
    struct Rescue {
        int frame;
        Game::UnitView* unit;
    };

    ~WorldFixture() override {
        // Nothing to leave when the game has already gone.
        if (!listening_ || !Game::GameStartBehaviour::obj) return;
        Game::GameManager& manager = Manager();
        manager.UNIT_SOUND.Remove(Game::Core::Bind<&WorldFixture::OnSound>(this));
        manager.COINS_COLLECTED.Remove(Game::Core::Bind<&WorldFixture::OnCoins>(this));
        manager.UNIT_RESCUED.Remove(Game::Core::Bind<&WorldFixture::OnRescued>(this));
    }

    // The menu over the first level, everything recorded from then on.
    void Start() {
        StartOn(1);
        Game::GameManager& manager = Manager();
        manager.UNIT_SOUND.Add(Game::Core::Bind<&WorldFixture::OnSound>(this));
        manager.COINS_COLLECTED.Add(Game::Core::Bind<&WorldFixture::OnCoins>(this));
        manager.UNIT_RESCUED.Add(Game::Core::Bind<&WorldFixture::OnRescued>(this));
        listening_ = true;
    }
    static Game::Config::GameConfig& Config() { return *Ctx().Get<Game::Config::GameConfig>(); }
    static void Set(Game::Config::GameParam param, float value) {
        Config().ParamsMap[param] = value;
    }
    // No seeker comes: the game stays in its hiding phase.
    static void NoSeeker() { Set(Game::Config::GameParam::GameStartDelayDuration, 1000); }

    static Game::States::BaseGamePlayState* State() {
        if (auto* hide = Game::States::GamePlayHideState::obj) return hide;
        return Game::States::GamePlaySeekState::obj;
    }
    // The attached mediator of type T.
    template <class T>
    static T* Mediator() {
        for (const auto& m : State()->Mediators())
            if (auto* found = dynamic_cast<T*>(m.get())) return found;
        return nullptr;
    }
    static Game::UI::Pool::ComponentPoolFactory& Pool(
        Engine::Ref<Game::UI::Pool::ComponentPoolFactory> Game::GameView::*pool) {
        return *(View().*pool);
    }
    static int HudCoins() { return View().GameHud->Coins(); }

    // Sounds within a centimetre of `at` (heights aside).
    int SoundsAt(Engine::Vec3 at) const {
        int n = 0;
        for (const Sound& s : sounds)
            n += std::hypot(s.at.x - at.x, s.at.z - at.z) < 0.01f;
        return n;
    }

    std::vector<Sound> sounds;
    std::vector<Coins> coins;
    std::vector<Rescue> rescues;

  private:
    void OnSound(Engine::Vec3 at) { sounds.push_back({Engine::Time::frameCount(), at}); }
    void OnCoins(Game::UnitView* unit, int value) {
        coins.push_back({Engine::Time::frameCount(), unit, value});
    }
    void OnRescued(Game::UnitView* unit) { rescues.push_back({Engine::Time::frameCount(), unit}); }

    bool listening_ = false;
};

}  // namespace TestSupport
