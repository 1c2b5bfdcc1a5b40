// The level view's creation step. It finds the unit, coin and door views and restarts a
// level started alone through the initialize state's configuration, so it belongs with level
// loading; the view itself is declared with the shared model that units and world read.
#include "game/model/LevelView.h"

#include "core/Log.h"
#include "engine/Find.h"
#include "engine/Preferences.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "game/config/GameConfig.h"
#include "game/model/GameModel.h"
#include "game/states/GameInitializeState.h"
#include "units/UnitView.h"
#include "world/CoinView.h"
#include "world/DoorView.h"

namespace Game {

void LevelView::Awake() {
    Engine::Time::SetTimeScale(1);
    Engine::Scene* active = Engine::SceneManager::GetActiveScene();
    Engine::Preferences::SetString(kSecondsSceneKey, active ? active->Name() : "");

    Units.clear();
    Coins.clear();
    Doors.clear();
    for (UnitView* u : Engine::FindObjectsOfType<UnitView>())
        Units.emplace_back(u);
    for (CoinView* c : Engine::FindObjectsOfType<CoinView>())
        Coins.emplace_back(c);
    for (DoorView* d : Engine::FindObjectsOfType<DoorView>()) {
        Doors.emplace_back(d);
        d->SetLevel(this);
    }

    size_t best = 0;
    float bestDistance = 0;
    for (size_t i = 0; i < Units.size(); ++i) {
        float d = Units[i]->Position().SqrLength();
        if (i == 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    if (!Units.empty()) std::swap(Units[0], Units[best]);

    if (active && active->BuildIndex() != 0 && Engine::SceneManager::SceneCount() == 1) {
        auto model = GameModel::Load(*States::GameInitializeState::LoadConfig());
        model->Level = active->BuildIndex();
        model->Save();
        Game::Log::Info("Test12333");
        Engine::SceneManager::LoadSceneAsync(0, Engine::LoadSceneMode::Single);
    }
}

}  // namespace Game
