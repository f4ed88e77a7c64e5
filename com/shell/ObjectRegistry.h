// The platform objects made for host objects (pictures, fonts), each entry holding one reference
// to both sides, so that an object that comes back is known by its identity and a host object
// that crosses again gives the same platform object. An entry goes once nobody but the registry
// holds either side.
#pragma once

#include <oaidl.h>

#include <memory>
#include <mutex>
#include <vector>

namespace corvane::com {

template <class T>
class ObjectRegistry {
public:
    // The platform object made for host, with a reference for the caller; null when none.
    IDispatch* find(const T* host) {
        std::lock_guard lock(mutex_);
        for (const Entry& e : entries_) {
            if (e.host.get() == host) {
                e.dispatch->AddRef();
                return e.dispatch;
            }
        }
        return nullptr;
    }
    // The host object whose platform object has this identity; null when none.
    std::shared_ptr<T> find(IUnknown* identity) {
        std::lock_guard lock(mutex_);
        for (const Entry& e : entries_) {
            if (e.identity == identity) return e.host;
        }
        return nullptr;
    }
    void add(IDispatch* dispatch, IUnknown* identity, std::shared_ptr<T> host) {
        std::lock_guard lock(mutex_);
        std::erase_if(entries_, [](Entry& e) {
            e.dispatch->AddRef();
            const bool onlyOurs = e.dispatch->Release() == 1 && e.host.use_count() == 1;
            if (onlyOurs) e.dispatch->Release();
            return onlyOurs;
        });
        dispatch->AddRef();
        entries_.push_back({dispatch, identity, std::move(host)});
    }

    // The registry of one kind; it outlives every static that could release into it.
    static ObjectRegistry& instance() {
        static ObjectRegistry* r = new ObjectRegistry;
        return *r;
    }

private:
    struct Entry {
        IDispatch* dispatch;  // one reference
        IUnknown* identity;   // the object's IUnknown, compared only
        std::shared_ptr<T> host;
    };
    std::mutex mutex_;
    std::vector<Entry> entries_;
};

// The object's IUnknown, to compare identities (no reference is kept); null when it has none.
inline IUnknown* identityOf(IUnknown* unknown) {
    IUnknown* identity = nullptr;
    if (FAILED(unknown->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)))) {
        return nullptr;
    }
    identity->Release();  // only compared, never called
    return identity;
}

}  // namespace corvane::com
