/*
 * Builds and drives the objects that stand in for advertisements on screen. Ensure makes the whole
 * tree once, with both the banner and the full-screen cover inactive; the two Show methods call
 * it, fill in what differs from one showing to the next and activate their part. The methods that
 * hide, update or ask build nothing and cope with a tree that does not exist yet. A full-screen
 * showing starts with ShowFullScreen and needs an UpdateFullScreen after it before the countdown
 * and status labels are right.
 */
#include "ads/Overlay.h"

#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"

namespace Engine::Ads {
namespace {

// Where an element sits in its parent. The defaults tie it to the parent's centre by its own
// centre, so a caller that leaves them alone gives just an offset and a size.
struct Place {
    Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f}, pivot{0.5f, 0.5f};
    Vec2 position, size;
};

GameObject* Element(const char* name, Transform& parent, const Place& p) {
    GameObject* go = GameObject::Create(name, parent);
    auto* rect = go->AddComponent<ui::UIRect>();
    rect->SetAnchors(p.anchorMin, p.anchorMax);
    rect->SetPivot(p.pivot);
    rect->SetSizeDelta(p.size);
    rect->SetAnchoredPosition(p.position);
    return go;
}

ui::Image* Fill(GameObject& go, ui::SpriteKind sprite, Color color, float radius = 0) {
    auto* image = go.AddComponent<ui::Image>();
    image->SetSprite(sprite);
    image->SetColor(color);
    image->SetCornerRadius(radius);
    return image;
}

ui::Text* Label(const char* name, Transform& parent, const Place& p, int size, Color color,
                bool bold, std::string text = {}) {
    auto* label = Element(name, parent, p)->AddComponent<ui::Text>();
    label->SetFontSize(size);
    label->SetColor(color);
    label->SetBold(bold);
    label->SetText(std::move(text));
    return label;
}

Place Stretch() {
    return {{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {}};
}

Place Centre(float y, float w, float h) {
    return {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, y}, {w, h}};
}

// No default case, so that a compiler's enum warnings can point at a kind added without a title.
// The empty string after the switch answers for values outside the enum.
const char* KindTitle(Kind kind) {
    switch (kind) {
        case Kind::Banner:
            return "Banner";
        case Kind::Interstitial:
            return "Interstitial";
        case Kind::Rewarded:
            return "Rewarded video";
        case Kind::RewardedInterstitial:
            return "Rewarded interstitial";
        case Kind::AppOpen:
            return "App open";
    }
    return "";
}

// Colours of the placeholders: neutral, so that nobody takes them for the game.
constexpr Color kCover = Color::Hex(0x14171f);
constexpr Color kCard = Color::Hex(0x232838);
constexpr Color kBadge = Color::Hex(0xf2c230);
constexpr Color kMuted = Color::Hex(0x9aa3b8);
constexpr Color kStrip = Color::Hex(0xe9edf3);
constexpr Color kStripText = Color::Hex(0x2b3140);

// Radius and font follow the height, so one function serves both sizes: the banner's 22 gives a
// radius of 6.6 and font size 13, the card's 34 gives 10.2 and 20. The background is no raycast
// target, so it takes no presses itself.
void Badge(Transform& parent, const Place& p) {
    GameObject* badge = Element("Badge", parent, p);
    Fill(*badge, ui::SpriteKind::RoundedRect, kBadge, p.size.y * 0.3f)->SetRaycastTarget(false);
    Label("Label", badge->GetTransform(), Stretch(), int(p.size.y * 0.6f), kStripText, true, "Ad");
}

}  // namespace

void Overlay::Ensure() {
    // Later calls end here, which makes it cheap for each Show method to call this first.
    if (root_) return;
    GameObject* root = GameObject::Create("AdsOverlay", &SceneManager::KeptScene());
    auto* canvas = root->AddComponent<ui::Canvas>();
    canvas->SetSortingOrder(kSortingOrder);
    root_ = root;
    Transform& top = root->GetTransform();

    // The banner: a strip at its edge; presses on it do not reach the game below.
    GameObject* banner = Element("Banner", top, {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {}, {320, 50}});
    Fill(*banner, ui::SpriteKind::Rect, kStrip);
    Transform& strip = banner->GetTransform();
    Badge(strip, {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {8, 0}, {34, 22}});
    Label("Title", strip, {{0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {8, 8}, {-60, 24}}, 16, kStripText,
          true, "Advertisement");
    bannerUnit_ = Label("Unit", strip, {{0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {8, -11}, {-60, 18}},
                        11, kStripText, false);
    // Built inactive, so that making the tree for a full-screen showing does not bring up the
    // banner as well.
    banner->SetActive(false);
    banner_ = banner;

    // The full-screen cover: opaque, and a raycast target, so the game neither shows nor
    // takes presses under it.
    GameObject* full = Element("FullScreen", top, Stretch());
    Fill(*full, ui::SpriteKind::Rect, kCover);
    Transform& cover = full->GetTransform();
    // The card's rows are placed by their centres, measured from the card's own centre with y
    // upwards. At a height of 520 the card runs from 260 down to -260, with the title at 150 and
    // the progress track at -200.
    GameObject* card = Element("Card", cover, Centre(20, 460, 520));
    Fill(*card, ui::SpriteKind::RoundedRect, kCard, 28)->SetRaycastTarget(false);
    Transform& c = card->GetTransform();
    Badge(c, {{0, 1}, {0, 1}, {0, 1}, {24, -24}, {56, 34}});
    Label("Title", c, Centre(150, 420, 70), 50, Color::White(), true, "Advertisement");
    kind_ = Label("Kind", c, Centre(90, 420, 40), 28, kBadge, true);
    unit_ = Label("Unit", c, Centre(48, 420, 30), 16, kMuted, false);
    countdown_ = Label("Countdown", c, Centre(-40, 200, 110), 96, Color::White(), true);
    status_ = Label("Status", c, Centre(-135, 420, 70), 24, kMuted, false);
    GameObject* track = Element("Track", c, Centre(-200, 380, 14));
    Fill(*track, ui::SpriteKind::RoundedRect, Color::Hex(0x3a4156), 7)->SetRaycastTarget(false);
    GameObject* bar = Element("Progress", track->GetTransform(), Stretch());
    ui::Image* fill = Fill(*bar, ui::SpriteKind::RoundedRect, kBadge, 7);
    fill->SetRaycastTarget(false);
    // Progress is shown through the image's fill amount alone, so the bar's rectangle stays
    // stretched over the track and UpdateFullScreen has no layout to change.
    fill->SetType(ui::ImageType::Filled);
    fill->SetFillMethod(ui::FillMethod::Horizontal);
    fill->SetFillOrigin(0);
    fill->SetFillAmount(0);
    progress_ = fill;

    // A child of the cover, not of the card: it sits 20 units in from the screen's top right
    // corner. It gets no listener here, since each showing brings its own.
    GameObject* close = Element("Close", cover, {{1, 1}, {1, 1}, {1, 1}, {-20, -20}, {150, 64}});
    ui::Image* face = Fill(*close, ui::SpriteKind::RoundedRect, Color::Hex(0x4a5270), 20);
    auto* button = close->AddComponent<ui::Button>();
    button->SetTargetGraphic(face);
    Label("Label", close->GetTransform(), Stretch(), 28, Color::White(), true, "Close");
    close_ = button;
    full->SetActive(false);
    fullScreen_ = full;
}

void Overlay::ShowBanner(Size size, Position position, const std::string& unitId) {
    Ensure();
    auto* rect = banner_->GetComponent<ui::UIRect>();
    // Anchor and pivot share the edge value, so the strip lies flush against its edge whatever its
    // height: with 1 for the top, its upper side meets the upper side of the canvas. All of it is
    // set on each call, so a banner already up can change size or edge.
    const float edge = position == Position::Top ? 1.0f : 0.0f;
    rect->SetAnchors({0.5f, edge}, {0.5f, edge});
    rect->SetPivot({0.5f, edge});
    rect->SetSizeDelta({float(size.width), float(size.height)});
    rect->SetAnchoredPosition({});
    // Unchanged, as it mostly is, the label keeps its text without a copy made.
    if (bannerUnit_->GetText() != unitId) bannerUnit_->SetText(unitId);
    banner_->SetActive(true);
}

void Overlay::HideBanner() {
    // Hiding before anything was shown does nothing, and does not build the tree.
    if (banner_) banner_->SetActive(false);
}

bool Overlay::BannerShown() const {
    return banner_ && banner_->ActiveSelf();
}

void Overlay::ShowFullScreen(Kind kind, const std::string& unitId, std::function<void()> onClose) {
    Ensure();
    kind_->SetText(KindTitle(kind));
    unit_->SetText(unitId);
    // No real count is -1, so the next UpdateFullScreen writes both labels even if its numbers
    // equal the last ones of the previous showing. Without this the labels could keep old text.
    // The remembered status needs no reset, as the differing seconds are enough.
    shownSeconds_ = -1;
    shownStatusSeconds_ = -1;
    // The button is reused, so an earlier listener left on it would run along with the new one.
    close_->onClick.RemoveAllListeners();
    close_->onClick.AddListener(std::move(onClose));
    fullScreen_->SetActive(true);
}

void Overlay::UpdateFullScreen(int secondsLeft, float progress, Status status, int statusSeconds) {
    if (!fullScreen_) return;
    // Called each tick, but the text changes about once a second: while the count stays at 5, no
    // string is built and just the bar moves.
    if (secondsLeft != shownSeconds_) {
        shownSeconds_ = secondsLeft;
        countdown_->SetText(std::to_string(secondsLeft));
    }
    if (status != shownStatus_ || statusSeconds != shownStatusSeconds_) {
        shownStatus_ = status;
        shownStatusSeconds_ = statusSeconds;
        // Made inside the check, so that ticks that change nothing do not pay for the string.
        const std::string n = std::to_string(statusSeconds);
        switch (status) {
            case Status::EndsIn:
                status_->SetText("Ends in " + n + " s");
                break;
            case Status::RewardIn:
                status_->SetText("Reward in " + n + " s\nClosing sooner earns nothing");
                break;
            case Status::RewardEarned:
                status_->SetText("Reward earned");
                break;
            case Status::Finished:
                status_->SetText("Finished: close to go on");
                break;
        }
    }
    progress_->SetFillAmount(progress);
}

void Overlay::HideFullScreen() {
    if (!fullScreen_) return;
    // A press on the button gets here from within the listener being removed, by way of
    // Presenter::Close.
    close_->onClick.RemoveAllListeners();
    fullScreen_->SetActive(false);
}

bool Overlay::FullScreenShown() const {
    return fullScreen_ && fullScreen_->ActiveSelf();
}

}  // namespace Engine::Ads
