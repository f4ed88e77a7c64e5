// A counted reference to a COM interface that copies and moves like a value, for the client's
// fixtures, which hand the same objects around.
#pragma once

#include <objbase.h>

#include <utility>

namespace corvane::latebound {

template <typename T>
class ComRef {
public:
    ComRef() = default;
    // Takes over a reference the caller already holds.
    static ComRef adopt(T* p) {
        ComRef r;
        r.p_ = p;
        return r;
    }
    // Adds a reference of its own.
    static ComRef share(T* p) {
        if (p) p->AddRef();
        return adopt(p);
    }
    ComRef(const ComRef& other) : p_(other.p_) {
        if (p_) p_->AddRef();
    }
    ComRef(ComRef&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
    ComRef& operator=(ComRef other) noexcept {
        std::swap(p_, other.p_);
        return *this;
    }
    ~ComRef() {
        if (p_) p_->Release();
    }

    // The interface iid of the object, or null.
    template <typename U>
    ComRef<U> query(REFIID iid) const {
        U* out = nullptr;
        if (p_) p_->QueryInterface(iid, reinterpret_cast<void**>(&out));
        return ComRef<U>::adopt(out);
    }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }
    // For a call that hands out a new reference; what was held is released first.
    T** out() {
        *this = ComRef();
        return &p_;
    }
    void** outVoid() { return reinterpret_cast<void**>(out()); }

private:
    T* p_ = nullptr;
};

}  // namespace corvane::latebound
