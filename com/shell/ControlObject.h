// The COM object of one control, either class through the same code: IDispatch over the
// control's dispatch table, its class and type information, its events through a connection
// point, its persisted properties through IPersistStreamInit and IPersistPropertyBag, and the
// embedding interfaces of an ActiveX control (com/shell/OleControl.h). The object owns the
// control and is the control's site.
#pragma once

#include <ocidl.h>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "com/shell/ConnectionPoints.h"
#include "com/shell/OleControl.h"
#include "com/shell/Persistence.h"
#include "host/ContainedControl.h"
#include "host/ControlSite.h"
#include "host/Dispatch.h"
#include "host/Object.h"

namespace corvane::com {

// The dispatch table of a control class.
const host::InterfaceInfo& interfaceOf(ControlClass which);

class ControlObject final : public IDispatch,
                            public IProvideClassInfo2,
                            public ISupportErrorInfo,
                            public IConnectionPointContainer,
                            public IPersistStreamInit,
                            public IPersistPropertyBag {
public:
    // A new control of that class, initialised, with one reference for the caller.
    static ControlObject* create(ControlClass which);

    ControlObject(const ControlObject&) = delete;
    ControlObject& operator=(const ControlObject&) = delete;

    // The form that holds the control, as the container's site gives it (its width, position
    // and window state are read late-bound); nothing until the site sets one.
    void setHostForm(host::ObjectRef form) { hostForm_ = std::move(form); }

    // IUnknown. The control's own dispatch interface id is not answered: the object has no
    // vtable of the dual interface's own methods, so clients reach the members through IDispatch.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    // The last release runs the control's Terminate, then destroys it.
    ULONG STDMETHODCALLTYPE Release() override;

    // IDispatch
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID lcid, ITypeInfo** out) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid,
                                            DISPID* ids) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags,
                                     DISPPARAMS* params, VARIANT* result, EXCEPINFO* excepInfo,
                                     UINT* argError) override;

    // IProvideClassInfo2
    HRESULT STDMETHODCALLTYPE GetClassInfo(ITypeInfo** out) override;
    HRESULT STDMETHODCALLTYPE GetGUID(DWORD kind, GUID* out) override;

    // ISupportErrorInfo
    HRESULT STDMETHODCALLTYPE InterfaceSupportsErrorInfo(REFIID riid) override;

    // IConnectionPointContainer
    HRESULT STDMETHODCALLTYPE EnumConnectionPoints(IEnumConnectionPoints** out) override;
    HRESULT STDMETHODCALLTYPE FindConnectionPoint(REFIID riid, IConnectionPoint** out) override;

    // IPersist, IPersistStreamInit and IPersistPropertyBag. A control is initialised once: by
    // InitNew, by Load, or before anything else a client asks of it.
    HRESULT STDMETHODCALLTYPE GetClassID(CLSID* out) override;
    HRESULT STDMETHODCALLTYPE IsDirty() override;
    HRESULT STDMETHODCALLTYPE Load(IStream* stream) override;
    HRESULT STDMETHODCALLTYPE Save(IStream* stream, BOOL clearDirty) override;
    HRESULT STDMETHODCALLTYPE GetSizeMax(ULARGE_INTEGER* size) override;
    HRESULT STDMETHODCALLTYPE InitNew() override;
    HRESULT STDMETHODCALLTYPE Load(IPropertyBag* bag, IErrorLog* errorLog) override;
    HRESULT STDMETHODCALLTYPE Save(IPropertyBag* bag, BOOL clearDirty,
                                   BOOL saveAllProperties) override;

private:
    // The control's container: events go to the connection point, changes of persisted
    // properties make the object dirty.
    class Site final : public host::ControlSite {
    public:
        explicit Site(ControlObject& owner) : owner_(owner) {}
        void propertyChanged(std::string_view key) override;
        void raiseEvent(std::string_view name, const host::Args& args) override;
        host::ObjectRef hostForm() override;
        void yieldEvents() override;

    private:
        ControlObject& owner_;
    };

    friend class OleControl;

    explicit ControlObject(ControlClass which);
    ~ControlObject();

    // Runs InitProperties unless the control was initialised already.
    void ensureInitialised();
    // The persisted properties as the control writes them now.
    host::PropertyBag savedProperties();
    // Reports a failure of a persistence call to the client.
    HRESULT persistenceError(REFIID iid);

    HRESULT loadTypeInfo(REFGUID guid, ITypeInfo** out);

    LONG refs_ = 1;
    ControlClass which_;
    const host::InterfaceInfo& table_;
    IID interfaceId_;
    IID eventId_;
    CLSID classId_;
    Site site_;
    std::shared_ptr<host::Object> object_;
    host::ContainedControl* lifecycle_ = nullptr;
    host::Surface* surface_ = nullptr;
    ConnectionPoint events_;
    std::unique_ptr<OleControl> ole_;
    host::ObjectRef hostForm_;
    bool initialised_ = false;
    bool dirty_ = false;
    bool terminated_ = false;
};

}  // namespace corvane::com
