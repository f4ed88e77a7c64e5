// COM on the calling thread for the platform services that need it (the imaging component, OLE
// pictures), and an owning pointer to a COM interface.
#pragma once

#include <objbase.h>

#include <string>

namespace corvane::host::win {

// Joins the thread to COM for its lifetime when it is not joined yet; a thread already in an
// apartment of either kind is left as it is.
class ComScope {
public:
    ComScope() : hr_(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;
    ~ComScope() {
        if (SUCCEEDED(hr_)) ::CoUninitialize();
    }

private:
    HRESULT hr_;
};

// Releases the interface it holds.
template <typename T>
class ComPtr {
public:
    ComPtr() = default;
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    ~ComPtr() {
        if (p_) p_->Release();
    }
    T* operator->() const { return p_; }
    T* get() const { return p_; }
    T** out() { return &p_; }
    void** outVoid() { return reinterpret_cast<void**>(&p_); }

private:
    T* p_ = nullptr;
};

// "0x80004005" for a failure code, for the descriptions of errors.
inline std::string hresultText(HRESULT hr) {
    static const char digits[] = "0123456789ABCDEF";
    std::string text = "0x";
    for (int shift = 28; shift >= 0; shift -= 4) text += digits[(unsigned long)(hr) >> shift & 15];
    return text;
}

}  // namespace corvane::host::win
