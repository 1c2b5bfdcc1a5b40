#pragma once
// Base of every scene object and component, and the generational weak reference
// through which anything that may outlive a scene object refers to it.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace Engine {

// Slot index + generation; zero means none.
struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;
    constexpr bool operator==(const ObjectId&) const = default;
    constexpr explicit operator bool() const { return generation != 0; }
};

class Object {
  public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    ObjectId Id() const { return id_; }
    // True once Destroy has been asked for; the object still answers until the end of the frame.
    bool IsDestroying() const { return destroying_; }

    // Looks up a live object; null when the id is stale. Inline: every weak reference
    // read goes through it.
    static Object* Find(ObjectId id) {
        if (id.index >= slotCount_) return nullptr;
        const Slot& s = slots_[id.index];
        return s.generation == id.generation ? s.object : nullptr;
    }
    // Number of live objects (for leak checks in tests).
    static size_t LiveCount();

  protected:
    Object();

  private:
    friend class Runtime;
    friend class GameObject;
    friend struct ObjectRegistry;
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;  // never 0, so the id 0 reads as none
    };
    // The registry's slots, as its storage last moved.
    static inline const Slot* slots_ = nullptr;
    static inline uint32_t slotCount_ = 0;
    ObjectId id_;
    bool destroying_ = false;
};

// Using a reference that is unset or whose object was destroyed, through -> or *: an error
// the frame loop logs, as a missing scene reference is, instead of a null dereference.
class MissingReferenceError : public std::runtime_error {
  public:
    MissingReferenceError()
        : std::runtime_error(
              "a reference to an object was used after the object was destroyed, or never set") {}
};

// A weak reference: reads as null once the object is destroyed (Get, bool); -> and * throw
// MissingReferenceError then.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : id_(object ? static_cast<const Object*>(object)->Id() : ObjectId{}) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : id_(other.Id()) {}

    T* Get() const {
        Object* o = Object::Find(id_);
        return o ? static_cast<T*>(o) : nullptr;
    }
    T* operator->() const { return &**this; }
    T& operator*() const {
        if (T* p = Get()) return *p;
        throw MissingReferenceError();
    }
    explicit operator bool() const { return Get() != nullptr; }
    ObjectId Id() const { return id_; }
    bool operator==(const Ref& o) const { return id_ == o.id_; }
    void Reset() { id_ = {}; }

  private:
    ObjectId id_;
};

}  // namespace Engine
