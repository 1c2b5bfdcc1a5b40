#pragma once
// Puts a cage from the shell's cage pool over every unit that is caught, following the unit,
// and gives it back when the unit is rescued; at the end of a game every cage goes back.

#include <utility>
#include <vector>

#include "core/injection/Inject.h"
#include "core/ui/Mediator.h"
#include "engine/Transform.h"
#include "game/model/GameView.h"

namespace Game {

class GameManager;
class UnitView;

class CagesManager final : public Core::UI::Mediator<GameView> {
  public:
    CagesManager();
    ~CagesManager() override;

    // The cage placed on `unit`, or none.
    Engine::Transform* CageOf(const UnitView& unit) const;
    int CageCount() const { return int(_cagesMap.size()); }

    void DeclareInjections(Injection::FieldList& f) override;

  protected:
    void Show() override;
    void Hide() override;

  private:
    void UnitKilled(UnitView* unit);
    void UnitRescued(UnitView* unit);
    void Unsubscribe();

    Injection::Inject<GameManager> _gameManager;
    // One entry per caged unit; the cages belong to the pool.
    std::vector<std::pair<Engine::Ref<UnitView>, Engine::Ref<Engine::Transform>>> _cagesMap;
};

}  // namespace Game
