#pragma once
// The start-up cover: a splash over the whole shell until the first app-open advertisement
// has had its chance (shown, or given up after six seconds of game time). It goes once;
// later calls of Show only load a new rewarded advertisement.

#include "engine/Component.h"

namespace Game {

class ShowMain final : public Engine::Script {
  public:
    static inline Engine::Ref<ShowMain> obj;

    // Loads a rewarded advertisement and takes the cover away the first time.
    void Show();
    // Shows the app-open advertisement if its rules allow.
    void ShowAds();

    bool canShow = true;

  protected:
    void Awake() override { obj = this; }
    void Start() override;
};

}  // namespace Game
