// The client's receiver of a control's events: an IDispatch that answers for the control's
// event interface and keeps every event it is given with its arguments.
#pragma once

#include <oaidl.h>
#include <ocidl.h>

#include <string>
#include <vector>

#include "ComRef.h"

namespace corvane::latebound {

struct ReceivedEvent {
    DISPID dispid;
    std::vector<std::wstring> args;  // left to right
    bool allStringsByValue;          // every argument came as VT_BSTR
};

class EventSink final : public IDispatch {
public:
    static ComRef<EventSink> create(const IID& eventInterface);

    const std::vector<ReceivedEvent>& received() const { return received_; }

    // Connects to the control's connection point for the event interface; false when the control
    // has none or refuses the sink.
    bool advise(IUnknown* control);
    void unadvise();

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params,
                                     VARIANT* result, EXCEPINFO* info, UINT* argError) override;

private:
    explicit EventSink(const IID& eventInterface) : iid_(eventInterface) {}
    ~EventSink() = default;

    IID iid_;
    std::vector<ReceivedEvent> received_;
    ComRef<IConnectionPoint> point_;
    DWORD cookie_ = 0;
    ULONG refs_ = 1;
};

}  // namespace corvane::latebound
