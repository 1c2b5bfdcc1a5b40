#pragma once
// The end-of-game screen of one game: shows the outcome and, on the main or the home
// button, stores the progress (the next level after a win) and leaves for the unload
// state, which loads the stored level. Each button works once per connection.

#include <memory>

#include "core/injection/Inject.h"
#include "core/ui/Mediator.h"
#include "ui/EndGameHud.h"

namespace Game {
class GameModel;
}
namespace Game::States {
class GameStateManager;
}

namespace Game::UI {

class EndGameHudMediator final : public Core::UI::Mediator<EndGameHud>,
                                 public std::enable_shared_from_this<EndGameHudMediator> {
    struct Passkey {};

  public:
    // The most recently made end-of-game mediator; empty once it is gone.
    static inline std::weak_ptr<EndGameHudMediator> obj;

    // A new mediator, published as obj; the more-time button shows after a loss only.
    static std::shared_ptr<EndGameHudMediator> Create(bool isWin);
    EndGameHudMediator(Passkey, bool isWin) : _isWin(isWin) {}

    // (Re)connects the main and home buttons to this mediator.
    void RefreshSubscription();
    void NextLevel(bool isWin);
    void MyNextLevel() { NextLevel(_isWin); }
    bool IsWin() const { return _isWin; }

    void DeclareInjections(Injection::FieldList& f) override;

  protected:
    void Show() override;
    void Hide() override;

  private:
    void OnRestartClicked();
    void OnHome();
    void RemoveButtonListeners();

    Injection::Inject<GameModel> _gameModel;
    Injection::Inject<States::GameStateManager> _gameStateManager;
    bool _isWin;
};

}  // namespace Game::UI
