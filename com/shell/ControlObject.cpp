// The control object: automation over the dispatch table, class and type information, events and
// persistence.
//
// Sections: making and releasing; the site; IDispatch; type and class information; events;
// persistence.
#include "com/shell/ControlObject.h"

#include <windows.h>

#include <oleauto.h>
#include <olectl.h>

#include <new>

#include "classic/ClassicInterface.h"
#include "classic/VERIrazarUravuduz.h"
#include "com/shell/ComErrors.h"
#include "com/shell/ControlFactory.h"
#include "com/shell/Variants.h"
#include "core/ControlInterface.h"
#include "core/DEREdededUriderav.h"
#include "host/HostError.h"
#include "views/win/GdiTextMetrics.h"

namespace corvane::com {

// Picks one of two dispatch tables by control class, and everything below runs off that table:
// names resolve to ids, ids to members, arguments to host values, and the call lands on the owned
// control. The control answers back through the nested site, which marks the object dirty and
// fires events by dispid. Three pieces of state tie the sections together: the reference count,
// held wherever client code may run; initialised_, set once by a load, InitNew or first use; and
// dirty_, set by property changes and cleared after initialising, loading or a clearing save.
const host::InterfaceInfo& interfaceOf(ControlClass which) {
    return which == ControlClass::Main ? core::controlInterface() : classic::classicInterface();
}

// ---- Making and releasing ----------------------------------------------------------------

namespace {

template <class Control>
std::shared_ptr<Control> makeControl(host::ControlSite& site) {
    // Text is measured in the fonts the control's window draws it with (the fixed metrics when
    // CORVANE_METRICS is "fixed"), so that a caption takes the room it is painted in.
    return std::make_shared<Control>(&site, views::win::viewTextMetrics());
}

}  // namespace

// Members initialise in the header's declaration order, not in the order of this list. table_ must
// stay declared ahead of the three ids read from it, and eventId_ ahead of events_, or they would
// be built from unset values.
ControlObject::ControlObject(ControlClass which)
    : which_(which),
      table_(interfaceOf(which)),
      interfaceId_(guidFromText(table_.attributes.uuid)),
      eventId_(guidFromText(table_.eventAttributes.uuid)),
      classId_(guidFromText(table_.coclassAttributes.uuid)),
      site_(*this),
      events_(*this, eventId_) {
    if (which == ControlClass::Main) {
        auto control = makeControl<core::DEREdededUriderav>(site_);
        // lifecycle_ and surface_ are plain pointers into the control that object_ owns, taken
        // before the move. They are valid only until object_ is reset.
        lifecycle_ = control.get();
        surface_ = &control->surface();
        object_ = std::move(control);
    } else {
        auto control = makeControl<classic::VERIrazarUravuduz>(site_);
        lifecycle_ = control.get();
        surface_ = &control->surface();
        object_ = std::move(control);
    }
    // Made last because it needs the surface of a finished control. The site's propertyChanged and
    // raiseEvent go through ole_, so a control must not call them from its own constructor, while
    // ole_ is still null.
    ole_ = std::make_unique<OleControl>(*this, *surface_);
    addModuleRef();
}

ControlObject::~ControlObject() {
    // The control's window goes before the control it shows.
    ole_->shutDown();
    events_.disconnectAll();
    // Dropped by hand because member destruction runs in reverse declaration order and would take
    // ole_ and events_ away first. Here a control that calls its site while being destroyed still
    // finds both.
    object_.reset();
    releaseModuleRef();
}

// The new object starts with refs_ at 1, which is the caller's reference. Initialize runs here,
// but initialised_ stays false, so the client can still choose between InitNew and a Load.
ControlObject* ControlObject::create(ControlClass which) {
    auto* object = new ControlObject(which);
    // A failing step of the control's own start is the control's to report; the object lives on.
    try {
        object->lifecycle_->Initialize();
    } catch (const std::exception&) {
    }
    // Initialize may have set properties and reported them through the site. A control nobody has
    // edited yet must not ask to be saved.
    object->dirty_ = false;
    return object;
}

HRESULT ControlObject::QueryInterface(REFIID riid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    // COM compares IUnknown pointers to tell whether two interfaces belong to one object, so this
    // request must give the same base pointer each time. The casts matter because each base class
    // has its own address within the object.
    if (riid == IID_IUnknown || riid == IID_IDispatch) {
        *out = static_cast<IDispatch*>(this);
    } else if (riid == IID_IProvideClassInfo || riid == IID_IProvideClassInfo2) {
        *out = static_cast<IProvideClassInfo2*>(this);
    } else if (riid == IID_ISupportErrorInfo) {
        *out = static_cast<ISupportErrorInfo*>(this);
    } else if (riid == IID_IConnectionPointContainer) {
        *out = static_cast<IConnectionPointContainer*>(this);
    } else if (riid == IID_IPersist || riid == IID_IPersistStreamInit) {
        *out = static_cast<IPersistStreamInit*>(this);
    } else if (riid == IID_IPersistPropertyBag) {
        *out = static_cast<IPersistPropertyBag*>(this);
    } else if (void* embedding = ole_->interfaceFor(riid)) {
        *out = embedding;
    } else {
        return E_NOINTERFACE;
    }
    // This one count also covers the pointers that ole_ hands out, so a release made through an
    // embedding interface has to arrive at this object's Release.
    AddRef();
    return S_OK;
}

ULONG ControlObject::AddRef() {
    return ULONG(::InterlockedIncrement(&refs_));
}

ULONG ControlObject::Release() {
    const LONG left = ::InterlockedDecrement(&refs_);
    if (left != 0) return ULONG(left);
    // Held while Terminate runs: a sink the control calls may take and drop references.
    refs_ = 1;
    // With the count put back to 1, a balanced AddRef and Release made during Terminate goes 1, 2,
    // 1 and never reaches zero, so it cannot start a second deletion. The same holds for pairs
    // made while the destructor runs. A reference still held when Terminate returns does not keep
    // the object alive.
    if (!terminated_) {
        terminated_ = true;
        try {
            lifecycle_->Terminate();
        } catch (const std::exception&) {
        }
    }
    delete this;
    return 0;
}

// ---- The site ------------------------------------------------------------------------------

void ControlObject::Site::propertyChanged(std::string_view key) {
    owner_.dirty_ = true;
    owner_.ole_->propertyChanged(key);
}

// Looks the event up by name in the table and fires it by dispid with its arguments as text. A
// name the table lacks is dropped without an error.
void ControlObject::Site::raiseEvent(std::string_view name, const host::Args& args) {
    // A container that froze events does not want them now.
    if (owner_.ole_->eventsFrozen()) return;
    for (const host::EventInfo& e : owner_.table_.events) {
        if (!host::sameName(e.name, name)) continue;
        std::vector<std::string> texts;
        texts.reserve(args.size());
        for (const host::Variant& a : args) {
            try {
                texts.push_back(a.toString());
            } catch (const host::HostError&) {
                // An argument with no text form becomes an empty string instead of being skipped,
                // so the arguments after it keep their positions.
                texts.emplace_back();
            }
        }
        // A handler may release the client's last reference while the event runs.
        owner_.AddRef();
        owner_.events_.fire(e.dispid, texts);
        // This may be the last reference, in which case the object and this site with it are gone
        // when the call returns. Nothing after it may touch a member.
        owner_.Release();
        return;
    }
}

host::ObjectRef ControlObject::Site::hostForm() {
    return owner_.hostForm_;
}

// Drains the messages of every window on this thread, not only the control's. Handlers run inside
// this call and can re-enter the control, so callers must be ready for its state to have changed
// on return.
void ControlObject::Site::yieldEvents() {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // The quit belongs to the thread's own loop: left for it to find.
            ::PostQuitMessage(int(msg.wParam));
            // Without leaving the loop, PeekMessageW would find the reposted quit again and again,
            // and the loop would not end.
            break;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

// ---- IDispatch -----------------------------------------------------------------------------

namespace {

// The search order for parameter names in GetIDsOfNames. It puts the method ahead of the property
// read, as selectMember does for calls that allow both.
constexpr host::MemberKind kindOrder[] = {host::MemberKind::Method, host::MemberKind::PropertyGet,
                                          host::MemberKind::PropertyPut,
                                          host::MemberKind::PropertyPutRef};

// One dispid can stand for several members, such as a property's read and its writes, so the kind
// is needed to tell them apart. Null when the table has no such pair.
const host::MemberInfo* memberOf(const host::InterfaceInfo& table, DISPID id,
                                 host::MemberKind kind) {
    for (const host::MemberInfo& m : table.members) {
        if (m.dispid == id && m.kind == kind) return &m;
    }
    return nullptr;
}

// Looks through one level of VARIANT reference and then ignores the by-reference bit, so a
// VT_BYREF | VT_DISPATCH value counts as an object just as plain VT_DISPATCH does. An array of
// objects does not count.
bool isObjectValue(const VARIANT& v) {
    VARTYPE t = v.vt;
    if (t == (VT_BYREF | VT_VARIANT) && v.pvarVal) t = v.pvarVal->vt;
    t &= VARTYPE(~VT_BYREF);
    return t == VT_DISPATCH || t == VT_UNKNOWN;
}

// The member a call asks for: a put of either kind falls back to the other (an object value
// preferring the put by reference when a call allows both); a call that may be a method or a
// property read prefers the method.
const host::MemberInfo* selectMember(const host::InterfaceInfo& table, DISPID id, WORD flags,
                                     const DISPPARAMS& params) {
    using K = host::MemberKind;
    if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
        const host::MemberInfo* put = memberOf(table, id, K::PropertyPut);
        const host::MemberInfo* putRef = memberOf(table, id, K::PropertyPutRef);
        bool byRef = (flags & DISPATCH_PROPERTYPUTREF) != 0;
        // Both put flags together leave the choice to the value, which is the first entry of
        // rgvarg because arguments arrive last first. With one flag only, that flag decides, and
        // the value's type is not looked at.
        if ((flags & DISPATCH_PROPERTYPUT) && byRef) {
            byRef = params.cArgs > 0 && isObjectValue(params.rgvarg[0]);
        }
        return byRef ? (putRef ? putRef : put) : (put ? put : putRef);
    }
    if (flags & DISPATCH_METHOD) {
        if (const host::MemberInfo* m = memberOf(table, id, K::Method)) return m;
    }
    if (flags & DISPATCH_PROPERTYGET) return memberOf(table, id, K::PropertyGet);
    return nullptr;
}

// Whether an argument converts to the parameter's type as the member's binding will convert it:
// a host error (13 or 6) when it does not.
void checkConverts(const host::Variant& v, host::ParamType type, bool objectRequired) {
    using T = host::ParamType;
    // The converted values are thrown away; only the exception matters. Checking here, before the
    // call, lets Invoke name the argument at fault, which it could not do for an error thrown
    // inside the member.
    switch (type) {
        case T::String:
            v.toString();
            break;
        case T::Boolean:
            v.toBool();
            break;
        case T::Integer:
            v.toInteger();
            break;
        case T::Long:
        case T::ThemeEnum:
        case T::ImageSizeEnum:
            v.toLong();
            break;
        case T::Object:
        case T::Font:
        case T::Picture:
            v.toObject();
            break;
        case T::Variant:
            // A Variant parameter takes any value, except as the value of a put by reference,
            // which has to be an object.
            if (objectRequired) v.toObject();
            break;
    }
}

HRESULT conversionFailure(const host::HostError& e) {
    return e.number() == host::err::Overflow ? DISP_E_OVERFLOW : DISP_E_TYPEMISMATCH;
}

// Where each parameter's argument is in rgvarg (-1 for none given), from the positional
// arguments (last first in rgvarg), the named ones and, for a put, the value.
HRESULT placeArguments(const host::MemberInfo& m, const DISPPARAMS& params, std::vector<int>& slot,
                       UINT* argError) {
    // For a put, the last declared parameter is the value and those before it are indexes. A put
    // with one index, called with two arguments of which the first is named DISPID_PROPERTYPUT,
    // has total 2, named 1 and positional 1. The index lands in slot[0] = 2 - 1 - 0 = 1 and the
    // value in slot[1] = 0.
    const bool isPut =
        m.kind == host::MemberKind::PropertyPut || m.kind == host::MemberKind::PropertyPutRef;
    const UINT total = params.cArgs, named = params.cNamedArgs;
    if (named > total || (total > 0 && !params.rgvarg) || (named > 0 && !params.rgdispidNamedArgs))
        return E_INVALIDARG;
    const size_t count = m.params.size();
    slot.assign(count, -1);
    UINT positional = total - named;
    int value = -1;
    for (UINT k = 0; k < named; ++k) {
        if (params.rgdispidNamedArgs[k] != DISPID_PROPERTYPUT) continue;
        if (!isPut) {
            if (argError) *argError = k;
            return DISP_E_PARAMNOTFOUND;
        }
        value = int(k);
    }
    if (isPut && value < 0) {
        // A put without the named value takes its last argument as the value.
        if (positional == 0) return DISP_E_PARAMNOTOPTIONAL;
        // Named arguments fill the front of rgvarg and positional ones follow in reverse, so the
        // last positional argument sits right at index named. It is then no longer counted as an
        // index.
        value = int(named);
        --positional;
    }
    const size_t indexed = isPut ? count - 1 : count;
    if (positional > indexed) return DISP_E_BADPARAMCOUNT;
    // Reverses the order: a method with three parameters, given two positional arguments, gets the
    // slots 1, 0 and -1.
    for (UINT i = 0; i < positional; ++i) slot[i] = int(total - 1 - i);
    for (UINT k = 0; k < named; ++k) {
        if (int(k) == value) continue;
        const DISPID d = params.rgdispidNamedArgs[k];
        // Rejects a name outside the index parameters and a parameter filled twice, whether by
        // position or by an earlier name. The sign is tested first because a negative id cast to
        // size_t would become a huge number.
        if (d < 0 || size_t(d) >= indexed || slot[size_t(d)] != -1) {
            if (argError) *argError = k;
            return DISP_E_PARAMNOTFOUND;
        }
        slot[size_t(d)] = int(k);
    }
    if (isPut) slot[count - 1] = value;
    return S_OK;
}

}  // namespace

// names[0] is the member and the rest are its parameters. The ids are all set to DISPID_UNKNOWN up
// front, so after a partial failure the caller can see which names were not found.
HRESULT ControlObject::GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
    if (riid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
    if (count == 0) return S_OK;
    if (!names || !ids) return E_POINTER;
    for (UINT i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
    std::vector<const host::MemberInfo*> members;
    try {
        members = table_.findAll(toUtf8(names[0]));
        if (members.empty()) return DISP_E_UNKNOWNNAME;
        ids[0] = members.front()->dispid;
        // A parameter is numbered by its position; the members of one name (a property's read
        // and writes) are searched method first, then read, then writes.
        HRESULT hr = S_OK;
        for (UINT i = 1; i < count; ++i) {
            const std::string name = toUtf8(names[i]);
            for (host::MemberKind kind : kindOrder) {
                for (const host::MemberInfo* m : members) {
                    // The first match wins: once an id is set, members of later kinds cannot
                    // replace it.
                    if (m->kind != kind || ids[i] != DISPID_UNKNOWN) continue;
                    for (size_t j = 0; j < m->params.size(); ++j) {
                        if (host::sameName(m->params[j].name, name)) {
                            ids[i] = DISPID(j);
                            break;
                        }
                    }
                }
            }
            // The loop goes on after an unknown name, so the remaining ones still get their ids
            // although the call as a whole fails.
            if (ids[i] == DISPID_UNKNOWN) hr = DISP_E_UNKNOWNNAME;
        }
        return hr;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

HRESULT ControlObject::Invoke(DISPID id, REFIID riid, LCID, WORD flags, DISPPARAMS* params,
                              VARIANT* result, EXCEPINFO* excepInfo, UINT* argError) {
    if (riid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    if (!params) params = &none;
    const host::MemberInfo* m = selectMember(table_, id, flags, *params);
    if (!m) return DISP_E_MEMBERNOTFOUND;
    // A handler of an event the call raises may release the client's last reference.
    AddRef();
    // Declared outside the try block so that the reference outlasts the catch handlers, which
    // still read table_ and interfaceId_.
    struct Hold {
        ControlObject* self;
        ~Hold() { self->Release(); }
    } hold{this};
    try {
        std::vector<int> slot;
        if (HRESULT hr = placeArguments(*m, *params, slot, argError); FAILED(hr)) return hr;
        const bool isPutRef = m->kind == host::MemberKind::PropertyPutRef;
        // Sized to the declared parameters, not to what the caller passed, so the member finds a
        // value for each parameter, given or default.
        host::Args given(m->params.size());
        for (size_t i = 0; i < m->params.size(); ++i) {
            const host::ParamInfo& p = m->params[i];
            const VARIANT* v = slot[i] >= 0 ? &params->rgvarg[slot[i]] : nullptr;
            if (!v || isMissing(*v)) {
                if (!p.optional) return DISP_E_PARAMNOTOPTIONAL;
                given[i] = p.defaultValue;
                // Forgets the caller's slot when it held only a missing-argument marker, so that
                // write-back does not overwrite the marker with a changed default.
                slot[i] = -1;
                continue;
            }
            try {
                given[i] = fromVariant(*v);
                checkConverts(given[i], p.type, isPutRef && i + 1 == m->params.size());
            } catch (const host::HostError& e) {
                // The index reported is the one in the caller's rgvarg, not the parameter's
                // position. For a two-parameter call by position, a bad first argument is reported
                // as 1.
                if (argError) *argError = UINT(slot[i]);
                return conversionFailure(e);
            }
        }
        // Comes after the argument checks, so a malformed call does not use up the one
        // initialisation and a client may still load state afterwards. It must come before the
        // member runs, which relies on the defaults being in place.
        ensureInitialised();
        // What the call changed in a by-reference argument goes back to the caller's variable,
        // even when the call then fails; what it left alone keeps the caller's value and type.
        host::Args args = given;
        auto writeBacks = [&]() -> HRESULT {
            HRESULT hr = S_OK;
            for (size_t i = 0; i < m->params.size() && i < args.size(); ++i) {
                // given keeps the values as they arrived and args is what the member worked on, so
                // comparing the two shows what the call changed.
                if (!m->params[i].byRef || slot[i] < 0 || args[i] == given[i]) continue;
                try {
                    writeBack(params->rgvarg[slot[i]], args[i]);
                } catch (const host::HostError& e) {
                    if (SUCCEEDED(hr) && argError) *argError = UINT(slot[i]);
                    // Only the first failure is kept for the caller, but the loop carries on so
                    // the other changed arguments still get back.
                    if (SUCCEEDED(hr)) hr = conversionFailure(e);
                }
            }
            return hr;
        };
        host::Variant value;
        try {
            value = host::invokeMember(*m, *object_, args);
        } catch (const host::HostError& e) {
            // The result is ignored on purpose: the member's own error is the one the client
            // should see.
            writeBacks();
            return raiseException(reportOf(e, table_.coclass), interfaceId_, excepInfo);
        }
        // A failed write-back ends the call before result is filled, so the caller gets either a
        // result or a failure, not both.
        if (HRESULT hr = writeBacks(); FAILED(hr)) return hr;
        if (result) toVariant(value, result);
        return S_OK;
    } catch (const host::HostError& e) {
        return raiseException(reportOf(e, table_.coclass), interfaceId_, excepInfo);
    } catch (const std::bad_alloc&) {
        return raiseException({E_OUTOFMEMORY, "Out of memory", table_.coclass}, interfaceId_,
                              excepInfo);
    } catch (const std::exception& e) {
        // This handler and the next turn any other exception into a COM error, since a C++
        // exception must not cross the interface into a client that may be written in another
        // language.
        return raiseException(unexpectedReport(e.what(), table_.coclass), interfaceId_, excepInfo);
    } catch (...) {
        return raiseException(unexpectedReport({}, table_.coclass), interfaceId_, excepInfo);
    }
}

// ---- Type and class information ----------------------------------------------------------

namespace {

// Marks this module, whichever binary holds it.
const char moduleAnchor = 0;

// The library registered for the controls, else the one the module holding this code carries.
HRESULT loadTypeLibrary(ITypeLib** out) {
    *out = nullptr;
    const host::LibraryInfo& lib = core::typeLibrary();
    const GUID libid = guidFromText(lib.attributes.uuid);
    if (SUCCEEDED(::LoadRegTypeLib(libid, lib.attributes.versionMajor, lib.attributes.versionMinor,
                                   LCID(lib.lcid), out))) {
        return S_OK;
    }
    HMODULE module = nullptr;
    // Finds the module from the address of moduleAnchor, so it works in a DLL as well as in an
    // executable. The reference count is left unchanged, so there is no handle to free.
    if (!::GetModuleHandleExW(
            GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
            reinterpret_cast<LPCWSTR>(&moduleAnchor), &module)) {
        return TYPE_E_LIBNOTREGISTERED;
    }
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = ::GetModuleFileNameW(module, path.data(), DWORD(path.size()));
        if (n == 0) return TYPE_E_LIBNOTREGISTERED;
        // When the buffer is too small the function returns the full buffer size, so only a
        // smaller count means the whole path fitted. Otherwise the buffer doubles, from 260 to 520
        // to 1040 characters, and the call is repeated.
        if (n < path.size()) {
            path.resize(n);
            break;
        }
        path.resize(path.size() * 2);
    }
    // REGKIND_NONE loads the library without registering it, so asking for type information leaves
    // the registry as it was.
    const HRESULT hr = ::LoadTypeLibEx(path.c_str(), REGKIND_NONE, out);
    if (FAILED(hr)) *out = nullptr;
    return hr;
}

}  // namespace

HRESULT ControlObject::loadTypeInfo(REFGUID guid, ITypeInfo** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    ITypeLib* lib = nullptr;
    HRESULT hr = loadTypeLibrary(&lib);
    if (FAILED(hr)) return hr;
    hr = lib->GetTypeInfoOfGuid(guid, out);
    // The type information keeps its own hold on the library that contains it, so this reference
    // can go at once.
    lib->Release();
    if (FAILED(hr)) *out = nullptr;
    return hr;
}

// Actually tries to load the interface's type information, so the answer is 0, still with S_OK,
// when no type library can be found.
HRESULT ControlObject::GetTypeInfoCount(UINT* count) {
    if (!count) return E_POINTER;
    ITypeInfo* info = nullptr;
    *count = SUCCEEDED(loadTypeInfo(interfaceId_, &info)) ? 1 : 0;
    if (info) info->Release();
    return S_OK;
}

HRESULT ControlObject::GetTypeInfo(UINT index, LCID, ITypeInfo** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (index != 0) return DISP_E_BADINDEX;
    return loadTypeInfo(interfaceId_, out);
}

// Describes the whole class, found by its class id, whereas GetTypeInfo describes only the
// dispatch interface.
HRESULT ControlObject::GetClassInfo(ITypeInfo** out) {
    return loadTypeInfo(classId_, out);
}

HRESULT ControlObject::GetGUID(DWORD kind, GUID* out) {
    if (!out) return E_POINTER;
    // The default event interface is the only kind answered. The output is cleared for any other
    // kind, so a caller that ignores the error does not use a stale id.
    if (kind != GUIDKIND_DEFAULT_SOURCE_DISP_IID) {
        *out = GUID_NULL;
        return E_INVALIDARG;
    }
    *out = eventId_;
    return S_OK;
}

HRESULT ControlObject::InterfaceSupportsErrorInfo(REFIID riid) {
    // Automation calls and the persistence calls report their failures through error objects.
    const bool reports = riid == IID_IDispatch || riid == interfaceId_ ||
                         riid == IID_IPersistStreamInit || riid == IID_IPersistPropertyBag;
    return reports ? S_OK : S_FALSE;
}

// ---- Events --------------------------------------------------------------------------------

HRESULT ControlObject::EnumConnectionPoints(IEnumConnectionPoints** out) {
    // These are the same two points that FindConnectionPoint answers for; a new one has to be
    // added in both places.
    return enumerateConnectionPoints({&events_, &ole_->notifyPoint()}, out);
}

HRESULT ControlObject::FindConnectionPoint(REFIID riid, IConnectionPoint** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (riid == IID_IPropertyNotifySink) {
        ole_->notifyPoint().AddRef();
        *out = &ole_->notifyPoint();
        return S_OK;
    }
    if (riid != eventId_) return CONNECT_E_NOCONNECTION;
    events_.AddRef();
    *out = &events_;
    return S_OK;
}

// ---- Persistence ---------------------------------------------------------------------------

void ControlObject::ensureInitialised() {
    if (initialised_) return;
    // Set before InitProperties runs, so a call that comes back in from there does not start the
    // initialisation a second time.
    initialised_ = true;
    // As when a container places a new control: the defaults, with no one to tell of a failing
    // step.
    try {
        lifecycle_->InitProperties();
    } catch (const std::exception&) {
    }
    ole_->initialisedNew();
    // Setting the defaults may have marked the object dirty through the site, but defaults are not
    // changes worth saving.
    dirty_ = false;
}

host::PropertyBag ControlObject::savedProperties() {
    ensureInitialised();
    host::PropertyBag bag;
    lifecycle_->WriteProperties(bag);
    return bag;
}

HRESULT ControlObject::GetClassID(CLSID* out) {
    if (!out) return E_POINTER;
    *out = classId_;
    return S_OK;
}

// S_FALSE is also a success code, so a caller has to compare with S_OK and not use SUCCEEDED.
HRESULT ControlObject::IsDirty() {
    return dirty_ ? S_OK : S_FALSE;
}

// Does the same work as ensureInitialised but reports a failing step to the client. Even then the
// control counts as initialised, so a second attempt gets E_UNEXPECTED.
HRESULT ControlObject::InitNew() {
    if (initialised_) return E_UNEXPECTED;
    initialised_ = true;
    HRESULT hr = S_OK;
    try {
        lifecycle_->InitProperties();
    } catch (const host::HostError& e) {
        hr = raiseError(reportOf(e, table_.coclass), IID_IPersistStreamInit);
    } catch (const std::exception&) {
        hr = E_FAIL;
    }
    ole_->initialisedNew();
    dirty_ = false;
    return hr;
}

HRESULT ControlObject::Load(IStream* stream) {
    if (!stream) return E_POINTER;
    if (initialised_) return E_UNEXPECTED;
    try {
        host::PropertyBag bag = readStream(stream);
        // Set only once the stream has been read, so after an unreadable stream the client can
        // still call InitNew or Load. If ReadProperties fails instead, the control stays
        // initialised with whatever it took in.
        initialised_ = true;
        lifecycle_->ReadProperties(bag);
        dirty_ = false;
        return S_OK;
    } catch (...) {
        dirty_ = false;
        return persistenceError(IID_IPersistStreamInit);
    }
}

HRESULT ControlObject::Save(IStream* stream, BOOL clearDirty) {
    if (!stream) return E_POINTER;
    try {
        const HRESULT hr = writeStream(savedProperties(), stream);
        // A failed write keeps the object dirty, so the container knows the changes are still
        // unsaved. Without clearDirty, as when saving a copy, the flag is left alone.
        if (SUCCEEDED(hr) && clearDirty) dirty_ = false;
        return hr;
    } catch (...) {
        return persistenceError(IID_IPersistStreamInit);
    }
}

HRESULT ControlObject::GetSizeMax(ULARGE_INTEGER* size) {
    if (!size) return E_POINTER;
    try {
        *size = streamSize(savedProperties());
        return S_OK;
    } catch (...) {
        return persistenceError(IID_IPersistStreamInit);
    }
}

HRESULT ControlObject::Load(IPropertyBag* bag, IErrorLog* errorLog) {
    if (!bag) return E_POINTER;
    if (initialised_) return E_UNEXPECTED;
    try {
        host::PropertyBag values = readPropertyBag(bag, errorLog, which_);
        // Follows the same order as the stream version: a bag that cannot be read leaves the
        // control uninitialised and open to another attempt.
        initialised_ = true;
        lifecycle_->ReadProperties(values);
        dirty_ = false;
        return S_OK;
    } catch (...) {
        dirty_ = false;
        return persistenceError(IID_IPersistPropertyBag);
    }
}

// The unnamed last parameter asks for all properties to be saved. It has no effect here: what
// WriteProperties puts in the bag is handed on either way.
HRESULT ControlObject::Save(IPropertyBag* bag, BOOL clearDirty, BOOL) {
    if (!bag) return E_POINTER;
    try {
        const HRESULT hr = writePropertyBag(savedProperties(), bag);
        if (SUCCEEDED(hr) && clearDirty) dirty_ = false;
        return hr;
    } catch (...) {
        return persistenceError(IID_IPersistPropertyBag);
    }
}

// Called from a catch block: the error that block caught, as the thread's error object.
HRESULT ControlObject::persistenceError(REFIID iid) {
    try {
        // Rethrows the exception in flight so that one set of handlers serves all the persistence
        // calls. Outside a catch block there is nothing to rethrow, and the program would
        // terminate.
        throw;
    } catch (const host::HostError& e) {
        return raiseError(reportOf(e, table_.coclass), iid);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (const std::exception& e) {
        return raiseError(unexpectedReport(e.what(), table_.coclass), iid);
    } catch (...) {
        return E_FAIL;
    }
}

}  // namespace corvane::com
