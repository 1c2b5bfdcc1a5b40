#pragma once
// The in-game panel: the countdown before the start (a big number under its caption), the
// time left (0:SS with a gauge that empties), the player's coins and the on-screen stick.
// Labels are written only when what they show changes.

#include <string_view>

#include "engine/Component.h"
#include "engine/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "units/Joystick.h"

namespace Game::UI {

class TimeCounterColors;

class GameHud final : public Engine::Script {
  public:
    static inline Engine::Ref<GameHud> obj;

    // Scene wiring of the labels and images.
    struct Widgets {
        Engine::Ref<Engine::ui::Text> txtTimeToHide;
        Engine::Ref<Engine::ui::Text> txtTimeToHideLabel;
        Engine::Ref<TimeCounterColors> colors;
        Engine::Ref<Engine::ui::Text> txtTimeLeft;
        // Its parent object is shown and hidden with the label.
        Engine::Ref<Engine::ui::Image> imgTimeLeft;
        // Its parent transform is what pulses.
        Engine::Ref<Engine::ui::Text> txtCoins;
    };
    void SetWidgets(const Widgets& widgets);

    // The time left of a count that began at `startTime` (game time) and lasts `duration`
    // seconds; hidden for a duration of 0 or less. True when no time is left.
    bool SetTimeLeft(float startTime, float duration, bool isGreenTimeRemain);

    void SetTimeToHideLabelText(std::string_view text);
    int Coins() const { return _coins; }
    // Pulses the count for a value of 1 or more.
    void SetCoins(int value);
    float TimeToHide() const { return _time; }
    // Shows the countdown's whole seconds (rounded up); each new one pulses, and 0 fades out.
    void SetTimeToHide(float value);

    // The on-screen stick: hidden and shown by the seek game, read by the player's control.
    Engine::Ref<Game::Joystick> Joystick;
    Engine::Ref<Engine::Transform> TrRadarIcon;

  protected:
    void Awake() override { obj = this; }

  private:
    Engine::Ref<Engine::ui::Text> _txtTimeToHide;
    Engine::Ref<Engine::ui::Text> _txtTimeToHideLabel;
    Engine::Ref<TimeCounterColors> _colors;
    Engine::Ref<Engine::ui::Text> _txtTimeLeft;
    Engine::Ref<Engine::ui::Image> _imgTimeLeft;
    Engine::Ref<Engine::ui::Text> _txtCoins;
    int _roundedTime = 0;
    int _coins = 0;
    float _time = 0;
    // Seconds the time-left label shows now; none before the first count.
    int _shownSeconds = -1;
};

}  // namespace Game::UI
