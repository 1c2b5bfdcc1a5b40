/*
 * Keeps the row of caught units in step with the game manager's events. Show sizes the row and
 * subscribes; from then on the count lives in the view, and each event moves it by one.
 */
#include "ui/UnitsHolderHudMediator.h"

#include "game/model/LevelView.h"
#include "units/GameManager.h"

namespace Game::UI {

UnitsHolderHudMediator::~UnitsHolderHudMediator() {
    Unsubscribe();
}

// A level of 6 units gets 5 slots.
void UnitsHolderHudMediator::Show() {
    // Every unit but the one the play state leaves out of the hiders: the seeker.
    _view->SwitchToMode(!_isHided, int(_levelView->Units.size()) - 1);
    _gameManager->UNIT_KILLED.Add(Core::Bind<&UnitsHolderHudMediator::OnUnitKilled>(this));
    _gameManager->UNIT_RESCUED.Add(Core::Bind<&UnitsHolderHudMediator::OnUnitRescued>(this));
}

// Which unit was caught doesn't matter: icons light in slot order.
void UnitsHolderHudMediator::OnUnitKilled(UnitView*) {
    _view->SetCount(_view->Count() + 1);
}

void UnitsHolderHudMediator::OnUnitRescued(UnitView*) {
    _view->SetCount(_view->Count() - 1);
}

void UnitsHolderHudMediator::Hide() {
    Unsubscribe();
}

// Hide and the destructor both come here, so no event reaches a destroyed mediator.
void UnitsHolderHudMediator::Unsubscribe() {
    if (GameManager* manager = _gameManager.Get()) {
        manager->UNIT_KILLED.Remove(Core::Bind<&UnitsHolderHudMediator::OnUnitKilled>(this));
        manager->UNIT_RESCUED.Remove(Core::Bind<&UnitsHolderHudMediator::OnUnitRescued>(this));
    }
}

void UnitsHolderHudMediator::DeclareInjections(Injection::FieldList& f) {
    f(_gameManager, _levelView);
}

}  // namespace Game::UI
