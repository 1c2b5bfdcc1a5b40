/*
 * Draws the in-game panel from values pushed in by its callers. SetWidgets must come first,
 * because the setters dereference most of the labels. Both time setters can be called every frame:
 * they remember the last whole second and rewrite the text only when it changes. Pulses and fades
 * run as tweens bound to a transform, so that a later update can kill them before starting its
 * own.
 */
#include "ui/GameHud.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "ui/TimeCounterColors.h"

namespace Game::UI {
namespace {
using Engine::Vec3;

// Length of one leg; a whole pulse, out and back, takes 0.5 seconds.
constexpr float kPulseSeconds = 0.25f;
constexpr float kCoinsPulseScale = 1.2f;
constexpr float kCountdownPulseScale = 2;
constexpr float kCountdownFadeSeconds = 1;
// From this many whole seconds left down, the time shows its last-seconds colour.
constexpr int kLastSeconds = 10;

// Grows `transform` and brings it back: two plays, out and back.
void Pulse(Engine::Transform& transform, float scale) {
    Engine::Tweens::Scale(transform, {scale, scale, scale}, kPulseSeconds)
        .SetLoops(2, Engine::LoopType::Yoyo);
}

void ShowLabel(const Engine::Ref<Engine::ui::Text>& label, bool shown) {
    if (Engine::ui::Text* text = label.Get()) text->GetGameObject().SetActive(shown);
}

void SetAlpha(Engine::ui::Text& label, float alpha) {
    label.SetAlpha(alpha);
}

// The tween outlives this call, so it captures a Ref instead of the parameter. Its target is the
// label's transform, the handle by which SetTimeToHide kills a running fade.
void FadeOut(Engine::ui::Text& label) {
    Engine::Ref<Engine::ui::Text> ref(&label);
    Engine::Tweens::Fade([ref] { return ref->GetColor(); },
                         [ref](Engine::Color c) { ref->SetColor(c); }, 0, kCountdownFadeSeconds)
        .SetTarget(&label.GetTransform());
}
}  // namespace

void GameHud::SetWidgets(const Widgets& widgets) {
    _txtTimeToHide = widgets.txtTimeToHide;
    _txtTimeToHideLabel = widgets.txtTimeToHideLabel;
    _colors = widgets.colors;
    _txtTimeLeft = widgets.txtTimeLeft;
    _imgTimeLeft = widgets.imgTimeLeft;
    _txtCoins = widgets.txtCoins;
}

// A hidden count returns false, so callers don't mistake it for one that has run out.
bool GameHud::SetTimeLeft(float startTime, float duration, bool isGreenTimeRemain) {
    const bool shown = duration > 0;
    ShowLabel(_txtTimeLeft, shown);
    if (Engine::ui::Image* gauge = _imgTimeLeft.Get())
        if (Engine::Transform* parent = gauge->GetTransform().Parent())
            parent->GetGameObject().SetActive(shown);
    if (!shown) return false;

    // A count begun at 100 for 60 seconds has 47.5 left at 112.5: the label shows 0:48 and the
    // gauge is about 0.79 full. The clamp keeps a late call from going below 0.
    const float left = std::max(0.0f, startTime + duration - Engine::Time::time());
    // Rounding up keeps 0:01 on screen until the time is really over.
    const int secs = int(std::ceil(left));
    Engine::ui::Text& label = *_txtTimeLeft;
    if (secs != _shownSeconds) {
        char text[16];
        std::snprintf(text, sizeof text, "0:%02d", secs);
        label.SetText(text);
        _shownSeconds = secs;
    }
    Engine::ui::Image& gauge = *_imgTimeLeft;
    gauge.SetFillAmount(left / duration);
    const TimeCounterColors& colors = *_colors;
    // The special colour starts when the label reaches 0:10, not 0:09.
    const Engine::Color color = secs > kLastSeconds ? colors.regular
                                : isGreenTimeRemain ? colors.green
                                                    : colors.pink;
    gauge.SetColor(color);
    label.SetColor(color);
    return left <= 0;
}

void GameHud::SetTimeToHideLabelText(std::string_view text) {
    _txtTimeToHideLabel->SetText(std::string(text));
}

// A value of 0, as at the start of a game, is written without a pulse.
void GameHud::SetCoins(int value) {
    Engine::ui::Text& label = *_txtCoins;
    Engine::Transform* parent = label.GetTransform().Parent();
    if (parent) Engine::Tweens::Kill(parent);
    label.GetTransform().SetLocalScale(Vec3::One());
    _coins = value;
    label.SetText(std::to_string(value));
    if (value >= 1 && parent) Pulse(*parent, kCoinsPulseScale);
}

// A value of 2.3 shows 3. Values above -1 still round up to 0, so both labels stay visible through
// the fade and hide only from -1 down.
void GameHud::SetTimeToHide(float value) {
    _time = value;
    const int whole = int(std::ceil(value));
    ShowLabel(_txtTimeToHide, whole >= 0);
    ShowLabel(_txtTimeToHideLabel, whole >= 0);
    if (whole == _roundedTime) return;
    // Stored before the visibility check, so a second that passes while the number is inactive is
    // not pulsed or ticked later.
    _roundedTime = whole;
    Engine::ui::Text& number = *_txtTimeToHide;
    if (!number.GetGameObject().ActiveInHierarchy()) return;

    Engine::Transform& t = number.GetTransform();
    // The old pulse must stop before the scale is reset, or it would go on writing its own scale
    // over the new one.
    Engine::Tweens::Kill(&t);
    t.SetLocalScale(Vec3::One());
    number.SetText(std::to_string(whole));
    Pulse(t, kCountdownPulseScale);
    Engine::ui::Text& caption = *_txtTimeToHideLabel;
    // A fade still running from an earlier count must not dim this one.
    Engine::Tweens::Kill(&caption.GetTransform());
    // Full alpha has to be restored because an earlier countdown ended with both labels faded to
    // 0.
    if (whole != 0) {
        SetAlpha(number, 1);
        SetAlpha(caption, 1);
        Engine::Audio::Play("tick");
    } else {
        FadeOut(number);
        FadeOut(caption);
    }
}

}  // namespace Game::UI
