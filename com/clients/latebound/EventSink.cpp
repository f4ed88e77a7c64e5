// A receiver of a control's events.
#include "EventSink.h"

#include "Value.h"

namespace corvane::latebound {

// Records the events a control fires by posing as its event interface. A caller creates the sink,
// passes the control to advise, and each event then arrives through Invoke and is appended to
// received_. While connected, the sink holds the connection point and the connection point holds
// the sink, so unadvise must run before the last outside reference is dropped, or neither is
// freed.
ComRef<EventSink> EventSink::create(const IID& eventInterface) {
    return ComRef<EventSink>::adopt(new EventSink(eventInterface));
}

bool EventSink::advise(IUnknown* control) {
    auto container = ComRef<IUnknown>::share(control).query<IConnectionPointContainer>(
        IID_IConnectionPointContainer);
    if (!container) return false;
    if (FAILED(container->FindConnectionPoint(iid_, point_.out()))) return false;
    return SUCCEEDED(point_->Advise(static_cast<IDispatch*>(this), &cookie_));
}

void EventSink::unadvise() {
    // A zero cookie means no connection was made, so a second call does nothing.
    if (point_ && cookie_) point_->Unadvise(cookie_);
    cookie_ = 0;
    point_ = {};
}

HRESULT EventSink::QueryInterface(REFIID riid, void** out) {
    if (!out) return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) ||
        IsEqualIID(riid, iid_)) {
        *out = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

ULONG EventSink::AddRef() {
    return ++refs_;
}

ULONG EventSink::Release() {
    ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
}

HRESULT EventSink::GetTypeInfoCount(UINT* count) {
    if (count) *count = 0;
    return S_OK;
}

HRESULT EventSink::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
    if (info) *info = nullptr;
    return DISP_E_BADINDEX;
}

HRESULT EventSink::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) {
    return DISP_E_UNKNOWNNAME;
}

HRESULT EventSink::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*,
                          UINT*) {
    ReceivedEvent event{id, {}, true};
    UINT count = params ? params->cArgs : 0;
    // Automation passes arguments last to first, so walking down restores reading order: with
    // three arguments, rgvarg[2] is the leftmost and is stored first.
    for (UINT i = count; i > 0; --i) {
        const VARIANT& arg = params->rgvarg[i - 1];
        if (V_VT(&arg) != VT_BSTR) event.allStringsByValue = false;
        event.args.push_back(Value(arg).str());
    }
    received_.push_back(std::move(event));
    return S_OK;
}

}  // namespace corvane::latebound
