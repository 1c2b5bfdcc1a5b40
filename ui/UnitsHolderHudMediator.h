#pragma once
// Drives the units holder through one game: a slot per hider, an icon lit per catch and put
// out per rescue.

#include "core/injection/Inject.h"
#include "core/ui/Mediator.h"
#include "ui/UnitsHolderHud.h"

namespace Game {
class GameManager;
class LevelView;
class UnitView;
}  // namespace Game

namespace Game::UI {

class UnitsHolderHudMediator final : public Core::UI::Mediator<UnitsHolderHud> {
  public:
    // isHided is true when the player hides.
    explicit UnitsHolderHudMediator(bool isHided) : _isHided(isHided) {}
    ~UnitsHolderHudMediator() override;

    void DeclareInjections(Injection::FieldList& f) override;

  protected:
    void Show() override;
    void Hide() override;

  private:
    void OnUnitKilled(UnitView* unit);
    void OnUnitRescued(UnitView* unit);
    void Unsubscribe();

    Injection::Inject<GameManager> _gameManager;
    Injection::Inject<LevelView> _levelView;
    bool _isHided;
};

}  // namespace Game::UI
