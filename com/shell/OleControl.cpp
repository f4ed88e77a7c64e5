// The control object as an embedded control.
//
// Sections: property notices; identity; IOleObject; in-place activation; IOleControl and the
// ambient properties; IViewObject2.
#include "com/shell/OleControl.h"

#include <windows.h>

#include <iterator>
#include <new>

#include "com/shell/ComErrors.h"
#include "com/shell/ConnectionPoints.h"
#include "com/shell/ControlObject.h"
#include "com/shell/Variants.h"
#include "com/shell/WindowForm.h"
#include "views/win/GdiRenderer.h"
#include "views/win/SurfaceWindow.h"
#include "views/win/WinKeys.h"

namespace corvane::com {

namespace {

// 1440 twips to the inch over 96 pixels to the inch.
constexpr int TwipsPerPixel = 15;

// 2540 HIMETRIC units to the inch, 96 pixels to the inch.
LONG himetricOf(LONG px) {
    // MulDiv rounds to the nearest unit and keeps a 64-bit intermediate product: 96 pixels give
    // 2540, and 100 pixels give 2646 (from 2645.8).
    return MulDiv(px, 2540, 96);
}

// Clears the pointer before it releases the object, because Release can run outside code that
// calls back into the control; such a call then finds null and not a dying object. A null pointer
// is left alone.
template <class T>
void releaseInto(T*& p) {
    if (p) {
        T* old = p;
        p = nullptr;
        old->Release();
    }
}

}  // namespace

// ---- Property notices ----------------------------------------------------------------------

HRESULT PropertyNotifyPoint::QueryInterface(REFIID riid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    // The connection point has an identity of its own: it does not answer for the control's
    // interfaces. A client gets back to the control through GetConnectionPointContainer.
    if (riid != IID_IUnknown && riid != IID_IConnectionPoint) return E_NOINTERFACE;
    *out = static_cast<IConnectionPoint*>(this);
    AddRef();
    return S_OK;
}

HRESULT PropertyNotifyPoint::GetConnectionInterface(IID* iid) {
    if (!iid) return E_POINTER;
    *iid = IID_IPropertyNotifySink;
    return S_OK;
}

HRESULT PropertyNotifyPoint::GetConnectionPointContainer(IConnectionPointContainer** out) {
    if (!out) return E_POINTER;
    // The reference belongs to the caller, as for any interface returned through an out parameter.
    container_.AddRef();
    *out = &container_;
    return S_OK;
}

HRESULT PropertyNotifyPoint::Advise(IUnknown* sink, DWORD* cookie) {
    if (!sink || !cookie) return E_POINTER;
    *cookie = 0;
    IPropertyNotifySink* notify = nullptr;
    // The reference that QueryInterface returns is the one the list keeps until Unadvise or
    // disconnectAll releases it.
    if (FAILED(sink->QueryInterface(IID_IPropertyNotifySink, reinterpret_cast<void**>(&notify))))
        return CONNECT_E_CANNOTCONNECT;
    try {
        sinks_.push_back({nextCookie_, notify});
    } catch (const std::bad_alloc&) {
        // The sink did not get into the list, so nothing else would release it. The cookie counter
        // has not moved either.
        notify->Release();
        return E_OUTOFMEMORY;
    }
    *cookie = nextCookie_++;
    return S_OK;
}

HRESULT PropertyNotifyPoint::Unadvise(DWORD cookie) {
    for (auto it = sinks_.begin(); it != sinks_.end(); ++it) {
        if (it->cookie != cookie) continue;
        IPropertyNotifySink* sink = it->sink;
        // The entry leaves the list before its sink is released: Release may re-enter and change
        // sinks_, which would make the iterator invalid.
        sinks_.erase(it);
        sink->Release();
        return S_OK;
    }
    return CONNECT_E_NOCONNECTION;
}

HRESULT PropertyNotifyPoint::EnumConnections(IEnumConnections** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    std::vector<CONNECTDATA> connections;
    try {
        for (const Sink& s : sinks_) connections.push_back({s.sink, s.cookie});
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    return enumerateConnections(std::move(connections), out);
}

// Works from a copy of the cookies taken at the start, so a sink that is added during the round is
// not told of this change, and one that is removed is skipped.
void PropertyNotifyPoint::changed(DISPID id) {
    // A sink may unadvise itself or another while it is told: each is looked up again.
    std::vector<DWORD> cookies;
    for (const Sink& s : sinks_) cookies.push_back(s.cookie);
    for (DWORD cookie : cookies) {
        for (const Sink& s : sinks_) {
            if (s.cookie != cookie) continue;
            IPropertyNotifySink* sink = s.sink;
            // Keeps the sink alive during its own callback, where it may unadvise and so lose the
            // list's reference.
            sink->AddRef();
            sink->OnChanged(id);
            sink->Release();
            // Must leave the inner loop here: OnChanged may have altered sinks_, and stepping the
            // loop's iterator after that would be undefined. The next cookie starts a fresh
            // search.
            break;
        }
    }
}

void PropertyNotifyPoint::disconnectAll() {
    std::vector<Sink> sinks;
    // The list is emptied before the first Release, so code that re-enters from a sink sees no
    // connections and cannot disturb the loop.
    sinks.swap(sinks_);
    for (const Sink& s : sinks) s.sink->Release();
}

// ---- Identity ------------------------------------------------------------------------------

OleControl::OleControl(ControlObject& owner, host::Surface& surface)
    : owner_(owner), surface_(surface), notify_(owner) {}

OleControl::~OleControl() {
    shutDown();
    // The table outlives shutDown, since GetControlInfo has given its handle to the container; it
    // is destroyed with the control.
    if (mnemonics_) ::DestroyAcceleratorTable(mnemonics_);
}

// Drops the window and each outside interface. It may run more than once, and the destructor runs
// it again: pointers already released are null and are skipped. Clearing shown_ makes a later
// activation call Show again.
void OleControl::shutDown() {
    window_.reset();
    releaseInto(inPlaceSite_);
    releaseInto(site_);
    releaseInto(viewSink_);
    releaseInto(adviseHolder_);
    notify_.disconnectAll();
    shown_ = false;
    uiActive_ = false;
}

HWND OleControl::window() const {
    return window_ ? window_->hwnd() : nullptr;
}

// Returns the pointer for an interface without taking a reference, or null for one not served
// here. Each cast matters, because every base has its own address within the object and a void
// pointer cannot be adjusted later.
void* OleControl::interfaceFor(REFIID riid) {
    if (riid == IID_IOleObject) return static_cast<IOleObject*>(this);
    // IOleWindow is a base of both in-place interfaces, so one of them has to be picked;
    // IOleInPlaceObject is used.
    if (riid == IID_IOleWindow || riid == IID_IOleInPlaceObject)
        return static_cast<IOleInPlaceObject*>(this);
    if (riid == IID_IOleInPlaceActiveObject) return static_cast<IOleInPlaceActiveObject*>(this);
    if (riid == IID_IOleControl) return static_cast<IOleControl*>(this);
    if (riid == IID_IViewObject || riid == IID_IViewObject2)
        return static_cast<IViewObject2*>(this);
    return nullptr;
}

// Identity and reference count are the owner's: this object forwards all three IUnknown methods,
// so that a client sees one COM object whichever interface it holds.
HRESULT OleControl::QueryInterface(REFIID riid, void** out) {
    return owner_.QueryInterface(riid, out);
}
ULONG OleControl::AddRef() {
    return owner_.AddRef();
}
ULONG OleControl::Release() {
    return owner_.Release();
}

// Sends the notice with the dispatch id of the property's getter. A key without a getter goes out
// as DISPID_UNKNOWN, which tells a sink that it cannot rely on any single property being the one
// that changed.
void OleControl::propertyChanged(std::string_view key) {
    DISPID id = DISPID_UNKNOWN;
    if (const host::MemberInfo* m = owner_.table_.find(key, host::MemberKind::PropertyGet))
        id = m->dispid;
    notify_.changed(id);
}

// ---- IOleObject ----------------------------------------------------------------------------

HRESULT OleControl::SetClientSite(IOleClientSite* site) {
    // The new site is referenced before the old one is released, so setting the same site again
    // cannot destroy it in between.
    if (site) site->AddRef();
    releaseInto(site_);
    site_ = site;
    // User mode is read as soon as there is a site. When the site is taken away, the last known
    // value stays.
    if (site_) readAmbients();
    return S_OK;
}

HRESULT OleControl::GetClientSite(IOleClientSite** out) {
    if (!out) return E_POINTER;
    *out = site_;
    if (site_) site_->AddRef();
    return S_OK;
}

HRESULT OleControl::SetHostNames(LPCOLESTR, LPCOLESTR) {
    return S_OK;
}

// Saving comes first, while the control is still active and the site is there; then the control
// leaves its place, and the advise sinks hear of the close last.
HRESULT OleControl::Close(DWORD saveOption) {
    if (saveOption == OLECLOSE_SAVEIFDIRTY && owner_.dirty_ && site_) site_->SaveObject();
    InPlaceDeactivate();
    if (adviseHolder_) adviseHolder_->SendOnClose();
    return S_OK;
}

HRESULT OleControl::SetMoniker(DWORD, IMoniker*) {
    return E_NOTIMPL;
}

HRESULT OleControl::GetMoniker(DWORD, DWORD, IMoniker** out) {
    if (out) *out = nullptr;
    return E_NOTIMPL;
}

HRESULT OleControl::InitFromData(IDataObject*, BOOL, DWORD) {
    return E_NOTIMPL;
}

HRESULT OleControl::GetClipboardData(DWORD, IDataObject** out) {
    if (out) *out = nullptr;
    return E_NOTIMPL;
}

// The first three verbs activate with the user interface, INPLACEACTIVATE without it. HIDE hides
// just the window and leaves the in-place state, so a later show verb makes the same window
// visible again.
HRESULT OleControl::DoVerb(LONG verb, LPMSG, IOleClientSite* site, LONG, HWND parent,
                           LPCRECT rect) {
    switch (verb) {
        case OLEIVERB_PRIMARY:
        case OLEIVERB_SHOW:
        case OLEIVERB_UIACTIVATE:
            return activate(true, site, parent, rect);
        case OLEIVERB_INPLACEACTIVATE:
            return activate(false, site, parent, rect);
        case OLEIVERB_HIDE:
            if (window_) ::ShowWindow(window_->hwnd(), SW_HIDE);
            return S_OK;
        default:
            // Negative verbs are those OLE predefines, and the ones not handled are refused. An
            // unknown verb of zero or above gets OLEOBJ_S_INVALIDVERB, which is a success code.
            return verb < 0 ? E_NOTIMPL : OLEOBJ_S_INVALIDVERB;
    }
}

HRESULT OleControl::EnumVerbs(IEnumOLEVERB** out) {
    if (!out) return E_POINTER;
    // The verbs come from the registry entries of the class, not from a list in the code.
    return ::OleRegEnumVerbs(owner_.classId_, out);
}

HRESULT OleControl::Update() {
    return S_OK;
}

HRESULT OleControl::IsUpToDate() {
    return S_OK;
}

HRESULT OleControl::GetUserClassID(CLSID* out) {
    if (!out) return E_POINTER;
    *out = owner_.classId_;
    return S_OK;
}

HRESULT OleControl::GetUserType(DWORD form, LPOLESTR* out) {
    return ::OleRegGetUserType(owner_.classId_, form, out);
}

HRESULT OleControl::SetExtent(DWORD aspect, SIZEL* size) {
    if (aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
    if (!size) return E_POINTER;
    // Stored for GetExtent; the window itself is moved and sized by SetObjectRects.
    extent_ = *size;
    return S_OK;
}

HRESULT OleControl::GetExtent(DWORD aspect, SIZEL* size) {
    if (aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
    if (!size) return E_POINTER;
    // A zero extent in both directions stands for "not set yet". The surface needs the control
    // initialised before it has a size. A surface width of 4800 is 320 pixels, which is 8467
    // HIMETRIC units.
    if (extent_.cx == 0 && extent_.cy == 0) {
        // Until the container gives one: the surface's own size.
        owner_.ensureInitialised();
        const host::Surface& s = surface_;
        *size = {himetricOf(LONG(s.width()) / TwipsPerPixel),
                 himetricOf(LONG(s.height()) / TwipsPerPixel)};
        return S_OK;
    }
    *size = extent_;
    return S_OK;
}

HRESULT OleControl::Advise(IAdviseSink* sink, DWORD* cookie) {
    if (!cookie) return E_POINTER;
    *cookie = 0;
    // The holder is made at the first Advise. Until then Unadvise reports no connection and
    // EnumAdvise succeeds with a null enumerator.
    if (!adviseHolder_) {
        if (HRESULT hr = ::CreateOleAdviseHolder(&adviseHolder_); FAILED(hr)) return hr;
    }
    return adviseHolder_->Advise(sink, cookie);
}

HRESULT OleControl::Unadvise(DWORD cookie) {
    if (!adviseHolder_) return OLE_E_NOCONNECTION;
    return adviseHolder_->Unadvise(cookie);
}

HRESULT OleControl::EnumAdvise(IEnumSTATDATA** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!adviseHolder_) return S_OK;
    return adviseHolder_->EnumAdvise(out);
}

HRESULT OleControl::GetMiscStatus(DWORD aspect, DWORD* status) {
    if (!status) return E_POINTER;
    *status = 0;
    // Other aspects get no status bits. Among those for the content, SETCLIENTSITEFIRST asks the
    // container to set the site before it loads or initialises the control, so that the ambient
    // properties can be read by then.
    if (aspect != DVASPECT_CONTENT) return S_OK;
    *status = OLEMISC_RECOMPOSEONRESIZE | OLEMISC_ACTIVATEWHENVISIBLE | OLEMISC_INSIDEOUT |
              OLEMISC_SETCLIENTSITEFIRST | OLEMISC_CANTLINKINSIDE;
    return S_OK;
}

HRESULT OleControl::SetColorScheme(LOGPALETTE*) {
    return E_NOTIMPL;
}

// ---- In-place activation -------------------------------------------------------------------

HRESULT OleControl::activate(bool uiActivate, IOleClientSite* site, HWND parent, LPCRECT rect) {
    // The site passed with the verb is preferred, and the one from SetClientSite stands in when
    // there is none. What follows runs in steps, each skipped if already done: in-place site,
    // window, user interface.
    if (!site) site = site_;
    if (!site) return E_UNEXPECTED;
    owner_.ensureInitialised();
    if (!inPlaceSite_) {
        IOleInPlaceSite* ip = nullptr;
        if (FAILED(site->QueryInterface(IID_IOleInPlaceSite, reinterpret_cast<void**>(&ip))))
            return E_NOINTERFACE;
        // Compared with S_OK and not tested with FAILED, because a container refuses with S_FALSE,
        // which is a success code.
        if (ip->CanInPlaceActivate() != S_OK) {
            ip->Release();
            return E_FAIL;
        }
        // From here on a non-null inPlaceSite_ means in-place active, which is what
        // InPlaceDeactivate tests.
        inPlaceSite_ = ip;
        inPlaceSite_->OnInPlaceActivate();
    }
    if (!window_) {
        HWND siteWindow = nullptr;
        inPlaceSite_->GetWindow(&siteWindow);
        if (!siteWindow) siteWindow = parent;
        IOleInPlaceFrame* frame = nullptr;
        IOleInPlaceUIWindow* document = nullptr;
        RECT pos{}, clip{};
        OLEINPLACEFRAMEINFO info{};
        info.cb = sizeof info;
        if (SUCCEEDED(inPlaceSite_->GetWindowContext(&frame, &document, &pos, &clip, &info))) {
            // The frame and document windows come with references. The control does not use them,
            // so they are released at once.
            if (frame) frame->Release();
            if (document) document->Release();
        } else if (rect) {
            pos = *rect;
        }
        // Also covers a container that answers GetWindowContext with a rectangle of no width: the
        // verb's own rectangle is used if there is one.
        if (rect && pos.right == pos.left) pos = *rect;
        position_ = pos;
        try {
            window_ = std::make_unique<views::win::SurfaceWindow>(siteWindow, pos);
        } catch (const std::exception&) {
            // Takes back OnInPlaceActivate and drops the site, so that a later attempt starts
            // again from the first step.
            inPlaceSite_->OnInPlaceDeactivate();
            releaseInto(inPlaceSite_);
            return E_FAIL;
        }
        HWND top = ::GetAncestor(siteWindow, GA_ROOT);
        // An owner that already has a host form keeps it. Otherwise the top-level window around
        // the site becomes the form, or the site window itself when no root is found.
        if (!owner_.hostForm_) {
            form_ = std::make_shared<WindowForm>(top ? top : siteWindow);
            owner_.setHostForm(form_);
        }
        window_->setLockWindow(&host::WindowServices::shared(), form_ ? form_->handle() : 0);
        window_->setSurface(&surface_);
        // Outside user mode the window is disabled and takes no mouse or keyboard input;
        // readAmbients changes this when the mode changes.
        if (!userMode_) ::EnableWindow(window_->hwnd(), FALSE);
        // Show runs at the first window. A window made after a deactivation finds shown_ set and
        // has the control lay itself out again instead. An exception from Show is swallowed, since
        // it must not cross a COM method, and activation goes on.
        if (!shown_) {
            shown_ = true;
            try {
                owner_.lifecycle_->Show();
            } catch (const std::exception&) {
            }
        } else {
            resizeControl();
        }
        window_->repaintAll();
    }
    ::ShowWindow(window_->hwnd(), SW_SHOWNA);
    // OnUIActivate is sent once for each time the user interface becomes active; UIDeactivate
    // resets the flag.
    if (uiActivate && !uiActive_) {
        uiActive_ = true;
        inPlaceSite_->OnUIActivate();
    }
    return S_OK;
}

HRESULT OleControl::GetWindow(HWND* out) {
    if (!out) return E_POINTER;
    *out = window();
    return *out ? S_OK : E_FAIL;
}

HRESULT OleControl::ContextSensitiveHelp(BOOL) {
    return E_NOTIMPL;
}

HRESULT OleControl::InPlaceDeactivate() {
    if (!inPlaceSite_) return S_OK;
    // The user interface goes first, because UIDeactivate still needs inPlaceSite_ to tell the
    // container.
    UIDeactivate();
    window_.reset();
    IOleInPlaceSite* site = inPlaceSite_;
    // Cleared before the container is told: if it calls InPlaceDeactivate again from the notice,
    // that call returns at once. The local pointer holds the reference until the end.
    inPlaceSite_ = nullptr;
    site->OnInPlaceDeactivate();
    site->Release();
    return S_OK;
}

HRESULT OleControl::UIDeactivate() {
    if (!uiActive_) return S_OK;
    uiActive_ = false;
    if (inPlaceSite_) inPlaceSite_->OnUIDeactivate(FALSE);
    return S_OK;
}

HRESULT OleControl::SetObjectRects(LPCRECT position, LPCRECT) {
    if (!position) return E_POINTER;
    // Must be worked out before position_ is overwritten. A move or a change of height alone does
    // not lay the control out again.
    const bool widthChanged = position->right - position->left != position_.right - position_.left;
    position_ = *position;
    // The extent follows the rectangle even when there is no window: a width of 640 pixels is
    // stored as 16933 HIMETRIC units.
    extent_ = {himetricOf(position->right - position->left),
               himetricOf(position->bottom - position->top)};
    if (!window_) return S_OK;
    ::SetWindowPos(window_->hwnd(), nullptr, position->left, position->top,
                   position->right - position->left, position->bottom - position->top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    if (widthChanged && shown_) resizeControl();
    return S_OK;
}

// The container resized the control: it lays itself out again for the form's new width.
void OleControl::resizeControl() {
    // Resize is optional, so a control whose table lacks it is left as it is. If it throws, the
    // error stops here and the view sink is still told.
    const host::MemberInfo* resize = owner_.table_.find("Resize", host::MemberKind::Method);
    if (!resize) return;
    try {
        host::Args none;
        host::invokeMember(*resize, *owner_.object_, none);
    } catch (const std::exception&) {
    }
    sendViewChange();
}

void OleControl::sendViewChange() {
    // An index of -1 stands for the whole view.
    if (viewSink_) viewSink_->OnViewChange(DVASPECT_CONTENT, -1);
}

HRESULT OleControl::ReactivateAndUndo() {
    return E_NOTIMPL;
}

// The container's message loop hands its messages here before it dispatches them: the surface
// takes Alt and F10 wherever the keyboard is in the form, and every key while its tips or focus
// frame show. Keys for the control's own window are left to it, since it takes them itself when
// they are dispatched; a press of a mouse button in another window ends keyboard access, as a
// press on the surface does. Outside user mode the control takes no input.
HRESULT OleControl::TranslateAccelerator(LPMSG msg) {
    if (!msg) return E_INVALIDARG;
    HWND own = window();
    if (!own || !userMode_ || msg->hwnd == own) return S_FALSE;
    switch (msg->message) {
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_NCLBUTTONDOWN:
        case WM_NCRBUTTONDOWN:
        case WM_NCMBUTTONDOWN:
            // Answers S_FALSE so that the container still dispatches the press to the window it
            // was meant for.
            surface_.activationLost();
            return S_FALSE;
        default:
            break;
    }
    return views::win::deliverKey(surface_, msg->hwnd ? msg->hwnd : own, msg->message, msg->wParam,
                                  msg->lParam)
               ? S_OK
               : S_FALSE;
}

HRESULT OleControl::OnFrameWindowActivate(BOOL activate) {
    // Leaving the frame counts like a press in another window: the surface gets the same
    // activationLost call as in TranslateAccelerator.
    if (!activate) surface_.activationLost();
    return S_OK;
}

HRESULT OleControl::OnDocWindowActivate(BOOL activate) {
    if (!activate) surface_.activationLost();
    return S_OK;
}

HRESULT OleControl::ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL) {
    return S_OK;
}

HRESULT OleControl::EnableModeless(BOOL) {
    return S_OK;
}

// ---- IOleControl and the ambient properties ------------------------------------------------

HRESULT OleControl::GetControlInfo(CONTROLINFO* info) {
    if (!info) return E_POINTER;
    // Alt and F10 are the control's mnemonics, so that a container that routes keys to its
    // controls by their tables hands them over even when the control is not the active one.
    if (!mnemonics_) {
        // The command ids stay zero, since OnMnemonic goes by the key message and not by a
        // command.
        ACCEL keys[] = {{FVIRTKEY | FALT, VK_MENU, 0}, {FVIRTKEY, VK_F10, 0}};
        mnemonics_ = ::CreateAcceleratorTableW(keys, int(std::size(keys)));
    }
    info->cb = sizeof *info;
    info->hAccel = mnemonics_;
    // If the table could not be made, the handle is null and the count is zero, and the next call
    // tries again.
    info->cAccel = mnemonics_ ? 2 : 0;
    info->dwFlags = 0;
    return S_OK;
}

// A mnemonic is one press, whose release goes wherever the keyboard is: an Alt or F10 pressed
// is delivered with its release, which shows the tips or hides them. Other keys go as they are.
HRESULT OleControl::OnMnemonic(MSG* msg) {
    if (!msg) return E_INVALIDARG;
    if (!window() || !userMode_ || !views::win::isKeyMessage(msg->message)) return S_FALSE;
    const bool down = msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN;
    const host::KeyEvent key = views::win::hostKey(msg->wParam, ::GetKeyState(VK_SHIFT) < 0);
    // The surface gets press and release in one go, and the release decides the answer. Shift is
    // read from the keyboard state, as the message's wParam does not carry it.
    if (down && views::win::isKeyTipKey(key)) {
        surface_.keyDown(key);
        return surface_.keyUp(key) ? S_OK : S_FALSE;
    }
    return views::win::deliverKey(surface_, msg->hwnd ? msg->hwnd : window(), msg->message,
                                  msg->wParam, msg->lParam)
               ? S_OK
               : S_FALSE;
}

HRESULT OleControl::OnAmbientPropertyChange(DISPID id) {
    // DISPID_UNKNOWN says that several ambient properties may have changed, so user mode is read
    // again then too.
    if (id == DISPID_AMBIENT_USERMODE || id == DISPID_UNKNOWN) readAmbients();
    return S_OK;
}

HRESULT OleControl::FreezeEvents(BOOL freeze) {
    // Freezes nest: two calls with TRUE need two with FALSE. A surplus FALSE is ignored, which
    // keeps the count from going below zero.
    if (freeze) {
        ++freezeCount_;
    } else if (freezeCount_ > 0) {
        --freezeCount_;
    }
    return S_OK;
}

// Reads one ambient property through the site's IDispatch. The variant is initialised before
// anything can fail, so callers may clear it whatever the result; on success they own its
// contents.
bool OleControl::ambient(DISPID id, VARIANT& out) {
    ::VariantInit(&out);
    if (!site_) return false;
    IDispatch* ambients = nullptr;
    if (FAILED(site_->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&ambients))))
        return false;
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    const HRESULT hr = ambients->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET,
                                        &none, &out, nullptr, nullptr);
    ambients->Release();
    return SUCCEEDED(hr);
}

void OleControl::readAmbients() {
    VARIANT v;
    if (ambient(DISPID_AMBIENT_USERMODE, v)) {
        VARIANT b;
        ::VariantInit(&b);
        // Converts first, as a container may answer with another type than VT_BOOL. A true value
        // is -1 there, hence the comparison with zero. If the read or the conversion fails,
        // userMode_ keeps its value.
        if (SUCCEEDED(::VariantChangeType(&b, &v, 0, VT_BOOL))) userMode_ = b.boolVal != 0;
        ::VariantClear(&b);
    }
    ::VariantClear(&v);
    if (window_) ::EnableWindow(window_->hwnd(), userMode_ ? TRUE : FALSE);
}

// Gives a new control the container's ambient font, provided its table has a Font that is set by
// reference. Without a usable font from the site nothing is changed, and an error from the setter
// is swallowed.
void OleControl::initialisedNew() {
    const host::MemberInfo* font = owner_.table_.find("Font", host::MemberKind::PropertyPutRef);
    if (!font) return;
    VARIANT v;
    // punkVal may be used for both types: the pointers share one place in the variant, and
    // IDispatch derives from IUnknown.
    if (!ambient(DISPID_AMBIENT_FONT, v) || (v.vt != VT_DISPATCH && v.vt != VT_UNKNOWN) ||
        !v.punkVal) {
        ::VariantClear(&v);
        return;
    }
    IFontDisp* given = nullptr;
    if (SUCCEEDED(v.punkVal->QueryInterface(IID_IFontDisp, reinterpret_cast<void**>(&given)))) {
        try {
            host::Args args{host::Variant(fromDispatch(given))};
            host::invokeMember(*font, *owner_.object_, args);
        } catch (const std::exception&) {
        }
        given->Release();
    }
    ::VariantClear(&v);
}

// ---- IViewObject2 --------------------------------------------------------------------------

HRESULT OleControl::Draw(DWORD aspect, LONG, void*, DVTARGETDEVICE*, HDC, HDC dc, LPCRECTL bounds,
                         LPCRECTL, BOOL(STDMETHODCALLTYPE*)(ULONG_PTR), ULONG_PTR) {
    if (aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
    if (!dc) return E_INVALIDARG;
    owner_.ensureInitialised();
    try {
        // Runs before the render, so that the picture shows the scene as this step leaves it.
        // Neither step needs a window, so the control can be drawn while inactive.
        owner_.lifecycle_->settleScene();
        const views::win::RenderedSurface image = views::win::renderSurface(surface_);
        if (image.width <= 0 || image.height <= 0) return S_OK;
        // Without bounds the picture is drawn unscaled at the origin.
        RECTL to = bounds ? *bounds : RECTL{0, 0, image.width, image.height};
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = image.width;
        // A negative height marks the rows as running from top to bottom; a positive one would
        // draw the picture upside down.
        info.bmiHeader.biHeight = -image.height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        // The device context belongs to the caller, so its stretch mode is put back after drawing.
        const int oldMode = ::SetStretchBltMode(dc, COLORONCOLOR);
        const int lines = ::StretchDIBits(dc, to.left, to.top, to.right - to.left,
                                          to.bottom - to.top, 0, 0, image.width, image.height,
                                          image.pixels.data(), &info, DIB_RGB_COLORS, SRCCOPY);
        ::SetStretchBltMode(dc, oldMode);
        return lines == 0 ? E_FAIL : S_OK;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (const std::exception&) {
        return E_FAIL;
    }
}

HRESULT OleControl::GetColorSet(DWORD, LONG, void*, DVTARGETDEVICE*, HDC, LOGPALETTE** colours) {
    if (colours) *colours = nullptr;
    return S_FALSE;
}

HRESULT OleControl::Freeze(DWORD, LONG, void*, DWORD* cookie) {
    if (cookie) *cookie = 0;
    return E_NOTIMPL;
}

HRESULT OleControl::Unfreeze(DWORD) {
    return E_NOTIMPL;
}

HRESULT OleControl::SetAdvise(DWORD aspects, DWORD flags, IAdviseSink* sink) {
    // Same order as in SetClientSite: reference the new sink, then release the old. There is one
    // view sink at a time, and a null sink ends the connection.
    if (sink) sink->AddRef();
    releaseInto(viewSink_);
    viewSink_ = sink;
    viewAspects_ = aspects;
    viewFlags_ = flags;
    return S_OK;
}

HRESULT OleControl::GetAdvise(DWORD* aspects, DWORD* flags, IAdviseSink** sink) {
    // Each out pointer may be null when the caller does not want that value. A returned sink
    // carries a reference for the caller.
    if (aspects) *aspects = viewAspects_;
    if (flags) *flags = viewFlags_;
    if (sink) {
        *sink = viewSink_;
        if (viewSink_) viewSink_->AddRef();
    }
    return S_OK;
}

// The IViewObject2 form gives the same size as the IOleObject one; index and target device make no
// difference.
HRESULT OleControl::GetExtent(DWORD aspect, LONG, DVTARGETDEVICE*, LPSIZEL size) {
    return GetExtent(aspect, size);
}

}  // namespace corvane::com
