// A small OLE container: top-level windows with a client site, an in-place site and ambient
// properties, holding the registered controls made by class id. It builds a ribbon in each
// through IDispatch, drives the controls' windows with real mouse and keyboard messages and
// checks what a user of the container would see: highlights, events with their arguments,
// tracked menus, the live field controls, the form dragged by its title bar, the window buttons,
// and a control saved into a property bag and loaded into a second form. Each window shows what
// its in-memory twin, measured in the same fonts, renders; with fixed metrics the main ribbon
// matches, outside text, the reference picture the Linux renderer drew of it (the second
// argument). Screenshots go to the folder given as the first argument. Exit code 0 when every
// check passed.
#include <windows.h>

#include <commctrl.h>
#include <ocidl.h>
#include <olectl.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "ComRef.h"
#include "EventSink.h"
#include "Invocation.h"
#include "LateObject.h"
#include "MemoryBag.h"
#include "Value.h"
#include "classic/ClassicInterface.h"
#include "classic/VERIrazarUravuduz.h"
#include "core/ControlInterface.h"
#include "core/DEREdededUriderav.h"
#include "host/InMemoryContainer.h"
#include "host/InMemoryForm.h"
#include "host/InMemoryImageList.h"
#include "host/PngCodec.h"
#include "host/TextMetrics.h"
#include "views/win/GdiPainter.h"
#include "views/win/GdiRenderer.h"
#include "views/win/GdiTextMetrics.h"

using namespace corvane;
using latebound::Call;
using latebound::ComRef;
using latebound::EventSink;
using latebound::LateObject;
using latebound::MemoryBag;
using latebound::Value;

namespace {

// ---- Checks --------------------------------------------------------------------------------

int failures = 0;
// Both counters change in check alone. The last line of main prints them, and failures also
// decides the exit code.
int passes = 0;

// Prints one PASS or FAIL line and counts it, adding the detail after a colon when it is not
// empty. A failed check does not stop the run, so a caller that needs the checked thing to go on
// must test it again itself, as embed does after CoCreateInstance.
void check(bool ok, const std::string& what, const std::string& detail = {}) {
    std::printf("%s %s%s%s\n", ok ? "PASS" : "FAIL", what.c_str(), detail.empty() ? "" : ": ",
                detail.c_str());
    // Flushed line by line, so that the results so far are out even if a later step hangs or ends
    // the process.
    std::fflush(stdout);
    (ok ? passes : failures)++;
}

std::string narrow(const std::wstring& w) {
    return latebound::narrow(w);
}

// Runs the thread's messages until none is left.
void pump() {
    // One pass over the queue is not enough: handling a message can post others, and windows react
    // a little later. Each round empties the queue and then waits up to 20 ms for new input, so a
    // call with nothing to do takes about 80 ms. The wait ends early when input arrives, and the
    // next round handles it.
    for (int round = 0; round < 4; ++round) {
        MSG msg;
        // The null window handle takes messages for every window of the thread, so the form, the
        // control's window, its live child controls and dropped-down popups are all served here.
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
}

// ---- Keys for tracked menus ----------------------------------------------------------------

// Keys typed into the next menu the container's windows see open: the menu loop tells its owner
// it waits for input (WM_ENTERIDLE), and the keys are posted to the menu window then.
std::deque<std::vector<WORD>> menuKeys;

// The window procedure of the forms. It lets a test answer a tracked menu: the menu loop blocks
// the code that opened it, so the keys have to be queued in menuKeys beforehand and are released
// from here, inside that loop.
LRESULT CALLBACK formProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_ENTERIDLE && wParam == MSGF_MENU && !menuKeys.empty()) {
        // One key set is taken off the queue before it is posted. The menu loop reports idle again
        // once it has used the keys, and a set left in the queue would then be typed a second
        // time.
        std::vector<WORD> keys = menuKeys.front();
        menuKeys.pop_front();
        // For MSGF_MENU, lParam is the handle of the menu's window. The form itself stands in when
        // it is null.
        HWND target = lParam ? HWND(lParam) : hwnd;
        // Posted and not sent, because the menu loop reads its keys from the message queue. The
        // lParam 1 is a repeat count of one; 0xC0000001 adds the "was down" and "is going up" bits
        // that a real key release carries.
        for (WORD k : keys) {
            ::PostMessageW(target, WM_KEYDOWN, k, 1);
            ::PostMessageW(target, WM_KEYUP, k, LPARAM(0xC0000001));
        }
        return 0;
    }
    if (message == WM_CLOSE) return 0;  // the checks decide when a form goes
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

// Makes and shows a top-level form. Width and height are the outer size, frame and title included,
// so the client area is smaller; embed corrects for that where an exact client width matters.
HWND makeForm(const wchar_t* title, int x, int y, int width, int height) {
    // A window class can be registered once per process under its name, so the flag makes later
    // forms reuse the class of the first.
    static bool registered = false;
    if (!registered) {
        WNDCLASSW wc{};
        wc.lpfnWndProc = formProc;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        // Win32 takes a system colour index plus one in place of a brush handle.
        wc.hbrBackground = HBRUSH(COLOR_WINDOW + 1);
        wc.lpszClassName = L"CorvaneContainerForm";
        ::RegisterClassW(&wc);
        registered = true;
    }
    // WS_CLIPCHILDREN keeps the form's own background painting out of the area that the control's
    // window covers.
    HWND hwnd = ::CreateWindowExW(0, L"CorvaneContainerForm", title,
                                  WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, x, y, width, height,
                                  nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    ::ShowWindow(hwnd, SW_SHOWNORMAL);
    ::UpdateWindow(hwnd);
    return hwnd;
}

// ---- The site ------------------------------------------------------------------------------

// The client site, in-place site and ambient properties of one control in one form window.
class Site final : public IOleClientSite, public IOleInPlaceSite, public IDispatch {
public:
    // The font offered as the ambient font. The size is a currency value scaled by 10000, so 80000
    // means 8 points. If the font cannot be made, font_ stays null and Invoke answers that there
    // is no such member.
    explicit Site(HWND window) : window_(window) {
        FONTDESC desc{sizeof desc,     const_cast<LPOLESTR>(L"Tahoma"),
                      {80000, 0},      FW_NORMAL,
                      DEFAULT_CHARSET, FALSE,
                      FALSE,           FALSE};
        ::OleCreateFontIndirect(&desc, IID_IFontDisp, reinterpret_cast<void**>(&font_));
    }
    // Gives back the site's own reference. References handed out by Invoke were added separately
    // and belong to their receivers.
    ~Site() {
        if (font_) font_->Release();
    }
    // Where the control goes, in pixels of the form's client area. embed has to fill it before the
    // in-place activation, because GetWindowContext hands it out as both the position and the
    // clipping rectangle.
    RECT rect{0, 0, 0, 0};
    // Set by OnInPlaceActivate; embed reads it after DoVerb, so that a verb that reports success
    // without activating the control still fails the check.
    bool activated = false;
    bool deactivated = false;

    // The casts matter: each of the three bases has its own interface pointer inside the object,
    // and the caller uses the returned address as exactly the interface it asked for. IUnknown
    // goes through IOleClientSite in this single place, so the object keeps one identity, as COM
    // requires.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        *out = nullptr;
        if (riid == IID_IUnknown || riid == IID_IOleClientSite) {
            *out = static_cast<IOleClientSite*>(this);
        } else if (riid == IID_IOleWindow || riid == IID_IOleInPlaceSite) {
            *out = static_cast<IOleInPlaceSite*>(this);
        } else if (riid == IID_IDispatch) {
            *out = static_cast<IDispatch*>(this);
        } else {
            // The out pointer was set to null on entry, so a refused request leaves no stale
            // address with the caller.
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    // The count serves COM's calling rules and deletes nothing, not even at zero: the unique_ptr
    // in Hosted owns the site. The site must therefore stay alive until close has withdrawn it
    // with SetClientSite(nullptr).
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
    ULONG STDMETHODCALLTYPE Release() override { return --refs_; }  // lives with the form

    // IOleClientSite
    HRESULT STDMETHODCALLTYPE SaveObject() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetMoniker(DWORD, DWORD, IMoniker** m) override {
        *m = nullptr;
        return E_NOTIMPL;
    }
    // There is no container object to enumerate, so the control gets a null pointer and a failure
    // and has to work from the site alone.
    HRESULT STDMETHODCALLTYPE GetContainer(IOleContainer** c) override {
        *c = nullptr;
        return E_NOINTERFACE;
    }
    HRESULT STDMETHODCALLTYPE ShowObject() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnShowWindow(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE RequestNewObjectLayout() override { return E_NOTIMPL; }

    // IOleInPlaceSite
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* w) override {
        *w = window_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE CanInPlaceActivate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnInPlaceActivate() override {
        activated = true;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE OnUIActivate() override { return S_OK; }
    // Describes the surroundings for in-place activation. Frame and document interfaces are null,
    // so there is no menu or toolbar space to negotiate. Position and clip are the same rectangle,
    // so nothing of the control is cut off, and no accelerator table is offered.
    HRESULT STDMETHODCALLTYPE GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** doc,
                                               LPRECT pos, LPRECT clip,
                                               LPOLEINPLACEFRAMEINFO info) override {
        *frame = nullptr;
        *doc = nullptr;
        *pos = rect;
        *clip = rect;
        info->fMDIApp = FALSE;
        info->hwndFrame = window_;
        info->haccel = nullptr;
        info->cAccelEntries = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Scroll(SIZE) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE OnUIDeactivate(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnInPlaceDeactivate() override {
        deactivated = true;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DiscardUndoState() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE DeactivateAndUndo() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnPosRectChange(LPCRECT) override { return S_OK; }

    // IDispatch: the ambient properties.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* n) override {
        *n = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    // Ambient properties are addressed by their standard dispatch ids, so no name needs to be
    // resolved and none is known here.
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
        return DISP_E_UNKNOWNNAME;
    }
    // Answers reads of two ambient properties, user mode and font; other ids get "member not
    // found", on which a control falls back to its own default.
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT* result,
                                     EXCEPINFO*, UINT*) override {
        // A call without a place for the result cannot be a property read, which is the one thing
        // this dispatch offers.
        if (!result) return E_POINTER;
        ::VariantInit(result);
        // Recorded ahead of the switch, so ids that are then refused are listed as well.
        ambientReads.push_back(id);
        switch (id) {
            case DISPID_AMBIENT_USERMODE:
                result->vt = VT_BOOL;
                // True tells the control that it runs in a live form and is not being designed.
                result->boolVal = VARIANT_TRUE;
                return S_OK;
            case DISPID_AMBIENT_FONT:
                if (!font_) return DISP_E_MEMBERNOTFOUND;
                result->vt = VT_DISPATCH;
                result->pdispVal = font_;
                // The reference travels with the result: the receiver releases it, usually through
                // VariantClear, while the site keeps its own.
                font_->AddRef();
                return S_OK;
            default:
                return DISP_E_MEMBERNOTFOUND;
        }
    }
    // The ids asked for, in order and with repeats. main searches it to learn whether the control
    // consulted its container.
    std::vector<DISPID> ambientReads;

private:
    HWND window_;
    IFontDisp* font_ = nullptr;
    ULONG refs_ = 1;
};

// The container's sink of property-changed notices.
class NotifySink final : public IPropertyNotifySink {
public:
    // Ids of the changed properties in order of arrival, repeats included. main clears it just
    // before the ribbon is built, so that its check counts notices from the building steps alone.
    std::vector<DISPID> changed;
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        *out = nullptr;
        if (riid != IID_IUnknown && riid != IID_IPropertyNotifySink) return E_NOINTERFACE;
        *out = this;
        AddRef();
        return S_OK;
    }
    // As with the site, the count deletes nothing. The sink is a plain member of Hosted and lives
    // as long as that does.
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
    ULONG STDMETHODCALLTYPE Release() override { return --refs_; }
    HRESULT STDMETHODCALLTYPE OnChanged(DISPID id) override {
        changed.push_back(id);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE OnRequestEdit(DISPID) override { return S_OK; }

private:
    ULONG refs_ = 1;
};

// ---- The ParentForm ------------------------------------------------------------------------

// The form object the container gives the main control: its window's place in twips, Move and
// Unload acting on the window (Unload is recorded; the checks close the window themselves).
ComRef<LateObject> parentFormOf(HWND window, int* unloads) {
    // Builds the form object from closures over the window handle and the counter. The counter is
    // held by address, so it has to outlive the returned object and whatever control keeps a
    // reference to it.
    ComRef<LateObject> form = LateObject::create();
    // Read anew on every call, so Left and Top follow the window after a move instead of keeping
    // the place it had at the start.
    auto rect = [window] {
        RECT r{};
        ::GetWindowRect(window, &r);
        return r;
    };
    // There are 15 twips to a pixel at 96 dots per inch: a window at pixel 40 reports Left 600.
    form->method(L"Left",
                 [rect](const std::vector<Value>&) { return Value::i4(long(rect().left) * 15); });
    form->method(L"Top",
                 [rect](const std::vector<Value>&) { return Value::i4(long(rect().top) * 15); });
    // Takes the new place in twips and keeps the window's size and stacking order. With 1200 and
    // 1050 as arguments the window goes to pixel 80, 70. Arguments after the second are ignored,
    // and with fewer than two nothing moves.
    form->method(L"Move", [window](const std::vector<Value>& args) {
        if (args.size() >= 2) {
            const int x = std::stoi(args[0].str()) / 15, y = std::stoi(args[1].str()) / 15;
            ::SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        return Value();
    });
    // Counts and leaves the window standing, because the save and reload checks still need the
    // form after the close button has been clicked.
    form->method(L"Unload", [unloads](const std::vector<Value>&) {
        ++*unloads;
        return Value();
    });
    // Window handles fit into 32 bits even in a 64-bit process, so the narrowing to a long loses
    // nothing.
    form->property(L"hwnd", Value::i4(HandleToLong(window)));
    return form;
}

// ---- Pictures ------------------------------------------------------------------------------

// A picture object holding a bitmap of the host's generated picture for the key (a dark frame
// around a checkerboard of the key's colour), the picture the script runner's image list makes
// for Host.ImageList.Add key, 24, 24, so that both draw the same pixels.
ComRef<IDispatch> generatedPicture(const std::wstring& key) {
    const host::PictureRef made = host::InMemoryImageList::generatedPicture(narrow(key), 24, 24);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = made->width();
    // The negative height asks for a bitmap with its top row first, the order in which the
    // picture's pixels are copied below.
    info.bmiHeader.biHeight = -made->height();
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    // Without a bitmap the caller gets an empty reference, and the image-list entry then carries
    // no picture.
    if (!bitmap) return {};
    // At 32 bits per pixel the rows have no padding, so the whole picture, 24 times 24 or 576
    // values here, goes over in one copy.
    std::copy(made->pixels().begin(), made->pixels().end(), static_cast<uint32_t*>(bits));
    PICTDESC desc{};
    desc.cbSizeofstruct = sizeof desc;
    desc.picType = PICTYPE_BITMAP;
    desc.bmp.hbitmap = bitmap;
    ComRef<IDispatch> picture;
    // TRUE makes the picture object the owner of the bitmap, which it deletes with itself. That
    // handover happens on success only, so after a failure the bitmap is deleted here.
    if (FAILED(::OleCreatePictureIndirect(&desc, IID_IPictureDisp, TRUE, picture.outVoid())))
        ::DeleteObject(bitmap);
    return picture;
}

// The image list the controls read: ListImages with Count and Item(key or position), each with
// its Key and Picture.
struct Images {
    ComRef<LateObject> list;
    ComRef<LateObject> images;
    std::vector<ComRef<LateObject>> entries;
};

// Builds an image list out of late-bound objects. Positions start at 1 and follow the order of the
// keys: for save, paste, cut and table, Item(3) and Item("cut") are the same entry. Keys are
// compared exactly, case included.
Images makeImages(const std::vector<std::wstring>& keys) {
    Images made{LateObject::create(), LateObject::create(), {}};
    for (size_t i = 0; i < keys.size(); ++i) {
        ComRef<LateObject> entry = LateObject::create();
        entry->property(L"Key", Value::text(keys[i]));
        entry->property(L"Picture", Value::object(generatedPicture(keys[i]).get()));
        entry->property(L"Index", Value::i2(short(i + 1)));
        made.entries.push_back(entry);
    }
    // The closure below gets copies of the references and of the keys, so Item goes on working
    // after this function's locals are gone.
    std::vector<ComRef<LateObject>> entries = made.entries;
    made.images->method(L"Item", [entries, keys](const std::vector<Value>& args) {
        if (args.size() == 1 && args[0].type() == VT_BSTR) {
            for (size_t i = 0; i < keys.size(); ++i) {
                if (keys[i] == args[0].str()) return Value::object(entries[i].get());
            }
        } else if (args.size() == 1) {
            // A single argument that is not text is read as a position. With four entries 1 to 4
            // are found, while 0 and 5 fall through to the error.
            const long index = std::stol(args[0].str());
            if (index >= 1 && size_t(index) <= entries.size())
                return Value::object(entries[size_t(index) - 1].get());
        }
        // Reached for an unknown key, a position out of range and a wrong number of arguments.
        // Raised turns into an error of the late-bound call, so the control sees the failure a
        // real list would give.
        throw latebound::Raised{35601, L"Element not found", L"ListImages"};
    });
    made.images->property(L"Count", Value::i2(short(keys.size())));
    made.list->property(L"ListImages", Value::object(made.images.get()));
    return made;
}

// ---- Ribbon steps --------------------------------------------------------------------------

// One call of the ribbon's building, made the same way on the control in the form and on its
// in-memory twin, which tells where the control put each element.
struct Arg {
    enum Kind { Text, Flag, Long, Key } kind;  // Key: an image-list key (empty on the twin)
    std::wstring text;
    long number = 0;
};
// The four short makers t, f, n and key keep the step tables readable. A flag is stored in number
// as 1 or 0, and the field that a kind does not use stays empty or zero.
Arg t(const wchar_t* s) {
    return {Arg::Text, s, 0};
}
Arg f(bool b) {
    return {Arg::Flag, L"", b ? 1 : 0};
}
Arg n(long v) {
    return {Arg::Long, L"", v};
}
Arg key(const wchar_t* s) {
    return {Arg::Key, s, 0};
}
// A step may give fewer arguments than its member takes: runOnControl then leaves the rest out of
// the call, and runOnTwin fills in the defaults from the dispatch table. Flags is either a method
// call or a property put.
struct Step {
    const wchar_t* member;
    WORD flags;
    std::vector<Arg> args;
};

// The steps that build the main ribbon, kept in one table so that the first form, its twin, the
// reloaded form and the fixed-metrics form get identical calls. Owners come before what names
// them: tab home, then category clip, then button paste, then its menu entries, with the backslash
// keys after the entry special. Refresh follows once everything has been added.
const std::vector<Step>& mainSteps() {
    static const std::vector<Step> steps = {
        {L"Caption", DISPATCH_PROPERTYPUT, {t(L"Report - Container")}},
        {L"AddTopButton", DISPATCH_METHOD, {t(L"qa_save"), t(L"Save"), key(L"save"), t(L"Save")}},
        {L"AddTab", DISPATCH_METHOD, {t(L"home"), t(L"Home"), f(true)}},
        {L"AddTab", DISPATCH_METHOD, {t(L"insert"), t(L"Insert"), f(true)}},
        {L"AddCat", DISPATCH_METHOD, {t(L"clip"), t(L"home"), t(L"Clipboard"), f(true), t(L"")}},
        {L"AddButton",
         DISPATCH_METHOD,
         {t(L"paste"), t(L"clip"), t(L"Paste"), key(L"paste"), f(true), t(L"Paste"), f(false)}},
        {L"AddButtonMenu", DISPATCH_METHOD, {t(L"paste"), t(L"keep"), t(L"Keep Formatting")}},
        {L"AddButtonMenu",
         DISPATCH_METHOD,
         {t(L"paste"), t(L"special"), t(L"Paste Special"), f(true)}},
        {L"AddButtonMenu", DISPATCH_METHOD, {t(L"paste"), t(L"special\\text"), t(L"Text")}},
        {L"AddButtonMenu", DISPATCH_METHOD, {t(L"paste"), t(L"special\\html"), t(L"HTML")}},
        {L"AddButton",
         DISPATCH_METHOD,
         {t(L"cut"), t(L"clip"), t(L"Cut"), key(L"cut"), f(false), t(L"Cut"), f(false)}},
        {L"AddCat", DISPATCH_METHOD, {t(L"font"), t(L"home"), t(L"Font"), f(false), t(L"")}},
        {L"AddComboBox",
         DISPATCH_METHOD,
         {t(L"fontname"), t(L"font"), t(L"Font"), t(L"Font name"), t(L"cboFont"), n(1500)}},
        {L"AddComboBoxItem", DISPATCH_METHOD, {t(L"cboFont"), t(L"Tahoma")}},
        {L"AddComboBoxItem", DISPATCH_METHOD, {t(L"cboFont"), t(L"Verdana")}},
        {L"AddTextBox",
         DISPATCH_METHOD,
         {t(L"indent"), t(L"font"), t(L"Indent"), t(L"Left indent"), t(L"txtIndent"), n(900)}},
        {L"AddLabel",
         DISPATCH_METHOD,
         {t(L"spacing"), t(L"font"), t(L"Spacing"), f(false), t(L""), f(false), t(L"1.15")}},
        {L"AddCat", DISPATCH_METHOD, {t(L"doc"), t(L"home"), t(L"Document"), f(false), t(L"")}},
        {L"AddDatePicker",
         DISPATCH_METHOD,
         {t(L"due"), t(L"doc"), t(L"Due"), t(L"Due date"), t(L"dpDue")}},
        {L"AddProgressBar",
         DISPATCH_METHOD,
         {t(L"words"), t(L"doc"), t(L"Words"), t(L"Words"), t(L"progWords"), n(1200), n(0),
          n(100)}},
        {L"AddCat", DISPATCH_METHOD, {t(L"tables"), t(L"insert"), t(L"Tables"), f(false), t(L"")}},
        {L"AddButton",
         DISPATCH_METHOD,
         {t(L"table"), t(L"tables"), t(L"Table"), key(L"table"), f(false), t(L"Table"), f(false)}},
        {L"Refresh", DISPATCH_METHOD, {}},
        {L"ComboBoxRefresh", DISPATCH_METHOD, {}},
        {L"ProgressBarUpdate", DISPATCH_METHOD, {t(L"progWords"), n(40)}},
        // As a form's resize handler does once it is laid out: the title is split and placed.
        {L"Resize", DISPATCH_METHOD, {}},
    };
    return steps;
}

// The classic counterpart. Theme comes first, so that the Refresh at the end builds tabs and
// buttons with that theme's pictures and colours. AddButton takes a position in the image list
// here, not a key, and leaves out its last two arguments, the flag and the tooltip.
const std::vector<Step>& classicSteps() {
    static const std::vector<Step> steps = {
        {L"Theme", DISPATCH_PROPERTYPUT, {n(1)}},
        {L"Caption", DISPATCH_PROPERTYPUT, {t(L"Classic - Container")}},
        {L"AddTab", DISPATCH_METHOD, {t(L"home"), t(L"Home")}},
        {L"AddTab", DISPATCH_METHOD, {t(L"view"), t(L"View")}},
        {L"AddCat", DISPATCH_METHOD, {t(L"clip"), t(L"home"), t(L"Clipboard"), f(false)}},
        {L"AddButton", DISPATCH_METHOD, {t(L"cut"), t(L"clip"), t(L"Cut"), n(2)}},
        {L"AddButton", DISPATCH_METHOD, {t(L"copy"), t(L"clip"), t(L"Copy"), n(3)}},
        {L"Refresh", DISPATCH_METHOD, {}},
    };
    return steps;
}

// Makes the step as a late-bound call by name, the way a script would. Success prints nothing; a
// failure is counted as a failed check under the member's name, and the caller's loop goes on with
// the next step.
bool runOnControl(IDispatch* control, const Step& s, bool keyAsIndex) {
    Call call(control, s.member, s.flags);
    for (const Arg& a : s.args) {
        switch (a.kind) {
            case Arg::Text:
                call.arg(Value::text(a.text));
                break;
            case Arg::Key:
                // With keyAsIndex the key's text is dropped and position 1 is passed, for an
                // interface that addresses pictures by number.
                call.arg(keyAsIndex ? Value::i2(1) : Value::text(a.text));
                break;
            case Arg::Flag:
                call.arg(Value::flag(a.number != 0));
                break;
            case Arg::Long:
                call.arg(Value::i4(a.number));
                break;
        }
    }
    latebound::Outcome o = call.run();
    if (!o.ok()) check(false, "call " + narrow(s.member), o.what());
    return o.ok();
}

// Makes the same step on the in-memory control by way of its dispatch table, so names, conversions
// and defaults come from the table the real control is described by.
void runOnTwin(host::Object& twin, const host::InterfaceInfo& table, const Step& s,
               bool keyAsIndex) {
    const host::MemberKind kind =
        s.flags == DISPATCH_PROPERTYPUT ? host::MemberKind::PropertyPut : host::MemberKind::Method;
    const host::MemberInfo* m = table.find(narrow(s.member), kind);
    // A member the table does not have is passed over quietly; the call on the real control
    // reports it.
    if (!m) return;
    // One slot per declared parameter, not per given argument. The classic AddButton step gives
    // four values, and the slots after them take the table's defaults.
    host::Args args(m->params.size());
    for (size_t i = 0; i < m->params.size(); ++i) {
        if (i >= s.args.size()) {
            args[i] = m->params[i].defaultValue;
            continue;
        }
        const Arg& a = s.args[i];
        switch (a.kind) {
            case Arg::Text:
                args[i] = host::Variant(narrow(a.text));
                break;
            case Arg::Key:
                args[i] = keyAsIndex ? host::Variant(int16_t(1)) : host::Variant(narrow(a.text));
                break;
            case Arg::Flag:
                args[i] = host::Variant::boolean(a.number != 0);
                break;
            case Arg::Long:
                args[i] = host::Variant(int32_t(a.number));
                break;
        }
    }
    try {
        // A failure on the twin is not a check of its own. The control's call has already been
        // checked, and a twin that went another way shows up later as pixels that differ.
        host::invokeMember(*m, twin, args);
    } catch (const std::exception&) {
    }
}

// ---- A control in a form -------------------------------------------------------------------

struct Hosted {
    // One embedded control with everything the container holds for it. There is no destructor that
    // undoes the embedding: whoever calls embed has to call close, which takes the parts down in
    // the order they need.
    HWND form = nullptr;
    std::unique_ptr<Site> site;
    ComRef<IOleObject> ole;
    ComRef<IDispatch> dispatch;
    ComRef<EventSink> events;
    // The connection point keeps the address of this member between Advise and Unadvise, so a
    // Hosted must stay where it is while the control lives.
    NotifySink notices;
    DWORD noticeCookie = 0;
    // The control's own window, asked for after the activation. It belongs to the control, so
    // close does not destroy it directly.
    HWND window = nullptr;
    IID eventIid{};

    // Takes the embedding down from the inside out: sinks off, control closed without saving, site
    // withdrawn, references dropped, form destroyed last. The parts are tested before use, so a
    // Hosted whose embed failed early, or never ran, can be closed too.
    void close() {
        if (events) events->unadvise();
        if (ole) {
            auto points = ole.query<IConnectionPointContainer>(IID_IConnectionPointContainer);
            ComRef<IConnectionPoint> point;
            if (points &&
                SUCCEEDED(points->FindConnectionPoint(IID_IPropertyNotifySink, point.out())))
                point->Unadvise(noticeCookie);
            ole->Close(OLECLOSE_NOSAVE);
            // The control has to let go of the site before the Hosted, which owns it, goes away.
            ole->SetClientSite(nullptr);
        }
        dispatch = {};
        ole = {};
        if (form) ::DestroyWindow(form);
        form = nullptr;
    }
    // The events received so far, as "Name arg arg".
    std::vector<std::string> eventLines(const std::vector<std::string>& names) const {
        std::vector<std::string> out;
        for (const latebound::ReceivedEvent& e : events->received()) {
            // Dispatch ids start at 1 and the names at index 0, so id 1 is names[0]. An id outside
            // the list is shown as its number.
            std::string line = e.dispid >= 1 && size_t(e.dispid) <= names.size()
                                   ? names[size_t(e.dispid) - 1]
                                   : std::to_string(e.dispid);
            // A blank goes before each argument, even an empty one. An event ButtonClick with the
            // arguments "keep" and "" becomes "ButtonClick keep " with a blank at its end, which
            // is why main compares against exactly that text.
            for (const std::wstring& a : e.args) line += " " + narrow(a);
            out.push_back(line);
        }
        return out;
    }
};

// Makes the control of the class in a new form, with the site's ambient properties read first,
// then a new control's defaults or the bag's properties, then in-place activation at the top
// of the form, as wide as its client area (clientWidth pixels when given).
bool embed(Hosted& h, const std::string& classUuid, const wchar_t* title, int x, int y,
           MemoryBag* bag = nullptr, int clientWidth = 0) {
    h.form = makeForm(title, x, y, 900, 420);
    h.site = std::make_unique<Site>(h.form);
    RECT client{};
    ::GetClientRect(h.form, &client);
    // The frame's share of the width stays the same, so the outer width is corrected by what the
    // client area lacks. With an outer width of 900, a client width of 884 and 800 wanted, the
    // form becomes 816 wide.
    if (clientWidth > 0 && client.right != clientWidth) {
        RECT outer{};
        ::GetWindowRect(h.form, &outer);
        ::SetWindowPos(h.form, nullptr, 0, 0, outer.right - outer.left + clientWidth - client.right,
                       outer.bottom - outer.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        ::GetClientRect(h.form, &client);
    }
    // The control gets the full client width and the top 150 pixels of the form.
    h.site->rect = {0, 0, client.right, 150};
    CLSID clsid{};
    // The interface table keeps the bare identifier, while CLSIDFromString expects it in braces.
    const std::wstring text = latebound::widen("{" + classUuid + "}");
    ::CLSIDFromString(text.c_str(), &clsid);
    HRESULT hr =
        ::CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject, h.ole.outVoid());
    check(SUCCEEDED(hr), narrow(title) + ": made by class id");
    // Nothing below can run without the object, and the check above has already counted the
    // failure.
    if (FAILED(hr)) return false;
    DWORD misc = 0;
    h.ole->GetMiscStatus(DVASPECT_CONTENT, &misc);
    check((misc & OLEMISC_SETCLIENTSITEFIRST) != 0 && (misc & OLEMISC_ACTIVATEWHENVISIBLE) != 0,
          narrow(title) + ": misc status asks for the site first");
    // This has to come before Load or InitNew, as the status flag just checked demands: the
    // control may consult the site's ambient properties while it sets itself up.
    h.ole->SetClientSite(h.site.get());
    auto persist = h.ole.query<IPersistPropertyBag>(IID_IPersistPropertyBag);
    // Exactly one of the two runs, because a control is either loaded or initialised as new. The
    // bag goes in twice, once as the property bag and once as the error log.
    hr = bag ? persist->Load(bag, bag) : persist->InitNew();
    check(SUCCEEDED(hr), narrow(title) + (bag ? ": loaded from the bag" : ": new"));
    h.dispatch = h.ole.query<IDispatch>(IID_IDispatch);
    auto info = h.ole.query<IProvideClassInfo2>(IID_IProvideClassInfo2);
    // The control is asked for its default event interface, so the sink connects to what the
    // object itself declares and not to an identifier known beforehand.
    info->GetGUID(GUIDKIND_DEFAULT_SOURCE_DISP_IID, &h.eventIid);
    h.events = EventSink::create(h.eventIid);
    check(h.events->advise(h.ole.get()), narrow(title) + ": event sink advised");
    auto points = h.ole.query<IConnectionPointContainer>(IID_IConnectionPointContainer);
    ComRef<IConnectionPoint> point;
    hr = points->FindConnectionPoint(IID_IPropertyNotifySink, point.out());
    check(SUCCEEDED(hr) && SUCCEEDED(point->Advise(&h.notices, &h.noticeCookie)),
          narrow(title) + ": property notice sink advised");
    {
        // The point lists the sink under its cookie.
        ComRef<IEnumConnections> connections;
        // Cleared beforehand, so that a slot the enumerator did not fill has no pointer to
        // release.
        CONNECTDATA listed[2]{};
        ULONG fetched = 0;
        // Two entries are asked for although one is expected: S_FALSE then says that the list
        // ended early, and together with fetched being 1 it proves that the sink is listed once
        // and alone.
        const bool enumerated = point && SUCCEEDED(point->EnumConnections(connections.out())) &&
                                connections && connections->Next(2, listed, &fetched) == S_FALSE;
        // The enumerator hands out a reference with each entry, and it has to be given back. The
        // pointers are merely compared afterwards, which is possible because the sink is not
        // destroyed by a release.
        for (ULONG i = 0; i < fetched; ++i)
            if (listed[i].pUnk) listed[i].pUnk->Release();
        check(enumerated && fetched == 1 && listed[0].dwCookie == h.noticeCookie &&
                  listed[0].pUnk == static_cast<IUnknown*>(&h.notices),
              narrow(title) + ": the notice point lists the sink");
    }
    // OLE extents are in hundredths of a millimetre, 2540 to the inch, here at 96 pixels to the
    // inch: 150 pixels become 3969 after rounding. The size is set before the activation.
    SIZEL extent{MulDiv(client.right, 2540, 96), MulDiv(150, 2540, 96)};
    h.ole->SetExtent(DVASPECT_CONTENT, &extent);
    hr = h.ole->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, h.site.get(), 0, h.form, &h.site->rect);
    check(SUCCEEDED(hr) && h.site->activated, narrow(title) + ": activated in place");
    auto inPlace = h.ole.query<IOleInPlaceObject>(IID_IOleInPlaceObject);
    if (inPlace) inPlace->GetWindow(&h.window);
    check(h.window && ::GetParent(h.window) == h.form,
          narrow(title) + ": the control's window is a child of the form");
    // Lets the new window receive its first messages and paint before anyone takes its picture.
    pump();
    return h.window != nullptr;
}

// ---- Pictures of windows -------------------------------------------------------------------

views::win::RenderedSurface grab(HWND window) {
    RECT r{};
    ::GetClientRect(window, &r);
    views::win::RenderedSurface image;
    image.width = r.right;
    image.height = r.bottom;
    image.pixels.assign(size_t(image.width) * size_t(image.height), 0);
    // An empty client area gives an empty picture and touches no GDI object.
    if (image.width <= 0 || image.height <= 0) return image;
    HDC source = ::GetDC(window);
    HDC memory = ::CreateCompatibleDC(source);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = image.width;
    info.bmiHeader.biHeight = -image.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP dib = ::CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    // The earlier bitmap is remembered because a bitmap cannot be deleted while it is selected
    // into a device context; it goes back in before the new one is deleted.
    HGDIOBJ old = ::SelectObject(memory, dib);
    ::BitBlt(memory, 0, 0, image.width, image.height, source, 0, 0, SRCCOPY);
    ::GdiFlush();
    // GDI may hold drawing calls back in a batch, so these bits can be read only after the flush
    // above.
    const auto* px = static_cast<const uint32_t*>(bits);
    // The fourth byte carries no colour and GDI gives no promise about it, so it is masked out;
    // otherwise two equal pictures could compare as different.
    for (size_t i = 0; i < image.pixels.size(); ++i) image.pixels[i] = px[i] & 0xFFFFFF;
    ::SelectObject(memory, old);
    ::DeleteObject(dib);
    ::DeleteDC(memory);
    ::ReleaseDC(window, source);
    return image;
}

// A screenshot that cannot be written counts as a failed check, but the run goes on, since the
// comparisons use the picture in memory.
void save(const views::win::RenderedSurface& image, const std::string& folder,
          const std::string& name) {
    try {
        views::win::writeBmp(image, folder + "\\" + name + ".bmp");
    } catch (const std::exception& e) {
        check(false, "screenshot " + name, e.what());
    }
}

// Pixels that differ inside a rectangle of two pictures of one size.
int differing(const views::win::RenderedSurface& a, const views::win::RenderedSurface& b, RECT r) {
    // The rectangle is clipped to the first picture, with right and bottom excluded. The second
    // one is not consulted for its size, so it has to be at least as large.
    int count = 0;
    for (int y = std::max<LONG>(r.top, 0); y < std::min<LONG>(r.bottom, a.height); ++y)
        for (int x = std::max<LONG>(r.left, 0); x < std::min<LONG>(r.right, a.width); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) ++count;
    return count;
}

// Left and top belong to the rectangle, right and bottom do not, so two rectangles that share an
// edge have no pixel in common.
bool inside(const RECT& r, int x, int y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

bool masked(const std::vector<RECT>& masks, int x, int y) {
    for (const RECT& m : masks)
        if (inside(m, x, y)) return true;
    return false;
}

// Pixels that differ between two pictures over the area both cover, outside the masks.
int differingOutside(const views::win::RenderedSurface& a, const views::win::RenderedSurface& b,
                     const std::vector<RECT>& masks) {
    // Just the area common to both pictures is compared, so a difference in size is not counted
    // here and main checks the window's size separately. The masks are looked up for differing
    // pixels alone.
    int count = 0;
    for (int y = 0; y < std::min(a.height, b.height); ++y)
        for (int x = 0; x < std::min(a.width, b.width); ++x)
            if (a.pixel(x, y) != b.pixel(x, y) && !masked(masks, x, y)) ++count;
    return count;
}

BOOL CALLBACK addChildRect(HWND w, LPARAM l) {
    auto* rects = reinterpret_cast<std::vector<RECT>*>(l);
    RECT r{};
    // Hidden children are left out, since they cover nothing. A visible child comes in screen
    // coordinates, and the mapping below treats its RECT as two points and turns them into the
    // parent's client coordinates, the ones a picture from grab uses.
    if (::IsWindowVisible(w) && ::GetWindowRect(w, &r)) {
        ::MapWindowPoints(nullptr, ::GetParent(w), reinterpret_cast<POINT*>(&r), 2);
        rects->push_back(r);
    }
    return TRUE;
}

// Where the window's visible child windows (the live field controls) lie in its client area.
std::vector<RECT> childRects(HWND window) {
    std::vector<RECT> rects;
    ::EnumChildWindows(window, addChildRect, reinterpret_cast<LPARAM>(&rects));
    return rects;
}

// ---- The reference picture -----------------------------------------------------------------

// Pixels of the window's picture that are not within a few levels of the reference's, over the
// reference's opaque pixels: reference/ribbon.png, the Linux renderer's picture of the same
// ribbon with fixed metrics, with the labels that have a caption and the fields cleared to
// transparent (text and live controls are no one's to match). The two renderers round smooth
// stretching and blending differently by a level or two; a picture out of place or another
// picture differs by far more. The largest difference found goes to *largest.
int unlikeReference(const views::win::RenderedSurface& shot, const host::Picture& reference,
                    int* largest) {
    // The largest difference still accepted, per colour channel and not summed over the three.
    constexpr int Tolerance = 2;
    int count = 0;
    *largest = 0;
    for (int y = 0; y < reference.height(); ++y) {
        for (int x = 0; x < reference.width(); ++x) {
            const uint32_t want = reference.pixel(x, y);
            // Pixels that are not fully opaque in the reference are skipped, which is how cleared
            // text and fields stay out of the count.
            if ((want >> 24) != 0xFF) continue;
            // An opaque reference pixel beyond the window's picture counts as unlike, so a window
            // that is too small cannot pass. There is no colour to compare there, so it leaves the
            // largest difference alone.
            if (x >= shot.width || y >= shot.height) {
                ++count;
                continue;
            }
            const uint32_t got = shot.pixel(x, y);
            // The worst of the red, green and blue differences decides. For a wanted 102030 and a
            // found 102235, both hexadecimal, they are 0, 2 and 5: worst is 5, above the
            // tolerance, and the pixel counts.
            int worst = 0;
            for (int shift : {16, 8, 0})
                worst =
                    std::max(worst, std::abs(int(want >> shift & 0xFF) - int(got >> shift & 0xFF)));
            *largest = std::max(*largest, worst);
            if (worst > Tolerance) ++count;
        }
    }
    return count;
}

// ---- Mouse input ---------------------------------------------------------------------------

POINT pixelsOf(float xTwips, float yTwips) {
    // Elements are placed in twips and windows in pixels, 15 twips to one. The fraction is cut
    // off, so 1000 twips become pixel 66.
    return {LONG(xTwips / 15), LONG(yTwips / 15)};
}
// Elements come from the twin, while the point is used on the real window. This holds as long as
// both lay out alike, which is why the twin gets the same width, metrics, pictures and steps.
POINT centreOf(const host::Element& e) {
    return pixelsOf(e.left() + e.width() / 2, e.top() + e.height() / 2);
}
// Both edges are converted from their absolute place, not from a rounded width, so neighbours
// still meet: an element from 100 to 200 twips covers pixels 6 to 13, and one starting at 200
// begins at 13.
RECT rectOf(const host::Element& e) {
    return {LONG(e.left() / 15), LONG(e.top() / 15), LONG((e.left() + e.width()) / 15),
            LONG((e.top() + e.height()) / 15)};
}

// The message goes through the queue like real input, and pump handles it along with what it sets
// off before the call returns. If the control opens a menu, the menu's own loop runs inside this
// pump until the menu closes.
void mouse(HWND window, UINT message, POINT p, WPARAM keys = 0) {
    ::PostMessageW(window, message, keys, MAKELPARAM(p.x, p.y));
    pump();
}
void moveTo(HWND window, POINT p) {
    mouse(window, WM_MOUSEMOVE, p);
}
// A full click as a user makes it: the pointer arrives first, so the control is in its hover state
// when the press comes. MK_LBUTTON goes with the press alone, because at the release the button is
// already up.
void click(HWND window, POINT p) {
    moveTo(window, p);
    mouse(window, WM_LBUTTONDOWN, p, MK_LBUTTON);
    mouse(window, WM_LBUTTONUP, p);
    // Presses a double-click time apart never make a double click.
    ::Sleep(::GetDoubleClickTime() + 50);
}

// Finds an array member by its tag, for instance the button tagged "cut" in ButMouse. The array
// can have gaps, so each index is tested before it is read. The answer is -1 when no member has
// the tag, and callers must test for that.
int16_t member(host::Surface& s, const std::string& array, const std::string& tag) {
    host::ElementArray& a = s.array(array);
    for (int16_t k = 0; k <= a.ubound(); ++k)
        if (a.exists(k) && a[k].tag() == tag) return k;
    return -1;
}

// Carries the wanted class name into the enumeration callback and the window found back out.
struct FindChild {
    const wchar_t* name;
    HWND found;
};

BOOL CALLBACK findChild(HWND w, LPARAM l) {
    auto* f = reinterpret_cast<FindChild*>(l);
    wchar_t name[64];
    ::GetClassNameW(w, name, 64);
    // Class names are compared without regard to case, as Windows treats them. Returning FALSE
    // ends the enumeration, so the first visible match is the one kept.
    if (::lstrcmpiW(name, f->name) == 0 && ::IsWindowVisible(w)) {
        f->found = w;
        return FALSE;
    }
    return TRUE;
}

// The first visible child of that window class.
HWND childOfClass(HWND parent, const wchar_t* className) {
    FindChild find{className, nullptr};
    ::EnumChildWindows(parent, findChild, reinterpret_cast<LPARAM>(&find));
    return find.found;
}

// The whole line has to match, arguments and trailing blanks included.
bool hasEvent(const std::vector<std::string>& lines, const std::string& line) {
    for (const std::string& l : lines)
        if (l == line) return true;
    return false;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += (out.empty() ? "" : " | ") + l;
    return out;
}

// Puts each event's name at its dispatch id minus one, the place where eventLines looks it up. The
// table's order therefore does not matter, and an id without an event leaves an empty name.
std::vector<std::string> eventNames(const host::InterfaceInfo& table) {
    std::vector<std::string> names(table.events.size() + 1);
    for (const host::EventInfo& e : table.events)
        if (e.dispid >= 1 && size_t(e.dispid) <= table.events.size())
            names[size_t(e.dispid) - 1] = e.name;
    return names;
}

}  // namespace

// Gives each control and its in-memory twin the same steps, then asks the twin where things are
// and what the window should show. The sections build on one another: later checks use the ribbon,
// the picture and the events that earlier ones left behind, so their order matters.
int main(int argc, char** argv) {
    const std::string out = argc > 1 ? argv[1] : ".";
    ::OleInitialize(nullptr);
    // The date classes cover the date picker and its drop-down calendar, which the checks look for
    // by window class.
    INITCOMMONCONTROLSEX cc{sizeof cc, ICC_WIN95_CLASSES | ICC_DATE_CLASSES};
    ::InitCommonControlsEx(&cc);

    const host::InterfaceInfo& mainTable = core::controlInterface();
    const host::InterfaceInfo& classicTable = classic::classicInterface();
    const std::vector<std::string> mainEvents = eventNames(mainTable);
    const std::vector<std::string> classicEvents = eventNames(classicTable);
    Images images = makeImages({L"save", L"paste", L"cut", L"table"});

    // ---- The main control ----
    Hosted ribbon;
    // If the main control cannot be embedded there is nothing left to check, and the run ends with
    // a failing exit code.
    if (!embed(ribbon, mainTable.coclassAttributes.uuid, L"Main control", 40, 40)) return 1;
    // Counted up by the form object through its address; it stays in scope until the control is
    // closed.
    int unloads = 0;
    ComRef<LateObject> parent = parentFormOf(ribbon.form, &unloads);
    check(latebound::put(ribbon.dispatch.get(), L"ParentForm", Value::object(parent.get()),
                         DISPATCH_PROPERTYPUTREF)
              .ok(),
          "main: ParentForm given");
    check(
        latebound::put(ribbon.dispatch.get(), L"ImageList", Value::object(images.list.get())).ok(),
        "main: image list given");
    // Tested here and not further down, because the direct Invoke that follows adds the font's id
    // to the same list and would make this check pass by itself.
    check(std::find(ribbon.site->ambientReads.begin(), ribbon.site->ambientReads.end(),
                    DISPID_AMBIENT_USERMODE) != ribbon.site->ambientReads.end() &&
              std::find(ribbon.site->ambientReads.begin(), ribbon.site->ambientReads.end(),
                        DISPID_AMBIENT_FONT) != ribbon.site->ambientReads.end(),
          "main: the ambient user mode and font were read");
    {
        latebound::Outcome name = latebound::get(ribbon.dispatch.get(), L"Font");
        // Borrowed from the result, without a reference of its own, so it is good for as long as
        // name is.
        IDispatch* font = name.result.type() == VT_DISPATCH ? name.result.raw().pdispVal : nullptr;
        latebound::Outcome face = font ? latebound::get(font, L"Name") : latebound::Outcome{};
        VARIANT given;
        ::VariantInit(&given);
        DISPPARAMS none{nullptr, nullptr, 0, 0};
        // Asks the site the way a control does, so both sides of the comparison name the face by
        // way of a font object.
        ribbon.site->Invoke(DISPID_AMBIENT_FONT, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &given,
                            nullptr, nullptr);
        latebound::Outcome ambientFace = given.vt == VT_DISPATCH
                                             ? latebound::get(given.pdispVal, L"Name")
                                             : latebound::Outcome{};
        ::VariantClear(&given);
        // The platform's font object names the face it found for the one asked for.
        check(face.ok() && ambientFace.ok() && face.result.str() == ambientFace.result.str(),
              "main: the ambient font is the control's",
              narrow(face.result.str()) + " / " + narrow(ambientFace.result.str()));
    }

    // The twin: the same ribbon in memory, measured as the control measures, in a form as wide as
    // the window.
    RECT client{};
    ::GetClientRect(ribbon.window, &client);
    host::WindowServices twinServices;
    // The chrome is laid out across the host form, so the twin's form is as wide as the control's
    // window, converted to twips. The height of 9000 twips corresponds to 600 pixels.
    auto twinForm =
        std::make_shared<host::InMemoryForm>(float(client.right * 15), 9000.0f, twinServices);
    host::InMemoryContainer twinContainer(twinForm);
    auto twin =
        std::make_shared<core::DEREdededUriderav>(&twinContainer, views::win::viewTextMetrics());
    // The same life cycle that a new control goes through in a container: created, given its
    // default properties, shown. ParentForm and the image list follow, as they did for the real
    // control.
    twin->Initialize();
    twin->InitProperties();
    twin->Show();
    twin->ParentForm(host::Variant(twinForm));
    // Pictures of the same size as the container's, so that the twin places what the control does.
    auto twinImages = std::make_shared<host::InMemoryImageList>();
    for (const char* k : {"save", "paste", "cut", "table"}) twinImages->add(k, 24, 24);
    twin->ImageList(host::Variant(twinImages));
    // Setting ParentForm and the image list may already have raised notices, and these must not
    // count for the check after the steps.
    ribbon.notices.changed.clear();
    for (const Step& s : mainSteps()) {
        runOnControl(ribbon.dispatch.get(), s, false);
        runOnTwin(*twin, mainTable, s, false);
    }
    pump();
    check(!ribbon.notices.changed.empty(), "main: property changes reach the notice sink",
          std::to_string(ribbon.notices.changed.size()) + " notices");
    host::Surface& ts = twin->surface();
    ts.settle();

    // The picture before any input. It is the baseline for the hover check and again for the
    // reloaded control much further down, so it must not be taken later.
    views::win::RenderedSurface first = grab(ribbon.window);
    save(first, out, "main");
    {
        // Laid out with the metrics of the fonts it draws in, the control shows what its twin
        // renders (the live field controls aside).
        const int diff =
            differingOutside(first, views::win::renderSurface(ts), childRects(ribbon.window));
        check(diff == 0, "main: the window shows the twin's layout, measured in its own fonts",
              std::to_string(diff) + " pixels differ");
    }
    check(first.width == client.right && first.height > 50, "main: the window shows the ribbon",
          std::to_string(first.width) + " x " + std::to_string(first.height));

    // Hover: the button under the pointer is highlighted.
    const int16_t cut = member(ts, "ButMouse", "cut");
    check(cut >= 0, "twin: the cut button is placed");
    if (cut >= 0) {
        const host::Element& button = ts.array("ButMouse")[cut];
        moveTo(ribbon.window, centreOf(button));
        views::win::RenderedSurface hovered = grab(ribbon.window);
        save(hovered, out, "main-hover");
        const RECT area = rectOf(button);
        const int changed = differing(first, hovered, area);
        RECT outside = area;
        ::OffsetRect(&outside, 0, 0);
        // The whole window is counted as well: with 400 pixels changed in total and 350 of them on
        // the button, 50 changed elsewhere, fewer than on the button, and the check passes.
        const int total = differing(first, hovered, RECT{0, 0, first.width, first.height});
        check(changed > 20 && total - changed < changed, "main: the hovered button is highlighted",
              std::to_string(changed) + " pixels changed on the button, " +
                  std::to_string(total - changed) + " elsewhere");
        ribbon.events->received();
        click(ribbon.window, centreOf(button));
        check(hasEvent(ribbon.eventLines(mainEvents), "ButtonClick cut Cut"),
              "main: a click raises ButtonClick with its arguments",
              joined(ribbon.eventLines(mainEvents)));
    }

    // FreezeWindow with the form takes the platform's window-update lock of the form's window: no
    // other window gets the lock meanwhile and a hover paints nothing; released, the paint that
    // waited arrives.
    if (const int16_t other = member(ts, "ButMouse", "paste"); other >= 0) {
        // FreezeWindow takes the form by reference as a variant, so the argument needs a variable
        // that outlives both calls of the closure.
        latebound::Variable source(Value::object(parent.get()));
        auto freeze = [&](bool on) {
            return Call(ribbon.dispatch.get(), L"FreezeWindow")
                .ref(source, VT_VARIANT)
                .arg(Value::flag(on))
                .run()
                .ok();
        };
        const views::win::RenderedSurface before = grab(ribbon.window);
        const bool frozen = freeze(true);
        // Windows lets one window at a time hold the update lock and refuses a second request, so
        // a refusal here is the proof that FreezeWindow holds it.
        const bool held = !::LockWindowUpdate(ribbon.window);
        moveTo(ribbon.window, centreOf(ts.array("ButMouse")[other]));
        const int during =
            differing(before, grab(ribbon.window), RECT{0, 0, before.width, before.height});
        // The lock is shown to be free by taking it and giving it back at once with a null window.
        // The order of the conditions matters: a lock left in place here would stop the paint that
        // the next lines wait for.
        const bool released =
            freeze(false) && ::LockWindowUpdate(ribbon.window) && ::LockWindowUpdate(nullptr);
        pump();
        const int after =
            differing(before, grab(ribbon.window), rectOf(ts.array("ButMouse")[other]));
        check(frozen && held && during == 0 && released && after > 20,
              "main: FreezeWindow locks the form's window until it is released",
              std::string(held ? "" : "the platform's lock is free; ") + std::to_string(during) +
                  " pixels painted while locked, " + std::to_string(after) +
                  " on the hovered button after");
    } else {
        check(false, "twin: the paste button is placed");
    }

    // A menu of the button, chosen by keyboard: the first entry, then an entry of the submenu.
    const int16_t paste = member(ts, "ButMouse", "paste");
    if (paste >= 0) {
        const POINT p = centreOf(ts.array("ButMouse")[paste]);
        // Queued before the click, because the click does not return until the menu has closed.
        // The first Down selects "keep" and Return chooses it.
        menuKeys.push_back({VK_DOWN, VK_RETURN});
        click(ribbon.window, p);
        check(hasEvent(ribbon.eventLines(mainEvents), "ButtonClick keep "),
              "main: a menu entry chosen by keyboard raises ButtonClick with its key",
              joined(ribbon.eventLines(mainEvents)));
        // Two Downs reach "special", Right opens its submenu with the first entry selected, and
        // Return chooses "text".
        menuKeys.push_back({VK_DOWN, VK_DOWN, VK_RIGHT, VK_RETURN});
        click(ribbon.window, p);
        check(hasEvent(ribbon.eventLines(mainEvents), "ButtonClick text "),
              "main: an entry of a submenu chosen by keyboard raises ButtonClick",
              joined(ribbon.eventLines(mainEvents)));
        // If a menu did not open, its keys are still waiting and would be typed into a later one.
        menuKeys.clear();
    } else {
        check(false, "twin: the paste button is placed");
    }

    // Keys through the container's accelerator path, with the keyboard in the form: a letter is
    // left alone until Alt, pressed and released, shows the tips; Home's key and then Cut's
    // click it. Alt handed over as a mnemonic shows them too, and Escape hides them.
    {
        auto active = ribbon.ole.query<IOleInPlaceActiveObject>(IID_IOleInPlaceActiveObject);
        auto control = ribbon.ole.query<IOleControl>(IID_IOleControl);
        // Hands the message straight to the control, as a container's message loop does ahead of
        // dispatching it. S_OK means that the control used the key, S_FALSE that the container
        // should go on with it.
        auto key = [&](UINT message, WPARAM vk, LPARAM bits, bool mnemonic = false) {
            MSG m{ribbon.form, message, vk, bits, DWORD(::GetMessageTime()), {}};
            return mnemonic ? control->OnMnemonic(&m) : active->TranslateAccelerator(&m);
        };
        auto cuts = [&] {
            const auto lines = ribbon.eventLines(mainEvents);
            return std::count(lines.begin(), lines.end(), std::string("ButtonClick cut Cut"));
        };
        // Clicks made earlier have already raised the same event, so the checks look for exactly
        // one more and not for its presence.
        const auto before = cuts();
        // Bit 29 says that Alt is held, and the two top bits mark a release, as in the keyboard
        // messages Windows sends.
        const LPARAM alt = LPARAM(1) << 29, up = LPARAM(0xC0000001);
        const bool ignored = key(WM_KEYDOWN, 'C', 1) == S_FALSE;
        // The press alone is not used up; it is the release that shows the tips. The conditions
        // run from left to right, so press and release reach the control in that order.
        const bool shown = key(WM_SYSKEYDOWN, VK_MENU, 1 | alt) == S_FALSE &&
                           key(WM_SYSKEYUP, VK_MENU, up | alt) == S_OK;
        const bool acted = key(WM_KEYDOWN, 'H', 1) == S_OK && key(WM_KEYDOWN, 'C', 1) == S_OK;
        check(ignored && shown && acted && cuts() == before + 1,
              "main: Alt and the tips' keys through TranslateAccelerator raise ButtonClick",
              joined(ribbon.eventLines(mainEvents)));
        CONTROLINFO info{};
        info.cb = sizeof info;
        const bool mnemonics = SUCCEEDED(control->GetControlInfo(&info)) && info.cAccel == 2 &&
                               key(WM_SYSKEYDOWN, VK_MENU, 1 | alt, true) == S_OK;
        // After Escape the letter C has to be refused and the click count has to stay where it
        // was; together they show that the tips are really gone.
        check(mnemonics && key(WM_KEYDOWN, VK_ESCAPE, 1) == S_OK &&
                  key(WM_KEYDOWN, 'C', 1) == S_FALSE && cuts() == before + 1,
              "main: Alt as a mnemonic shows the tips and Escape hides them");
    }

    // Text typed into the live EDIT is what TextBoxGetText reads.
    if (HWND edit = childOfClass(ribbon.window, L"Edit")) {
        ::SetFocus(edit);
        // Typed character by character into the edit window, so the text reaches the control by
        // the same way as a user's and not through a call that sets it.
        for (wchar_t c : std::wstring(L"42 mm")) ::PostMessageW(edit, WM_CHAR, c, 1);
        pump();
        latebound::Outcome o =
            Call(ribbon.dispatch.get(), L"TextBoxGetText").arg(Value::text(L"txtIndent")).run();
        check(o.ok() && o.result.str() == L"42 mm", "main: text typed into the EDIT is read back",
              narrow(o.result.str()));
    } else {
        check(false, "main: the text box is a live EDIT");
    }

    // A date picked in the live picker: a day changed by key, then the calendar dropped down and
    // closed.
    if (HWND picker = childOfClass(ribbon.window, L"SysDateTimePick32")) {
        ::SetFocus(picker);
        // 17 May 2024; the zero after the month is the day of the week, which is left unset. A
        // fixed date makes the calendar open on a known month.
        SYSTEMTIME day{2024, 5, 0, 17, 0, 0, 0, 0};
        ::SendMessageW(picker, DTM_SETSYSTEMTIME, GDT_VALID, LPARAM(&day));
        RECT r{};
        ::GetClientRect(picker, &r);
        // Eight pixels in from the right edge lies on the drop-down button.
        const POINT drop{r.right - 8, r.bottom / 2};
        ::PostMessageW(picker, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(drop.x, drop.y));
        ::PostMessageW(picker, WM_LBUTTONUP, 0, MAKELPARAM(drop.x, drop.y));
        pump();
        // The calendar is a popup of its own and not a child of the picker, so it is looked for
        // among the top-level windows.
        HWND calendar = ::FindWindowW(L"SysMonthCal32", nullptr);
        check(calendar && ::IsWindowVisible(calendar), "main: the picker drops its calendar down");
        if (calendar) {
            // A day of the month grid, below the title and the day names.
            RECT c{};
            ::GetClientRect(calendar, &c);
            const LPARAM at = MAKELPARAM(c.right / 2, c.bottom * 3 / 5);
            ::PostMessageW(calendar, WM_LBUTTONDOWN, MK_LBUTTON, at);
            ::PostMessageW(calendar, WM_LBUTTONUP, 0, at);
        }
        pump();
        std::string picked;
        // The date itself is not compared, since the day under the clicked point depends on the
        // calendar's size. A line that starts with the event's name and dpDue is enough, and the
        // last one found is shown.
        for (const std::string& l : ribbon.eventLines(mainEvents))
            if (l.rfind("DatePickClick dpDue ", 0) == 0) picked = l;
        check(!picked.empty(), "main: a date picked in the picker raises DatePickClick",
              picked.empty() ? joined(ribbon.eventLines(mainEvents)) : picked);
    } else {
        check(false, "main: the date picker is a live SysDateTimePick32");
    }

    // Dragging the title bar moves the form through ParentForm.
    {
        const host::Element& bar = ts.single("Barra");
        RECT before{}, after{};
        ::GetWindowRect(ribbon.form, &before);
        const POINT from = centreOf(bar);
        moveTo(ribbon.window, from);
        mouse(ribbon.window, WM_LBUTTONDOWN, from, MK_LBUTTON);
        // A single move is enough, and simpler to reckon with: once the form has followed, the
        // same client coordinates name another point on the screen. A form at pixel 40 reports
        // Left 600 and must be told 1200 to end up at 80, the 40 pixels checked below.
        mouse(ribbon.window, WM_MOUSEMOVE, POINT{from.x + 40, from.y + 30}, MK_LBUTTON);
        mouse(ribbon.window, WM_LBUTTONUP, POINT{from.x + 40, from.y + 30});
        ::GetWindowRect(ribbon.form, &after);
        check(after.left - before.left == 40 && after.top - before.top == 30,
              "main: dragging the title bar moves the form",
              std::to_string(after.left - before.left) + ", " +
                  std::to_string(after.top - before.top));
        ::Sleep(::GetDoubleClickTime() + 50);
    }

    // The window buttons only raise their events; the container's handlers act.
    for (const char* name : {"Min", "Max", "End"}) {
        const host::Element& button = ts.single(std::string(name) + "off");
        // The list keeps the events received before, so the search for this button's event starts
        // at this index.
        const size_t before = ribbon.events->received().size();
        click(ribbon.window, centreOf(button));
        const std::vector<std::string> lines = ribbon.eventLines(mainEvents);
        const std::string expected = std::string(name) == "Min"   ? "MinForm"
                                     : std::string(name) == "Max" ? "MaxForm"
                                                                  : "CloseForm";
        bool raised = false;
        for (size_t i = before; i < lines.size(); ++i) raised = raised || lines[i] == expected;
        // The window must be neither minimised nor maximised: the main control reports the click
        // and leaves acting on it to the container, unlike the classic control further down.
        check(raised && !::IsIconic(ribbon.form) && !::IsZoomed(ribbon.form),
              "main: the " + std::string(name) + " button raises " + expected +
                  " and leaves the window to the container",
              joined(lines));
    }
    check(unloads == 1, "main: the close button unloads the ParentForm once",
          std::to_string(unloads));

    // Saved into a bag and loaded into a second form, the control shows the same ribbon.
    {
        ComRef<MemoryBag> bag = MemoryBag::create();
        auto persist = ribbon.ole.query<IPersistPropertyBag>(IID_IPersistPropertyBag);
        // The two TRUE arguments clear the changed mark and ask for all properties, including
        // those that still have their default.
        const HRESULT saved = persist->Save(bag.get(), TRUE, TRUE);
        check(SUCCEEDED(saved) && !bag->entries().empty(), "main: saved into a bag",
              std::to_string(bag->entries().size()) + " values");
        Hosted second;
        if (embed(second, mainTable.coclassAttributes.uuid, L"Main control reloaded", 60, 500,
                  bag.get())) {
            // The image list is an object of this container and is given to the second control
            // afresh, before the steps that take pictures from it.
            latebound::put(second.dispatch.get(), L"ImageList", Value::object(images.list.get()));
            for (const Step& s : mainSteps()) {
                if (std::wstring(s.member) == L"Caption") continue;  // saved with the bag
                runOnControl(second.dispatch.get(), s, false);
            }
            pump();
            // Against the first form as it looked when built, before any input.
            const views::win::RenderedSurface& a = first;
            views::win::RenderedSurface b = grab(second.window);
            save(b, out, "main-reloaded");
            latebound::Outcome caption = latebound::get(second.dispatch.get(), L"Caption");
            check(caption.ok() && caption.result.str() == L"Report - Container",
                  "reloaded: the caption came from the bag", narrow(caption.result.str()));
            const bool sameSize = a.width == b.width && a.height == b.height;
            // Pictures of different size are not compared, and -1 in the output marks that case.
            const int diff = sameSize ? differing(a, b, RECT{0, 0, a.width, a.height}) : -1;
            check(sameSize && diff == 0, "reloaded: the second form shows the same ribbon",
                  std::to_string(diff) + " pixels differ");
        }
        // Runs after a failed embed as well, so that the second form does not stay open.
        second.close();
    }

    // ---- The classic control: its window buttons act on its own form ----
    Hosted classicHost;
    if (embed(classicHost, classicTable.coclassAttributes.uuid, L"Classic control", 80, 80)) {
        check(latebound::put(classicHost.dispatch.get(), L"ImageList",
                             Value::object(images.list.get()), DISPATCH_PROPERTYPUTREF)
                  .ok(),
              "classic: image list given");
        RECT cc2{};
        ::GetClientRect(classicHost.window, &cc2);
        host::WindowServices classicServices;
        auto classicForm =
            std::make_shared<host::InMemoryForm>(float(cc2.right * 15), 9000.0f, classicServices);
        host::InMemoryContainer classicContainer(classicForm);
        // The classic twin gets the same treatment as the main one: a form as wide as the window,
        // the metrics of the drawing fonts and pictures of the same size. Any of these left out
        // would shift the layout and fail the pixel comparison.
        auto classicTwin = std::make_shared<classic::VERIrazarUravuduz>(
            &classicContainer, views::win::viewTextMetrics());
        classicTwin->Initialize();
        classicTwin->InitProperties();
        classicTwin->Show();
        auto classicImages = std::make_shared<host::InMemoryImageList>();
        for (const char* k : {"save", "paste", "cut", "table"}) classicImages->add(k, 24, 24);
        classicTwin->ImageList(classicImages);
        for (const Step& s : classicSteps()) {
            runOnControl(classicHost.dispatch.get(), s, true);
            runOnTwin(*classicTwin, classicTable, s, true);
        }
        pump();
        host::Surface& cs = classicTwin->surface();
        views::win::RenderedSurface shot = grab(classicHost.window);
        save(shot, out, "classic");
        const int diff =
            differingOutside(shot, views::win::renderSurface(cs), childRects(classicHost.window));
        check(diff == 0, "classic: the window shows the twin's layout, measured in its own fonts",
              std::to_string(diff) + " pixels differ");
        check(shot.height > 50, "classic: the window shows the ribbon");
        const int16_t copy = member(cs, "ButMouse", "copy");
        if (copy >= 0) {
            click(classicHost.window, centreOf(cs.array("ButMouse")[copy]));
            check(hasEvent(classicHost.eventLines(classicEvents), "ButtonClick copy Copy"),
                  "classic: a click raises ButtonClick",
                  joined(classicHost.eventLines(classicEvents)));
        } else {
            check(false, "twin: the classic copy button is placed");
        }
        click(classicHost.window, centreOf(cs.single("Minoff")));
        // Here the window state itself is checked, since the classic control acts on the form that
        // hosts it.
        check(::IsIconic(classicHost.form) != FALSE,
              "classic: its minimise button minimises its own form");
        ::ShowWindow(classicHost.form, SW_RESTORE);
        // Lets the restored form settle before the control is closed.
        pump();
    }
    classicHost.close();
    // Both are closed by hand while OLE is still initialised, since a Hosted does not close
    // itself.
    ribbon.close();

    // ---- With fixed metrics: the picture elements against the Linux renderer's ----
    if (argc > 2) {
        // Set before the control is made, so that it measures with the same fixed metrics the
        // reference picture was drawn with. The empty value at the end removes the variable again.
        _putenv("CORVANE_METRICS=fixed");
        std::shared_ptr<host::Picture> reference;
        try {
            std::ifstream in(argv[2], std::ios::binary);
            const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
            reference = host::decodePng(bytes, argv[2]);
        } catch (const std::exception& e) {
            // Reference stays null after a failure, and the test below then skips the whole
            // comparison.
            check(false, "fixed: the reference picture is read", e.what());
        }
        Hosted fixed;
        // The null test comes first because the next argument reads the picture's width. The form
        // is made exactly that wide, as a layout across another width would put elements
        // elsewhere.
        if (reference &&
            embed(fixed, mainTable.coclassAttributes.uuid, L"Main control, fixed metrics", 100, 100,
                  nullptr, reference->width())) {
            latebound::put(fixed.dispatch.get(), L"ImageList", Value::object(images.list.get()));
            // There is no twin in this part; the reference picture takes its place as the measure.
            for (const Step& s : mainSteps()) runOnControl(fixed.dispatch.get(), s, false);
            pump();
            const views::win::RenderedSurface shot = grab(fixed.window);
            save(shot, out, "main-fixed");
            int largest = 0;
            const int unlike = unlikeReference(shot, *reference, &largest);
            check(unlike == 0, "fixed: outside text the window shows what the Linux renderer drew",
                  std::to_string(unlike) + " pixels unlike, the largest difference " +
                      std::to_string(largest) + " levels");
        }
        // Harmless when the embedding was skipped, as the members are then still empty.
        fixed.close();
        _putenv("CORVANE_METRICS=");
    }

    std::printf("%d passed, %d failed\n", passes, failures);
    ::OleUninitialize();
    return failures == 0 ? 0 : 1;
}
