#pragma once
// Advertisements kept ready, made with the service, so that a running game makes and drops
// them without touching the heap. An advertisement whose last owner lets go comes back
// emptied (handlers and completion dropped, as its destruction would) and is handed out
// later as a new one, under a new control block: weak pointers to the old one have expired
// and stay so. Control blocks come from storage kept here too. Past what was kept ready the
// heap serves, and what comes back beyond it is destroyed. Main thread only.

#include <array>
#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "ads/AdAccess.h"
#include "engine/ads/Ad.h"

namespace Engine::Ads {

class AdPool {
  public:
    static constexpr size_t kPerKind = 4;

    AdPool();

    template <class T>
    std::shared_ptr<T> Make(std::string_view unitId) {
        std::unique_ptr<Ad> spare = store_->Take(AdAccess::KindOf<T>());
        std::unique_ptr<T> ad(spare ? static_cast<T*>(spare.release())
                                    : AdAccess::Blank<T>().release());
        AdAccess::Renew(*ad, unitId);
        std::shared_ptr<T> owner(ad.release(), Return{store_}, Blocks<T>{store_});
        AdAccess::SetSelf(*owner, owner);
        return owner;
    }

    // Advertisements ready of `kind` (tests).
    size_t Ready(Kind kind) const;

  private:
    struct alignas(std::max_align_t) Block {
        std::byte bytes[128];
    };
    struct Store {
        std::array<std::vector<std::unique_ptr<Ad>>, kKindCount> spare;
        std::vector<Block> blocks;
        std::vector<Block*> free;

        std::unique_ptr<Ad> Take(Kind kind);
        void Give(Ad* ad) noexcept;
        void* TakeBlock(size_t bytes, size_t align) noexcept;
        bool GiveBlock(void* block) noexcept;
    };
    // The last owner's letting go.
    struct Return {
        std::shared_ptr<Store> store;
        void operator()(Ad* ad) const noexcept { store->Give(ad); }
    };
    template <class U>
    struct Blocks {
        using value_type = U;
        std::shared_ptr<Store> store;
        explicit Blocks(std::shared_ptr<Store> s) : store(std::move(s)) {}
        template <class V>
        Blocks(const Blocks<V>& other) : store(other.store) {}
        U* allocate(size_t n) {
            if (void* block = store->TakeBlock(n * sizeof(U), alignof(U)))
                return static_cast<U*>(block);
            return std::allocator<U>().allocate(n);
        }
        void deallocate(U* p, size_t n) noexcept {
            if (!store->GiveBlock(p)) std::allocator<U>().deallocate(p, n);
        }
        template <class V>
        bool operator==(const Blocks<V>& other) const {
            return store == other.store;
        }
    };

    std::shared_ptr<Store> store_;
};

}  // namespace Engine::Ads
