// Host fonts to OLE font objects (OleCreateFontIndirect) and back. A host font is mutable, so a
// font object that crossed before is brought up to date each time it crosses again.
#include "com/shell/OleFont.h"

#include <cmath>
#include <memory>
#include <vector>

#include "com/shell/ObjectRegistry.h"
#include "host/HostError.h"
#include "host/win/Com.h"
#include "host/win/Utf16.h"

namespace corvane::com {

namespace {

using host::win::ComPtr;

constexpr SHORT WeightNormal = 400;
constexpr SHORT WeightBold = 700;

CY pointsToCy(double points) {
    CY cy;
    cy.int64 = LONGLONG(std::llround(points * 10000.0));
    return cy;
}

host::FontDesc descOf(IFont* font) {
    host::FontDesc desc;
    BSTR name = nullptr;
    if (SUCCEEDED(font->get_Name(&name)) && name) {
        desc.name = host::win::narrow(std::wstring_view(name, ::SysStringLen(name)));
    }
    ::SysFreeString(name);
    CY size{};
    if (SUCCEEDED(font->get_Size(&size))) desc.size = double(size.int64) / 10000.0;
    SHORT charset = 0;
    if (SUCCEEDED(font->get_Charset(&charset))) desc.charset = charset;
    BOOL flag = FALSE;
    if (SUCCEEDED(font->get_Bold(&flag))) desc.bold = flag != FALSE;
    flag = FALSE;
    if (SUCCEEDED(font->get_Italic(&flag))) desc.italic = flag != FALSE;
    return desc;
}

// True while fontToOle brings a font object up to its host font, so the object's change notices
// are not taken back into the host font half way through.
thread_local bool updating = false;

void update(IFont* font, const host::FontDesc& desc) {
    if (descOf(font) == desc) return;
    updating = true;
    std::wstring name = host::win::widen(desc.name);
    BSTR bstr = ::SysAllocStringLen(name.data(), UINT(name.size()));
    font->put_Name(bstr);
    ::SysFreeString(bstr);
    font->put_Size(pointsToCy(desc.size));
    font->put_Charset(desc.charset);
    font->put_Bold(desc.bold);
    font->put_Italic(desc.italic);
    updating = false;
}

// Advised on a font object made from a host font: a change a client makes through the object
// (font.Size = 14) reaches the host font, as a change through the host font itself would. The
// sink holds no reference to the font object, which holds the sink's, so no cycle keeps either.
class ChangeSink final : public IPropertyNotifySink {
public:
    ChangeSink(IFont* font, const host::FontRef& target) : font_(font), target_(target) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        if (!out) return E_POINTER;
        if (riid == IID_IUnknown || riid == IID_IPropertyNotifySink) {
            *out = static_cast<IPropertyNotifySink*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(::InterlockedIncrement(&refs_)); }
    ULONG STDMETHODCALLTYPE Release() override {
        const LONG left = ::InterlockedDecrement(&refs_);
        if (left == 0) delete this;
        return ULONG(left);
    }
    HRESULT STDMETHODCALLTYPE OnChanged(DISPID) override {
        if (updating) return S_OK;
        if (host::FontRef target = target_.lock()) {
            const host::FontDesc desc = descOf(font_);
            target->setName(desc.name);
            target->setSize(desc.size);
            target->setCharset(desc.charset);
            target->setBold(desc.bold);
            target->put("Italic", host::Variant::boolean(desc.italic));
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE OnRequestEdit(DISPID) override { return S_OK; }

private:
    LONG refs_ = 1;
    IFont* font_;  // the object that calls this sink: it outlives every call
    std::weak_ptr<host::Font> target_;
};

// Advises a change sink on the font object; a font object without change notices is still used,
// its changes then stay in the object.
void followChanges(IDispatch* dispatch, const host::FontRef& font) {
    ComPtr<IFont> ole;
    ComPtr<IConnectionPointContainer> container;
    ComPtr<IConnectionPoint> point;
    if (FAILED(dispatch->QueryInterface(IID_IFont, ole.outVoid())) ||
        FAILED(dispatch->QueryInterface(IID_IConnectionPointContainer, container.outVoid())) ||
        FAILED(container->FindConnectionPoint(IID_IPropertyNotifySink, point.out()))) {
        return;
    }
    auto* sink = new ChangeSink(ole.get(), font);
    DWORD cookie = 0;
    point->Advise(sink, &cookie);
    sink->Release();
}

}  // namespace

IDispatch* fontToOle(const host::FontRef& font) {
    if (!font) return nullptr;
    const host::FontDesc desc = font->desc();
    if (IDispatch* known = ObjectRegistry<host::Font>::instance().find(font.get())) {
        ComPtr<IFont> ole;
        if (SUCCEEDED(known->QueryInterface(IID_IFont, ole.outVoid()))) update(ole.get(), desc);
        return known;
    }
    std::wstring name = host::win::widen(desc.name);
    FONTDESC fd{};
    fd.cbSizeofstruct = sizeof fd;
    fd.lpstrName = name.data();
    fd.cySize = pointsToCy(desc.size);
    fd.sWeight = desc.bold ? WeightBold : WeightNormal;
    fd.sCharset = desc.charset;
    fd.fItalic = desc.italic;
    IDispatch* dispatch = nullptr;
    if (FAILED(::OleCreateFontIndirect(&fd, IID_IFontDisp, reinterpret_cast<void**>(&dispatch))) ||
        !dispatch) {
        throw host::HostError(7, "Out of memory", "ole:font");
    }
    followChanges(dispatch, font);
    ObjectRegistry<host::Font>::instance().add(dispatch, identityOf(dispatch), font);
    return dispatch;
}

host::ObjectRef fontFromOle(IUnknown* unknown) {
    if (!unknown) return nullptr;
    ComPtr<IFont> ole;
    if (FAILED(unknown->QueryInterface(IID_IFont, ole.outVoid()))) return nullptr;
    const host::FontDesc desc = descOf(ole.get());
    if (host::FontRef known = ObjectRegistry<host::Font>::instance().find(identityOf(unknown))) {
        // A font object holds no more than the host font's fields, so each is taken over.
        known->setName(desc.name);
        known->setSize(desc.size);
        known->setCharset(desc.charset);
        known->setBold(desc.bold);
        known->put("Italic", host::Variant::boolean(desc.italic));
        return known;
    }
    return std::make_shared<host::Font>(desc);
}

}  // namespace corvane::com
