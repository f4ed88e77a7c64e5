// The named item Host and the form, image list and event sinks it hands out.
#include "HostObjects.h"

#include <ocidl.h>
#include <olectl.h>

#include <cstdio>
#include <map>

namespace corvane::scripthost {
namespace {

// Same coding as the member conversions use: 380 is 0x17C and becomes 0x800A017C.
constexpr HRESULT scriptError(int number) {
    return HRESULT(0x800A0000u | unsigned(number));
}

// The text is at most ten characters and a terminator, so 16 is enough: E_FAIL gives 0x80004005.
std::wstring hex(HRESULT hr) {
    wchar_t text[16];
    ::swprintf(text, 16, L"0x%08lX", static_cast<unsigned long>(hr));
    return text;
}

// Six significant digits without trailing zeros: 9600 gives "9600" and 0.5 gives "0.5", but
// 1234567 gives "1.23457e+06".
std::wstring number(double value) {
    wchar_t text[32];
    ::swprintf(text, 32, L"%g", value);
    return text;
}

// A form as a form application gives it to a control: its position and size in twips, its
// client area, window state and caption, Move and Unload, and a real window handle. Every
// assignment and call is recorded in Calls ("Move 10, 20; WindowState = 2") and every read of a
// property in Reads ("hwnd; ScaleWidth"), so a script can check what a control did to it;
// ClearCalls starts both records again.
class FormObject : public AutoObject {
public:
    // The order matters: Left to Caption must stay 1 to 8, because kNames is indexed by id and
    // call takes every id up to Caption as a readable property. Add new members after them, or
    // extend kNames as well.
    enum : DISPID {
        Left = 1,
        Top,
        Width,
        Height,
        ScaleWidth,
        ScaleHeight,
        WindowState,
        Caption,
        Move,
        Hwnd,
        Unload,
        Calls,
        ClearCalls,
        Unloaded,
        Reads
    };
    FormObject()
        : AutoObject({{L"Left", Left},
                      {L"Top", Top},
                      {L"Width", Width},
                      {L"Height", Height},
                      {L"ScaleWidth", ScaleWidth},
                      {L"ScaleHeight", ScaleHeight},
                      {L"WindowState", WindowState},
                      {L"Caption", Caption},
                      {L"Move", Move},
                      {L"hwnd", Hwnd},
                      {L"Unload", Unload},
                      {L"Calls", Calls},
                      {L"ClearCalls", ClearCalls},
                      {L"Unloaded", Unloaded},
                      {L"Reads", Reads}}) {
        // Without a display driver there is no window: hwnd is 0 then.
        window_ = ::CreateWindowExW(0, L"STATIC", L"Form1", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480,
                                    nullptr, nullptr, nullptr, nullptr);
    }
    // A window can only be destroyed by the thread that created it, so the last Release has to
    // come on that thread.
    ~FormObject() override {
        if (window_) ::DestroyWindow(window_);
    }

protected:
    void call(DISPID id, WORD flags, const Args& args, VARIANT* result) override {
        // Assignments leave before the read is recorded, so they show up in Calls only.
        if (args.isAssignment()) return assign(id, args.assigned());
        // Only form properties count as reads. Asking for Calls, Reads or Unloaded leaves the
        // record as it was, so a script can inspect it repeatedly.
        if (id <= Caption || id == Hwnd) {
            reads_ +=
                (reads_.empty() ? L"" : L"; ") + std::wstring(id == Hwnd ? L"hwnd" : kNames[id]);
        }
        switch (id) {
            case Left:
                return single(result, left_);
            case Top:
                return single(result, top_);
            case Width:
                return single(result, width_);
            case Height:
                return single(result, height_);
            case ScaleWidth:
                // The client area is not stored but derived from the outer size: with the initial
                // width of 9600 this is 9600 - 120 = 9480.
                return single(result, width_ - kFrameWidth);
            case ScaleHeight:
                return single(result, height_ - kFrameHeight);
            case WindowState:
                if (result) {
                    result->vt = VT_I2;
                    result->iVal = state_;
                }
                return;
            case Caption:
                return setText(result, caption_);
            case Hwnd:
                if (result) {
                    result->vt = VT_I4;
                    // Window handles carry only 32 significant bits even in a 64-bit process, so a
                    // Long holds one without loss.
                    result->lVal = LONG(reinterpret_cast<INT_PTR>(window_));
                }
                return;
            case Calls:
                return setText(result, calls_);
            case Reads:
                return setText(result, reads_);
            case Unloaded:
                if (result) {
                    result->vt = VT_BOOL;
                    result->boolVal = unloaded_ ? VARIANT_TRUE : VARIANT_FALSE;
                }
                return;
            // Only the two records are emptied; position, caption, window state and the Unloaded
            // flag keep their values.
            case ClearCalls:
                calls_.clear();
                reads_.clear();
                return;
            // Unloading is only noted. The window lives until the destructor and the properties go
            // on answering, so a script can look at the form afterwards.
            case Unload:
                unloaded_ = true;
                note(L"Unload");
                return;
            case Move: {
                requireArgs(args, 1);
                std::wstring text = L"Move";
                // The pointers follow the argument order of Move: left, top, width, height. Only
                // the first argument is required.
                float* fields[] = {&left_, &top_, &width_, &height_};
                for (size_t i = 0; i < 4 && i < args.size(); ++i) {
                    // A skipped argument leaves its field unchanged and takes no place in the
                    // record: Move 10, , 300 sets left and width and is noted as "Move 10, 300".
                    if (args.missing(i)) continue;
                    *fields[i] = float(numberOf(args[i]));
                    // "Move" alone has four characters, so the first value is set off by a space
                    // and later ones by a comma.
                    text += (text.size() > 4 ? L", " : L" ") + number(*fields[i]);
                }
                // Noted only after all the conversions. If a later argument fails with a type
                // mismatch, the earlier fields are already changed but nothing is recorded.
                note(text);
                return;
            }
        }
        (void)flags;
    }

private:
    // The names of the properties Left to Caption, by dispatch id.
    static constexpr const wchar_t* kNames[] = {
        L"",           L"Left",        L"Top",         L"Width",  L"Height",
        L"ScaleWidth", L"ScaleHeight", L"WindowState", L"Caption"};
    // The border and title bar of a sizable form.
    static constexpr float kFrameWidth = 120;
    // Twips taken off the height for the client area: 7200 - 510 = 6690 at the initial size.
    static constexpr float kFrameHeight = 510;

    // Sizes go out as Single, the type of the fields; a null result means that the script dropped
    // the value.
    static void single(VARIANT* result, float value) {
        if (!result) return;
        result->vt = VT_R4;
        result->fltVal = value;
    }
    void note(const std::wstring& text) { calls_ += (calls_.empty() ? L"" : L"; ") + text; }

    // Stores the value first and records it last, so an assignment that throws leaves neither a
    // new value nor an entry in Calls.
    void assign(DISPID id, const VARIANT& value) {
        switch (id) {
            case Left:
                left_ = float(numberOf(value));
                break;
            case Top:
                top_ = float(numberOf(value));
                break;
            case Width:
                width_ = float(numberOf(value));
                break;
            case Height:
                height_ = float(numberOf(value));
                break;
            // Sizing the client area resizes the form around it, the inverse of the read:
            // ScaleWidth = 5000 makes the width 5120, and ScaleWidth then reads 5000 again.
            case ScaleWidth:
                width_ = float(numberOf(value)) + kFrameWidth;
                break;
            case ScaleHeight:
                height_ = float(numberOf(value)) + kFrameHeight;
                break;
            case WindowState: {
                const double state = numberOf(value);
                // States run from 0 to 2. The check is made on the double, before the narrowing to
                // short could wrap a large number into that range.
                if (state < 0 || state > 2)
                    throw Fault{scriptError(380), L"Invalid property value"};
                state_ = short(state);
                break;
            }
            case Caption:
                caption_ = textOf(value);
                break;
            // Everything beyond Caption, hwnd included, ends here, which also keeps the kNames
            // lookup below within its table.
            default:
                throw Fault{scriptError(383), L"Property is read-only"};
        }
        // The record shows the value as assigned, not what was stored: ScaleWidth = 5000 is noted
        // with 5000 although width_ holds 5120. Captions are put in quotes.
        note(std::wstring(kNames[id]) + L" = " +
             (id == Caption ? L"\"" + caption_ + L"\"" : number(numberOf(value))));
    }

    // In twips; at 15 twips to the pixel the size is 640 x 480, the same as the window the
    // constructor asks for.
    float left_ = 1200, top_ = 900, width_ = 9600, height_ = 7200;
    short state_ = 0;
    std::wstring caption_ = L"Form1";
    std::wstring calls_;
    std::wstring reads_;
    bool unloaded_ = false;
    HWND window_ = nullptr;
};

// One image: its key, its 1-based position and a bitmap picture of 16 x 16 pixels in a colour
// of its own, made by the platform's picture object.
class ListImage : public AutoObject {
public:
    enum : DISPID { Picture = 1, Key, Index };
    ListImage(std::wstring key, short index)
        : AutoObject({{L"Picture", Picture}, {L"Key", Key}, {L"Index", Index}}),
          key_(std::move(key)),
          index_(index) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = 16;
        // A negative height makes the rows run from the top down.
        info.bmiHeader.biHeight = -16;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        HBITMAP bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (!bitmap) throw Fault{E_OUTOFMEMORY, L"No bitmap for image " + key_};
        // Each position gets its own shade: image 1 has 0x00505868 and image 2 has 0x00807070, so
        // pictures can be told apart by their pixels.
        const DWORD colour = 0x00204060u + DWORD(index) * 0x00301808u;
        // A checkerboard over 16 rows of 16. Adding the row number i / 16 shifts the pattern by
        // one pixel per row: pixel 0 is white, pixel 1 coloured, and pixel 16, which starts the
        // second row, coloured again.
        for (int i = 0; i < 256; ++i)
            static_cast<DWORD*>(bits)[i] = (i / 16 + i) % 2 ? colour : 0xFFFFFF;
        PICTDESC desc{};
        desc.cbSizeofstruct = sizeof(desc);
        desc.picType = PICTYPE_BITMAP;
        desc.bmp.hbitmap = bitmap;
        // TRUE hands the bitmap to the picture, which deletes it when it goes; this class must not
        // delete it after success.
        const HRESULT hr = ::OleCreatePictureIndirect(&desc, IID_IPictureDisp, TRUE,
                                                      reinterpret_cast<void**>(&picture_));
        // The picture was not made, so nobody has taken over the bitmap and it is deleted here.
        if (FAILED(hr)) {
            ::DeleteObject(bitmap);
            throw Fault{hr, L"No picture for image " + key_ + L": " + hex(hr)};
        }
    }
    // Runs only for a fully constructed image, since a constructor that throws skips the
    // destructor; picture_ is therefore set here.
    ~ListImage() override { picture_->Release(); }
    const std::wstring& key() const { return key_; }

protected:
    void call(DISPID id, WORD, const Args&, VARIANT* result) override {
        if (id == Picture) return setObject(result, picture_);
        if (id == Key) return setText(result, key_);
        // Index is the only id left, as Invoke has turned away unknown ones.
        if (result) {
            result->vt = VT_I2;
            result->iVal = index_;
        }
    }

private:
    std::wstring key_;
    short index_;
    IDispatch* picture_ = nullptr;
};

// The images in order: Count, Item(position or key) as the default member, Add(key).
class ListImages : public AutoObject {
public:
    // DISPID_VALUE is 0, the id a script uses when it writes an index straight after the object;
    // the others therefore start at 1.
    enum : DISPID { Item = DISPID_VALUE, Count = 1, Add };
    ListImages() : AutoObject({{L"Item", Item}, {L"Count", Count}, {L"Add", Add}}) {}
    // Drops only the list's own references; an image the script still holds lives on.
    ~ListImages() override {
        for (ListImage* image : images_) image->Release();
    }
    // Returns a pointer without adding a reference, so a caller that passes it on must add one, as
    // setObject does.
    ListImage* item(const VARIANT& which) const {
        // The type of the argument decides, not its look: the string "2" is searched for as a key
        // and the number 2 is a position. Keys are compared with case.
        if (which.vt == VT_BSTR) {
            const std::wstring key = textOf(which);
            for (ListImage* image : images_) {
                if (image->key() == key) return image;
            }
        } else {
            const double index = numberOf(which);
            // The range is tested on the double before the cast, so 0 or a negative number cannot
            // become a huge index. Fractions are cut off: 2.7 finds the second image.
            if (index >= 1 && index <= double(images_.size())) return images_[size_t(index) - 1];
        }
        throw Fault{scriptError(35601), L"Element not found"};
    }
    short add(const std::wstring& key) {
        for (ListImage* image : images_) {
            // Only non-empty keys have to be unique, so many images may go without one.
            if (!key.empty() && image->key() == key) {
                throw Fault{scriptError(35602), L"Key is not unique in collection"};
            }
        }
        // The position is one more than the current size: the first image gets 1. The list keeps
        // the reference that new starts with. If the constructor throws, the list is unchanged.
        images_.push_back(new ListImage(key, short(images_.size() + 1)));
        return short(images_.size());
    }

protected:
    void call(DISPID id, WORD, const Args& args, VARIANT* result) override {
        if (id == Item) {
            requireArgs(args, 1);
            return setObject(result, item(args[0]));
        }
        // Count is the starting answer; Add replaces it with the new image's position.
        short value = short(images_.size());
        if (id == Add) {
            requireArgs(args, 1);
            value = add(textOf(args[0]));
        }
        if (result) {
            result->vt = VT_I2;
            result->iVal = value;
        }
    }

private:
    std::vector<ListImage*> images_;
};

// An image list: ListImages (ListImages(i) is its Item(i)), and Add(key) and Count for the
// script's convenience.
class ImageListObject : public AutoObject {
public:
    enum : DISPID { ListImagesId = 1, Add, Count };
    // The reference from new belongs to this object until its destructor releases it.
    ImageListObject()
        : AutoObject({{L"ListImages", ListImagesId}, {L"Add", Add}, {L"Count", Count}}),
          images_(new ListImages) {}
    ~ImageListObject() override { images_->Release(); }

protected:
    void call(DISPID id, WORD, const Args& args, VARIANT* result) override {
        if (id == ListImagesId) {
            // Without an index the script gets the collection itself; with one it gets the image
            // directly, which spares it the default member call.
            if (args.missing(0)) return setObject(result, images_);
            return setObject(result, images_->item(args[0]));
        }
        VARIANT count;
        count.vt = VT_I2;
        if (id == Add) {
            requireArgs(args, 1);
            count.iVal = images_->add(textOf(args[0]));
        } else {
            // Goes through Invoke because call is protected in the other class. Invoke initializes
            // count before filling it, and the Count member answers with an Integer like Add.
            DISPPARAMS none{nullptr, nullptr, 0, 0};
            images_->Invoke(ListImages::Count, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &count,
                            nullptr, nullptr);
        }
        if (result) *result = count;
    }

private:
    ListImages* images_;
};

// Receives a control's events and calls the script's Sub prefix_EventName with the event's
// arguments, as a form does for a control declared WithEvents. Events the script has no Sub for
// are dropped.
class EventSink : public AutoObject {
public:
    // The engine pointer is borrowed, with no reference taken, so the engine must outlive the
    // sink. The member list is empty because names_ decides in Invoke which ids are known.
    EventSink(IActiveScript* engine, REFIID events, std::map<DISPID, std::wstring> names,
              std::wstring prefix)
        : AutoObject({}),
          engine_(engine),
          events_(events),
          names_(std::move(names)),
          prefix_(std::move(prefix)) {}

    STDMETHODIMP QueryInterface(REFIID riid, void** out) override {
        // A connection point may ask the sink for its event interface by that interface's own id.
        // Being a dispatch interface, it is called through IDispatch, so the same pointer serves.
        if (riid == events_) {
            *out = static_cast<IDispatch*>(this);
            AddRef();
            return S_OK;
        }
        return AutoObject::QueryInterface(riid, out);
    }
    // Answers S_OK on each path, so neither a missing handler nor a failing one is reported to the
    // control that raised the event.
    STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT* result,
                        EXCEPINFO*, UINT*) override {
        if (result) ::VariantInit(result);
        const auto name = names_.find(id);
        if (name == names_.end()) return S_OK;
        IDispatch* script = nullptr;
        // A null item name asks for the script's global namespace, where its Subs live.
        if (FAILED(engine_->GetScriptDispatch(nullptr, &script)) || !script) return S_OK;
        // With the prefix "Ctl" and an event named Click the Sub is Ctl_Click.
        std::wstring handler = prefix_ + L"_" + name->second;
        LPOLESTR names[] = {handler.data()};
        DISPID handlerId = DISPID_UNKNOWN;
        // Looked up again for each event, so a Sub the script defines after connecting is found
        // too.
        if (SUCCEEDED(script->GetIDsOfNames(IID_NULL, names, 1, 0, &handlerId))) {
            // An error inside the handler reaches the site's OnScriptError from the engine.
            DISPPARAMS none{nullptr, nullptr, 0, 0};
            // The control's argument array is passed on as it is, still last first, so
            // by-reference arguments reach the handler as references and it can change them.
            script->Invoke(handlerId, IID_NULL, 0, DISPATCH_METHOD, params ? params : &none,
                           nullptr, nullptr, nullptr);
        }
        script->Release();
        return S_OK;
    }

protected:
    // Needed only because the base declares it pure; the Invoke above never comes here.
    void call(DISPID, WORD, const Args&, VARIANT*) override {}

private:
    IActiveScript* engine_;
    IID events_;
    std::map<DISPID, std::wstring> names_;
    std::wstring prefix_;
};

// The names of the events by dispatch id, from the default source interface of the object's
// class.
std::map<DISPID, std::wstring> eventNames(IProvideClassInfo2* info) {
    std::map<DISPID, std::wstring> names;
    ITypeInfo* coclass = nullptr;
    if (FAILED(info->GetClassInfo(&coclass))) return names;
    TYPEATTR* attr = nullptr;
    if (SUCCEEDED(coclass->GetTypeAttr(&attr))) {
        for (UINT i = 0; i < attr->cImplTypes; ++i) {
            INT flags = 0;
            HREFTYPE ref = 0;
            ITypeInfo* events = nullptr;
            // Both flags must be set: the class also lists a default interface it implements
            // itself, and may list sources that are not the default.
            if (FAILED(coclass->GetImplTypeFlags(i, &flags)) ||
                (flags & (IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE)) !=
                    (IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE) ||
                FAILED(coclass->GetRefTypeOfImplType(i, &ref)) ||
                FAILED(coclass->GetRefTypeInfo(ref, &events))) {
                continue;
            }
            TYPEATTR* eventAttr = nullptr;
            if (SUCCEEDED(events->GetTypeAttr(&eventAttr))) {
                for (UINT f = 0; f < eventAttr->cFuncs; ++f) {
                    FUNCDESC* func = nullptr;
                    // One unreadable method is passed over without losing the rest.
                    if (FAILED(events->GetFuncDesc(f, &func))) continue;
                    BSTR name = nullptr;
                    UINT count = 0;
                    // Room for one name only, so the method's name comes back without those of its
                    // parameters.
                    if (SUCCEEDED(events->GetNames(func->memid, &name, 1, &count)) && count) {
                        names[func->memid] = std::wstring(name, ::SysStringLen(name));
                        ::SysFreeString(name);
                    }
                    // Descriptions and attributes go back to the type information that lent them,
                    // before that itself is released.
                    events->ReleaseFuncDesc(func);
                }
                events->ReleaseTypeAttr(eventAttr);
            }
            events->Release();
        }
        coclass->ReleaseTypeAttr(attr);
    }
    coclass->Release();
    return names;
}

}  // namespace

// Compares for the script's Equal by kind, not by exact type: an Integer 5 equals a Double 5.0,
// but the string "5" does not equal the number 5, nor does True equal -1.
bool sameValue(const VARIANT& a, const VARIANT& b) {
    auto numeric = [](VARTYPE vt) {
        return vt == VT_I2 || vt == VT_I4 || vt == VT_R4 || vt == VT_R8 || vt == VT_CY ||
               vt == VT_DATE || vt == VT_UI1 || vt == VT_I1 || vt == VT_I8 || vt == VT_UI2 ||
               vt == VT_UI4 || vt == VT_INT || vt == VT_UINT;
    };
    if (a.vt == VT_BSTR && b.vt == VT_BSTR) {
        // Lengths are compared first; the text then has to match exactly, with case and embedded
        // nulls.
        return ::SysStringLen(a.bstrVal) == ::SysStringLen(b.bstrVal) &&
               std::wstring(a.bstrVal, ::SysStringLen(a.bstrVal)) ==
                   std::wstring(b.bstrVal, ::SysStringLen(b.bstrVal));
    }
    // Both sides go through Double, so Currency and Date compare as plain numbers as well.
    if (numeric(a.vt) && numeric(b.vt)) return numberOf(a) == numberOf(b);
    // Any non-zero value counts as True, so the two need not hold the same bits.
    if (a.vt == VT_BOOL && b.vt == VT_BOOL) return (a.boolVal == 0) == (b.boolVal == 0);
    if ((a.vt == VT_DISPATCH || a.vt == VT_UNKNOWN) &&
        (b.vt == VT_DISPATCH || b.vt == VT_UNKNOWN)) {
        // Identity is the IUnknown of each.
        IUnknown* left = nullptr;
        // An object may hand out different pointers for its interfaces but must always give the
        // same one for IUnknown. Null sides stay null, so Nothing equals Nothing.
        IUnknown* right = nullptr;
        if (a.punkVal) a.punkVal->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&left));
        if (b.punkVal) b.punkVal->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&right));
        // The comparison is made while both references are still held, then each is dropped.
        const bool same = left == right;
        if (left) left->Release();
        if (right) right->Release();
        return same;
    }
    // What is left is equal only as Empty with Empty or Null with Null; mixed kinds are not.
    return a.vt == b.vt && (a.vt == VT_EMPTY || a.vt == VT_NULL);
}

namespace {
enum : DISPID { CreateControl = 1, Check, Equal, Form, ImageList, Log };
}  // namespace

// The form and the image list are made once and shared by every request for them; their first
// references belong to the host. The tally is held by reference and must outlive it.
HostObject::HostObject(IActiveScript* engine, Tally& tally)
    : AutoObject({{L"CreateControl", CreateControl},
                  {L"Check", Check},
                  {L"Equal", Equal},
                  {L"Form", Form},
                  {L"ImageList", ImageList},
                  {L"Log", Log}}),
      engine_(engine),
      tally_(tally),
      form_(new FormObject),
      imageList_(new ImageListObject) {}

HostObject::~HostObject() {
    // Events are cut off before the objects the script's handlers may use are released.
    disconnect();
    form_->Release();
    imageList_->Release();
}

// Unadvise makes the control let go of its sink; only then are the connection point and the
// control released. Clearing the list makes a second call, such as the destructor's, do nothing.
void HostObject::disconnect() {
    for (const Connection& c : connections_) {
        c.point->Unadvise(c.cookie);
        c.point->Release();
        c.control->Release();
    }
    connections_.clear();
}

// A pass is only counted; a failure is also printed, as "FAILED name: detail", or without the
// colon when there is no detail.
void HostObject::record(bool ok, const std::wstring& name, const std::wstring& detail) {
    if (ok) {
        ++tally_.passed;
        return;
    }
    ++tally_.failed;
    std::printf("FAILED %s%s%s\n", utf8(name).c_str(), detail.empty() ? "" : ": ",
                utf8(detail).c_str());
    // Flushed at once so that the line is out even if a control brings the process down later.
    std::fflush(stdout);
}

// Returns the control with one reference that belongs to the caller. With a prefix it also
// connects a sink, which takes a fixed order: event interface id, event names, connection point,
// Advise. A failure at any step releases what was obtained and throws.
IDispatch* HostObject::createControl(const std::wstring& progId, const std::wstring& prefix) {
    CLSID clsid;
    HRESULT hr = ::CLSIDFromProgID(progId.c_str(), &clsid);
    if (FAILED(hr)) throw Fault{hr, L"No class is registered for " + progId + L": " + hex(hr)};
    IDispatch* control = nullptr;
    hr = ::CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                            reinterpret_cast<void**>(&control));
    if (FAILED(hr)) throw Fault{hr, L"CoCreateInstance of " + progId + L" failed: " + hex(hr)};
    // Without a prefix the script wants no events, so the control needs none of the interfaces
    // below.
    if (prefix.empty()) return control;

    // The events: the default source interface the class names, found among its connection
    // points, with a sink that knows the events' names from the class's type information.
    auto fail = [&](const std::wstring& what, HRESULT code) {
        // Releases the control only, and never returns. Other interfaces have to be released
        // before fail is called, which is why the steps below release first and test hr
        // afterwards.
        control->Release();
        throw Fault{code, progId + L": " + what + L": " + hex(code)};
    };
    IProvideClassInfo2* info = nullptr;
    hr = control->QueryInterface(IID_IProvideClassInfo2, reinterpret_cast<void**>(&info));
    if (FAILED(hr)) fail(L"no IProvideClassInfo2", hr);
    IID events;
    hr = info->GetGUID(GUIDKIND_DEFAULT_SOURCE_DISP_IID, &events);
    // The type information is read only when the class named an event interface; otherwise the map
    // stays empty and the test of hr below reports the real cause.
    std::map<DISPID, std::wstring> names = SUCCEEDED(hr) ? eventNames(info) : decltype(names){};
    info->Release();
    if (FAILED(hr)) fail(L"no default source interface", hr);
    if (names.empty()) fail(L"no event names in the class's type information", E_FAIL);
    IConnectionPointContainer* container = nullptr;
    hr = control->QueryInterface(IID_IConnectionPointContainer,
                                 reinterpret_cast<void**>(&container));
    if (FAILED(hr)) fail(L"no IConnectionPointContainer", hr);
    IConnectionPoint* point = nullptr;
    hr = container->FindConnectionPoint(events, &point);
    container->Release();
    if (FAILED(hr)) fail(L"no connection point for its events", hr);
    auto* sink = new EventSink(engine_, events, std::move(names), prefix);
    DWORD cookie = 0;
    hr = point->Advise(sink, &cookie);
    // Advise has taken its own reference, so the one from new is dropped here. After success the
    // connection alone keeps the sink alive; after a failure this deletes it.
    sink->Release();
    if (FAILED(hr)) {
        point->Release();
        fail(L"Advise failed", hr);
    }
    // A second reference for connections_, beside the one returned, so the control stays alive
    // until disconnect even if the script lets go of it. The reference to point moves into the
    // list as it is.
    control->AddRef();
    connections_.push_back({control, point, cookie});
    return control;
}

void HostObject::call(DISPID id, WORD, const Args& args, VARIANT* result) {
    switch (id) {
        case CreateControl: {
            requireArgs(args, 1);
            // A missing second argument becomes an empty prefix, which means no events.
            IDispatch* control =
                createControl(textOf(args[0]), args.missing(1) ? L"" : textOf(args[1]));
            // The reference from createControl passes straight to the script, so setObject, which
            // would add another, is not used.
            if (result) {
                result->vt = VT_DISPATCH;
                result->pdispVal = control;
            } else {
                // The script dropped the result, so its reference is given back; a control with
                // connected events still lives through connections_.
                control->Release();
            }
            return;
        }
        case Check:
            requireArgs(args, 2);
            record(truthOf(args[0]), textOf(args[1]), L"");
            return;
        case Equal: {
            requireArgs(args, 3);
            const bool ok = sameValue(args[0], args[1]);
            // Equal 3, 4, "sum" prints: FAILED sum: got 3 (Integer), expected 4 (Integer).
            record(ok, textOf(args[2]),
                   ok ? L"" : L"got " + describe(args[0]) + L", expected " + describe(args[1]));
            return;
        }
        case Form:
            return setObject(result, form_);
        case ImageList:
            return setObject(result, imageList_);
        // Prints one line and leaves the tally alone.
        case Log:
            requireArgs(args, 1);
            std::printf("%s\n", utf8(textOf(args[0])).c_str());
            std::fflush(stdout);
            return;
    }
}

}  // namespace corvane::scripthost
