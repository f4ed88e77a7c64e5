// The control object as an embedded control: the OLE interfaces a container drives it through
// (IOleObject, IOleInPlaceObject, IOleInPlaceActiveObject, IOleControl, IViewObject2) and the
// property-changed notices the container hears through IPropertyNotifySink.
//
// The control lives in a window of its own, a child of the in-place site's window, made when the
// container activates it in place and gone when it deactivates it or closes the object. On the
// first activation the site's top-level window becomes the control's host form (unless one was
// given already) and the control is shown; every later SetObjectRects that changes the width
// runs the control's Resize. Ambient properties are read from the client site's IDispatch: the
// container's font becomes a new control's font, and outside user mode (at design time) the
// window takes no input.
//
// Keys: the container's accelerator path (TranslateAccelerator) hands the surface the keys of
// the form wherever the keyboard is, as the control's own window does with its own; Alt and F10
// are the control's mnemonics (GetControlInfo, OnMnemonic), and the frame or document window
// losing activation ends keyboard access.
#pragma once

#include <ocidl.h>
#include <olectl.h>

#include <memory>
#include <string_view>
#include <vector>

#include "host/Dispatch.h"
#include "host/Object.h"
#include "host/Surface.h"

namespace corvane::views::win {
class SurfaceWindow;
}

namespace corvane::com {

class ControlObject;
class WindowForm;

// The connection point of IPropertyNotifySink: OnChanged with the dispatch id of a persisted
// property that changed.
class PropertyNotifyPoint final : public IConnectionPoint {
public:
    explicit PropertyNotifyPoint(IConnectionPointContainer& container) : container_(container) {}
    PropertyNotifyPoint(const PropertyNotifyPoint&) = delete;
    PropertyNotifyPoint& operator=(const PropertyNotifyPoint&) = delete;
    ~PropertyNotifyPoint() { disconnectAll(); }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return container_.AddRef(); }
    ULONG STDMETHODCALLTYPE Release() override { return container_.Release(); }
    HRESULT STDMETHODCALLTYPE GetConnectionInterface(IID* iid) override;
    HRESULT STDMETHODCALLTYPE GetConnectionPointContainer(IConnectionPointContainer** out) override;
    HRESULT STDMETHODCALLTYPE Advise(IUnknown* sink, DWORD* cookie) override;
    HRESULT STDMETHODCALLTYPE Unadvise(DWORD cookie) override;
    HRESULT STDMETHODCALLTYPE EnumConnections(IEnumConnections** out) override;

    // Tells every sink advised now; one unadvised meanwhile is not called.
    void changed(DISPID id);
    void disconnectAll();

private:
    struct Sink {
        DWORD cookie;
        IPropertyNotifySink* sink;
    };
    IConnectionPointContainer& container_;
    std::vector<Sink> sinks_;
    DWORD nextCookie_ = 1;
};

class OleControl final : public IOleObject,
                         public IOleInPlaceObject,
                         public IOleInPlaceActiveObject,
                         public IOleControl,
                         public IViewObject2 {
public:
    OleControl(ControlObject& owner, host::Surface& surface);
    OleControl(const OleControl&) = delete;
    OleControl& operator=(const OleControl&) = delete;
    ~OleControl();

    // The interface pointer for riid when it is one of these, else null; no reference added.
    void* interfaceFor(REFIID riid);
    PropertyNotifyPoint& notifyPoint() { return notify_; }

    // A persisted property changed: the container's sinks hear of it by dispatch id.
    void propertyChanged(std::string_view key);
    // While the container has frozen events, the control's events are dropped.
    bool eventsFrozen() const { return freezeCount_ > 0; }
    // A new control took its defaults: it takes the container's font.
    void initialisedNew();
    // The window and the sinks go before the control does.
    void shutDown();
    HWND window() const;

    // IUnknown, the owner's.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // IOleObject
    HRESULT STDMETHODCALLTYPE SetClientSite(IOleClientSite* site) override;
    HRESULT STDMETHODCALLTYPE GetClientSite(IOleClientSite** out) override;
    HRESULT STDMETHODCALLTYPE SetHostNames(LPCOLESTR app, LPCOLESTR object) override;
    HRESULT STDMETHODCALLTYPE Close(DWORD saveOption) override;
    HRESULT STDMETHODCALLTYPE SetMoniker(DWORD which, IMoniker* moniker) override;
    HRESULT STDMETHODCALLTYPE GetMoniker(DWORD assign, DWORD which, IMoniker** out) override;
    HRESULT STDMETHODCALLTYPE InitFromData(IDataObject* data, BOOL creation,
                                           DWORD reserved) override;
    HRESULT STDMETHODCALLTYPE GetClipboardData(DWORD reserved, IDataObject** out) override;
    HRESULT STDMETHODCALLTYPE DoVerb(LONG verb, LPMSG msg, IOleClientSite* site, LONG index,
                                     HWND parent, LPCRECT rect) override;
    HRESULT STDMETHODCALLTYPE EnumVerbs(IEnumOLEVERB** out) override;
    HRESULT STDMETHODCALLTYPE Update() override;
    HRESULT STDMETHODCALLTYPE IsUpToDate() override;
    HRESULT STDMETHODCALLTYPE GetUserClassID(CLSID* out) override;
    HRESULT STDMETHODCALLTYPE GetUserType(DWORD form, LPOLESTR* out) override;
    HRESULT STDMETHODCALLTYPE SetExtent(DWORD aspect, SIZEL* size) override;
    HRESULT STDMETHODCALLTYPE GetExtent(DWORD aspect, SIZEL* size) override;
    HRESULT STDMETHODCALLTYPE Advise(IAdviseSink* sink, DWORD* cookie) override;
    HRESULT STDMETHODCALLTYPE Unadvise(DWORD cookie) override;
    HRESULT STDMETHODCALLTYPE EnumAdvise(IEnumSTATDATA** out) override;
    HRESULT STDMETHODCALLTYPE GetMiscStatus(DWORD aspect, DWORD* status) override;
    HRESULT STDMETHODCALLTYPE SetColorScheme(LOGPALETTE* palette) override;

    // IOleWindow, IOleInPlaceObject and IOleInPlaceActiveObject
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* out) override;
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL enter) override;
    HRESULT STDMETHODCALLTYPE InPlaceDeactivate() override;
    HRESULT STDMETHODCALLTYPE UIDeactivate() override;
    HRESULT STDMETHODCALLTYPE SetObjectRects(LPCRECT position, LPCRECT clip) override;
    HRESULT STDMETHODCALLTYPE ReactivateAndUndo() override;
    HRESULT STDMETHODCALLTYPE TranslateAccelerator(LPMSG msg) override;
    HRESULT STDMETHODCALLTYPE OnFrameWindowActivate(BOOL activate) override;
    HRESULT STDMETHODCALLTYPE OnDocWindowActivate(BOOL activate) override;
    HRESULT STDMETHODCALLTYPE ResizeBorder(LPCRECT border, IOleInPlaceUIWindow* window,
                                           BOOL frameWindow) override;
    HRESULT STDMETHODCALLTYPE EnableModeless(BOOL enable) override;

    // IOleControl
    HRESULT STDMETHODCALLTYPE GetControlInfo(CONTROLINFO* info) override;
    HRESULT STDMETHODCALLTYPE OnMnemonic(MSG* msg) override;
    HRESULT STDMETHODCALLTYPE OnAmbientPropertyChange(DISPID id) override;
    HRESULT STDMETHODCALLTYPE FreezeEvents(BOOL freeze) override;

    // IViewObject and IViewObject2
    HRESULT STDMETHODCALLTYPE Draw(DWORD aspect, LONG index, void* aspectInfo,
                                   DVTARGETDEVICE* device, HDC targetDC, HDC dc, LPCRECTL bounds,
                                   LPCRECTL windowBounds, BOOL(STDMETHODCALLTYPE* cont)(ULONG_PTR),
                                   ULONG_PTR contArg) override;
    HRESULT STDMETHODCALLTYPE GetColorSet(DWORD aspect, LONG index, void* aspectInfo,
                                          DVTARGETDEVICE* device, HDC targetDC,
                                          LOGPALETTE** colours) override;
    HRESULT STDMETHODCALLTYPE Freeze(DWORD aspect, LONG index, void* aspectInfo,
                                     DWORD* cookie) override;
    HRESULT STDMETHODCALLTYPE Unfreeze(DWORD cookie) override;
    HRESULT STDMETHODCALLTYPE SetAdvise(DWORD aspects, DWORD flags, IAdviseSink* sink) override;
    HRESULT STDMETHODCALLTYPE GetAdvise(DWORD* aspects, DWORD* flags, IAdviseSink** sink) override;
    HRESULT STDMETHODCALLTYPE GetExtent(DWORD aspect, LONG index, DVTARGETDEVICE* device,
                                        LPSIZEL size) override;

private:
    HRESULT activate(bool uiActivate, IOleClientSite* site, HWND parent, LPCRECT rect);
    void readAmbients();
    bool ambient(DISPID id, VARIANT& out);
    void resizeControl();
    void sendViewChange();

    ControlObject& owner_;
    host::Surface& surface_;
    PropertyNotifyPoint notify_;
    IOleClientSite* site_ = nullptr;
    IOleInPlaceSite* inPlaceSite_ = nullptr;
    IOleAdviseHolder* adviseHolder_ = nullptr;
    IAdviseSink* viewSink_ = nullptr;
    DWORD viewAspects_ = 0;
    DWORD viewFlags_ = 0;
    std::unique_ptr<views::win::SurfaceWindow> window_;
    std::shared_ptr<WindowForm> form_;
    SIZEL extent_{0, 0};  // HIMETRIC
    RECT position_{0, 0, 0, 0};
    bool shown_ = false;
    bool uiActive_ = false;
    bool userMode_ = true;
    long freezeCount_ = 0;
    // The mnemonics GetControlInfo hands out, made on the first request.
    HACCEL mnemonics_ = nullptr;
};

}  // namespace corvane::com
