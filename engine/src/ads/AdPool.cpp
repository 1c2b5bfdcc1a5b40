/*
 * Keeps spare advertisements and control blocks in one Store, filled up front. Make in the header
 * draws on both through Take and TakeBlock; Give takes the advertisement back from its last owner,
 * and GiveBlock the block once weak pointers are gone too. Deleter and allocator share the Store,
 * so an advertisement may outlive the AdPool.
 */
#include "ads/AdPool.h"

#include <functional>

#include "engine/ads/Banner.h"
#include "engine/ads/FullScreenAd.h"

namespace Engine::Ads {

namespace {
template <class T>
void Keep(std::vector<std::unique_ptr<Ad>>& spare) {
    // Give uses the capacity as its limit, so this also sets how many are kept.
    spare.reserve(AdPool::kPerKind);
    while (spare.size() < AdPool::kPerKind)
        spare.push_back(AdAccess::Blank<T>());
}
}  // namespace

AdPool::AdPool() : store_(std::make_shared<Store>()) {
    Store& s = *store_;
    Keep<Banner>(s.spare[size_t(Kind::Banner)]);
    Keep<Interstitial>(s.spare[size_t(Kind::Interstitial)]);
    Keep<Rewarded>(s.spare[size_t(Kind::Rewarded)]);
    Keep<RewardedInterstitial>(s.spare[size_t(Kind::RewardedInterstitial)]);
    Keep<AppOpen>(s.spare[size_t(Kind::AppOpen)]);
    // A control block outlives its advertisement while weak pointers remain: room for as
    // many again.
    s.blocks.resize(2 * kPerKind * kKindCount);
    // The list points into blocks, which must therefore not be resized later. With full room
    // reserved, GiveBlock never allocates.
    s.free.reserve(s.blocks.size());
    for (Block& block : s.blocks)
        s.free.push_back(&block);
}

size_t AdPool::Ready(Kind kind) const {
    return store_->spare[size_t(kind)].size();
}

std::unique_ptr<Ad> AdPool::Store::Take(Kind kind) {
    auto& list = spare[size_t(kind)];
    if (list.empty()) return nullptr;
    std::unique_ptr<Ad> ad = std::move(list.back());
    list.pop_back();
    return ad;
}

void AdPool::Store::Give(Ad* returned) noexcept {
    std::unique_ptr<Ad> ad(returned);
    AdAccess::Forget(*ad);
    auto& list = spare[size_t(ad->GetKind())];
    // One made past the kept ones is destroyed here.
    if (list.size() < list.capacity()) list.push_back(std::move(ad));
}

void* AdPool::Store::TakeBlock(size_t bytes, size_t align) noexcept {
    // Null sends the allocator to the heap.
    if (bytes > sizeof(Block) || align > alignof(Block) || free.empty()) return nullptr;
    void* block = free.back();
    free.pop_back();
    return block;
}

bool AdPool::Store::GiveBlock(void* p) noexcept {
    // std::less orders unrelated pointers, which plain < does not guarantee; heap blocks must be
    // told apart here.
    const std::less<const void*> before;
    if (blocks.empty() || before(p, blocks.data()) || !before(p, blocks.data() + blocks.size()))
        return false;
    free.push_back(static_cast<Block*>(p));
    return true;
}

}  // namespace Engine::Ads
