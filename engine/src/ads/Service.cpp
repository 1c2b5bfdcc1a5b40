/*
 * Passes the calls of the public advertisement interface on to the one AdsSystem behind it,
 * keeping no state here, so that callers can work through this class alone and need not include
 * the system's own header.
 */
#include "engine/ads/Service.h"

#include "ads/AdsSystem.h"

namespace Engine::Ads {

void Service::Configure(const Settings& settings) {
    AdsSystem::Get().Configure(settings);
}
const Settings& Service::CurrentSettings() {
    return AdsSystem::Get().CurrentSettings();
}
void Service::Initialize(std::function<void()> onComplete) {
    AdsSystem::Get().Initialize(std::move(onComplete));
}
bool Service::IsInitialized() {
    return AdsSystem::Get().Initialized();
}
Event<AppState>& Service::AppStateChanged() {
    return AdsSystem::Get().AppStateChanged();
}
void Service::SetCloseAtEnd(bool close) {
    AdsSystem::Get().SetCloseAtEnd(close);
}
bool Service::IsShowingFullScreen() {
    return AdsSystem::Get().ShowingFullScreen();
}

}  // namespace Engine::Ads
