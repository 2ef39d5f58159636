// Weak handles.
//
// Every object and component carries a life token. A Ref<T> remembers the token weakly, so it reads
// as absent the moment its target is destroyed, whether alone, with its parent or with its whole
// scene. App code holds every cross-frame reference (and every static `instance`) as a Ref;
// reaching through an absent Ref throws MissingReference, which the frame loop logs, instead of
// touching freed memory.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace engine {

class MissingReference : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Base of everything a Ref can point at.
class Lifetime {
  public:
    Lifetime() : token_(std::make_shared<char>(0)) {}
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;
    virtual ~Lifetime() = default;

    std::weak_ptr<const void> lifeToken() const { return token_; }
    bool alive() const { return token_ != nullptr; }

  protected:
    // Called at destruction time: every Ref to this reads absent from now on.
    void endLife() { token_.reset(); }

  private:
    std::shared_ptr<char> token_;
};

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}   // NOLINT
    Ref(T* p) { reset(p); }  // NOLINT: taking a weak handle is always safe
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : ptr_(o.getUnchecked()), life_(o.token()) {}  // NOLINT

    void reset(T* p = nullptr) {
        ptr_ = p;
        if (p && static_cast<const Lifetime*>(p)->alive()) {
            life_ = static_cast<const Lifetime*>(p)->lifeToken();
        } else {
            ptr_ = nullptr;
            life_.reset();
        }
    }

    // The target, or nullptr once it has been destroyed.
    T* get() const { return (ptr_ && !life_.expired()) ? ptr_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return &deref(); }
    T& operator*() const { return deref(); }

    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

    T* getUnchecked() const { return ptr_; }
    const std::weak_ptr<const void>& token() const { return life_; }

  private:
    T& deref() const {
        T* p = get();
        if (!p) throw MissingReference("a reference to a destroyed or unset object was used");
        return *p;
    }
    T* ptr_ = nullptr;
    std::weak_ptr<const void> life_;
};

}  // namespace engine
