// Connection points and their enumerators.
#include "com/shell/ConnectionPoints.h"

#include <oleauto.h>
#include <olectl.h>

#include <memory>
#include <new>

#include "com/shell/ComErrors.h"
#include "com/shell/ControlFactory.h"

namespace corvane::com {

namespace {

// What an enumerator hands out keeps a reference of its own.
void retain(IConnectionPoint* p) {
    p->AddRef();
}
void drop(IConnectionPoint* p) {
    p->Release();
}
// CONNECTDATA is a plain struct, so the reference is taken on the sink inside it. These overloads
// let the templates below treat both item kinds alike.
void retain(CONNECTDATA& c) {
    c.pUnk->AddRef();
}
void drop(CONNECTDATA& c) {
    c.pUnk->Release();
}

// A snapshot of items, shared by an enumerator and its clones.
template <class Item>
class Items {
public:
    // The pointers arrive borrowed. One reference is added for each, and the destructor gives it
    // back once the last enumerator sharing the snapshot is gone.
    explicit Items(std::vector<Item> items) : items_(std::move(items)) {
        for (Item& item : items_) retain(item);
    }
    // A copy would release references it never took.
    Items(const Items&) = delete;
    Items& operator=(const Items&) = delete;
    ~Items() {
        for (Item& item : items_) drop(item);
    }
    const std::vector<Item>& items() const { return items_; }

private:
    std::vector<Item> items_;
};

// One implementation serves both enumerator interfaces: Enum is the COM interface, Item what Next
// hands out. The snapshot does not change after construction; position_ is the only state that
// moves, and it never passes the snapshot's size.
template <class Enum, class Item>
class Enumerator final : public Enum {
public:
    Enumerator(std::shared_ptr<Items<Item>> items, size_t position)
        : items_(std::move(items)), position_(position) {
        // A live enumerator keeps the library loaded, since its code must stay in memory until the
        // final Release.
        addModuleRef();
    }
    Enumerator(const Enumerator&) = delete;
    Enumerator& operator=(const Enumerator&) = delete;
    ~Enumerator() { releaseModuleRef(); }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        if (!out) return E_POINTER;
        if (riid == IID_IUnknown || riid == __uuidof(Enum)) {
            *out = static_cast<Enum*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(::InterlockedIncrement(&refs_)); }
    ULONG STDMETHODCALLTYPE Release() override {
        // The count is kept in a local because refs_ is gone after the delete.
        const LONG left = ::InterlockedDecrement(&refs_);
        if (left == 0) delete this;
        return ULONG(left);
    }

    HRESULT STDMETHODCALLTYPE Next(ULONG count, Item* out, ULONG* fetched) override {
        // The caller may leave out fetched only when asking for at most one item, where the return
        // code already tells whether it came.
        if (!out || (count > 1 && !fetched)) return E_POINTER;
        const std::vector<Item>& items = items_->items();
        ULONG n = 0;
        // With 3 items and position 2, Next(2) hands out one item, sets fetched to 1 and returns
        // S_FALSE.
        while (n < count && position_ < items.size()) {
            out[n] = items[position_++];
            // The caller owns this reference, separate from the snapshot's, so the item may
            // outlive the enumerator.
            retain(out[n]);
            ++n;
        }
        if (fetched) *fetched = n;
        return n == count ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Skip(ULONG count) override {
        const size_t size = items_->items().size();
        // Comparing what remains avoids an overflow of position_ + count. With 5 items at position
        // 3, Skip(2) ends at 5 with S_OK; Skip(3) also ends at 5, but with S_FALSE.
        const bool all = size - position_ >= count;
        position_ = all ? position_ + count : size;
        return all ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Reset() override {
        position_ = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Clone(Enum** out) override {
        // The clone shares the snapshot and starts at the current position; from then on the two
        // advance independently.
        if (!out) return E_POINTER;
        *out = new (std::nothrow) Enumerator(items_, position_);
        return *out ? S_OK : E_OUTOFMEMORY;
    }

private:
    // Born with the reference that the creator hands to its caller.
    LONG refs_ = 1;
    std::shared_ptr<Items<Item>> items_;
    size_t position_;
};

template <class Enum, class Item>
HRESULT enumerate(std::vector<Item> items, Enum** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    try {
        // Once built, the snapshot owns its references, so if allocating the enumerator throws,
        // the shared pointer's cleanup releases them.
        auto shared = std::make_shared<Items<Item>>(std::move(items));
        *out = new Enumerator<Enum, Item>(std::move(shared), 0);
        return S_OK;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

}  // namespace

HRESULT enumerateConnectionPoints(const std::vector<IConnectionPoint*>& points,
                                  IEnumConnectionPoints** out) {
    return enumerate(points, out);
}

HRESULT enumerateConnections(std::vector<CONNECTDATA> connections, IEnumConnections** out) {
    return enumerate(std::move(connections), out);
}

ConnectionPoint::ConnectionPoint(IConnectionPointContainer& container, REFIID eventInterface)
    : container_(container), iid_(eventInterface) {}

ConnectionPoint::~ConnectionPoint() {
    // Sinks that were never unadvised are released here.
    disconnectAll();
}

HRESULT ConnectionPoint::QueryInterface(REFIID riid, void** out) {
    if (!out) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IConnectionPoint) {
        *out = static_cast<IConnectionPoint*>(this);
        AddRef();
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

ULONG ConnectionPoint::AddRef() {
    // Counting on the container keeps the whole control alive while a client holds only this
    // point. The point takes no reference of its own on the container, which would be a cycle.
    return container_.AddRef();
}

ULONG ConnectionPoint::Release() {
    return container_.Release();
}

HRESULT ConnectionPoint::GetConnectionInterface(IID* iid) {
    if (!iid) return E_POINTER;
    *iid = iid_;
    return S_OK;
}

HRESULT ConnectionPoint::GetConnectionPointContainer(IConnectionPointContainer** out) {
    if (!out) return E_POINTER;
    container_.AddRef();
    *out = &container_;
    return S_OK;
}

HRESULT ConnectionPoint::Advise(IUnknown* sink, DWORD* cookie) {
    if (!cookie) return E_POINTER;
    *cookie = 0;
    if (!sink) return E_POINTER;
    IDispatch* dispatch = nullptr;
    // Whichever interface answers is stored as an IDispatch pointer and called through Invoke, so
    // the event interface must itself be a dispatch interface.
    if (FAILED(sink->QueryInterface(iid_, reinterpret_cast<void**>(&dispatch))) &&
        FAILED(sink->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch)))) {
        return CONNECT_E_CANNOTCONNECT;
    }
    try {
        // The reference from QueryInterface moves into the list, to be released by Unadvise or
        // disconnectAll. The cookie advances only after the insertion succeeds; until then the
        // caller's cookie stays 0, while real ones start at 1.
        sinks_.push_back({nextCookie_, dispatch});
    } catch (const std::bad_alloc&) {
        dispatch->Release();
        return E_OUTOFMEMORY;
    }
    *cookie = nextCookie_++;
    return S_OK;
}

HRESULT ConnectionPoint::Unadvise(DWORD cookie) {
    for (auto it = sinks_.begin(); it != sinks_.end(); ++it) {
        if (it->cookie != cookie) continue;
        // The pointer is copied out because erase destroys the entry. Release comes last since it
        // may run the sink's own code, which can call back in here and must find the list already
        // updated.
        IDispatch* sink = it->sink;
        sinks_.erase(it);
        sink->Release();
        return S_OK;
    }
    return CONNECT_E_NOCONNECTION;
}

HRESULT ConnectionPoint::EnumConnections(IEnumConnections** out) {
    std::vector<CONNECTDATA> connections;
    try {
        // These pointers are borrowed from sinks_; the enumerator's snapshot adds its own
        // references before this call returns.
        for (const Sink& s : sinks_) connections.push_back({s.sink, s.cookie});
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    return enumerate(std::move(connections), out);
}

void ConnectionPoint::fire(DISPID dispid, const std::vector<std::string>& args) {
    // The sinks of the moment, each kept alive through its call: a handler may unadvise itself
    // or another sink, and one unadvised before its turn is not called.
    std::vector<Sink> sinks = sinks_;
    for (const Sink& s : sinks) s.sink->AddRef();
    std::vector<VARIANT> values(args.size());
    for (const auto& [cookie, sink] : sinks) {
        // The live list is asked, not the copy. Matching by cookie also tells apart two
        // connections made by the same sink.
        if (!advised(cookie)) {
            sink->Release();
            continue;
        }
        // Fresh values for each sink, so that none sees what another did to them.
        for (size_t i = 0; i < args.size(); ++i) {
            // Arguments go in last first: of two, args[0] lands in values[1] and args[1] in
            // values[0].
            VARIANT& v = values[args.size() - 1 - i];
            ::VariantInit(&v);
            v.vt = VT_BSTR;
            v.bstrVal = toBstr(args[i]);
        }
        DISPPARAMS params{values.data(), nullptr, UINT(values.size()), 0};
        VARIANT result;
        ::VariantInit(&result);
        // Zeroed so that the string frees below are harmless when the sink reports no exception.
        EXCEPINFO exception{};
        UINT argError = 0;
        // The returned HRESULT is ignored, so a failing sink does not stop the loop.
        sink->Invoke(dispid, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, &result,
                     &exception, &argError);
        ::VariantClear(&result);
        ::SysFreeString(exception.bstrSource);
        ::SysFreeString(exception.bstrDescription);
        ::SysFreeString(exception.bstrHelpFile);
        // Frees this sink's argument strings before the next round overwrites the slots.
        for (VARIANT& v : values) ::VariantClear(&v);
        // Balances the AddRef made before the loop, as the skipping branch above does.
        sink->Release();
    }
}

bool ConnectionPoint::advised(DWORD cookie) const {
    for (const Sink& s : sinks_) {
        if (s.cookie == cookie) return true;
    }
    return false;
}

void ConnectionPoint::disconnectAll() {
    std::vector<Sink> sinks;
    // Emptying the member first means that code run by a Release finds no connections left, and a
    // fire still in progress skips its remaining sinks because advised no longer finds their
    // cookies.
    sinks.swap(sinks_);
    for (const Sink& s : sinks) s.sink->Release();
}

}  // namespace corvane::com
