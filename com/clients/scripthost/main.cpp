// corvane_scripthost FILE.vbs...: runs each script in a fresh instance of the platform's VBScript
// engine with the named item Host (HostObjects.h), prints each failed check and each script
// error, then "N passed, N failed" for each file and for all of them. Exits with 0 only when
// nothing failed and at least one check ran. A path with '/' separators is a path of the
// machine that runs the emulator and is read through drive Z:.
#include <windows.h>

#include <activscp.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "HostObjects.h"

namespace corvane::scripthost {
namespace {

// The parsing interface of the engine's width (the import library has only the 32-bit one).
#ifdef _WIN64
constexpr IID kIidActiveScriptParse = {
    0xc7ef7658, 0xe1ee, 0x480e, {0x97, 0xea, 0xd5, 0x2c, 0xb4, 0xd7, 0x6d, 0x17}};
using ActiveScriptParse = IActiveScriptParse64;
#else
constexpr IID kIidActiveScriptParse = {
    0xbb1a2ae2, 0xa4f9, 0x11cf, {0x8f, 0x20, 0x00, 0x80, 0x5f, 0x2c, 0xd0, 0x64}};
using ActiveScriptParse = IActiveScriptParse32;
#endif

constexpr wchar_t kHostItem[] = L"Host";

std::wstring widen(const std::string& text, UINT codePage = CP_UTF8) {
    if (text.empty()) return {};
    const int size = ::MultiByteToWideChar(codePage, 0, text.data(), int(text.size()), nullptr, 0);
    std::wstring out(size_t(size), L'\0');
    ::MultiByteToWideChar(codePage, 0, text.data(), int(text.size()), out.data(), size);
    return out;
}

std::string windowsPath(std::string path) {
    if (!path.empty() && path[0] == '/') {
        for (char& c : path) c = c == '/' ? '\\' : c;
        path = "Z:" + path;
    }
    return path;
}

// The site of one engine: gives it the Host item and reports its errors as failures.
class Site : public IActiveScriptSite, public IActiveScriptSiteWindow {
public:
    Site(std::string file, Tally& tally, IDispatch* host)
        : file_(std::move(file)), tally_(tally), host_(host) {}

    STDMETHODIMP QueryInterface(REFIID riid, void** out) override {
        if (riid == IID_IUnknown || riid == IID_IActiveScriptSite) {
            *out = static_cast<IActiveScriptSite*>(this);
        } else if (riid == IID_IActiveScriptSiteWindow) {
            *out = static_cast<IActiveScriptSiteWindow*>(this);
        } else {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    // The site lives on the stack of the run and outlives the engine.
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }

    STDMETHODIMP GetLCID(LCID*) override { return E_NOTIMPL; }
    STDMETHODIMP GetItemInfo(LPCOLESTR name, DWORD mask, IUnknown** item,
                             ITypeInfo** type) override {
        if (item) *item = nullptr;
        if (type) *type = nullptr;
        if (::lstrcmpiW(name, kHostItem) != 0) return TYPE_E_ELEMENTNOTFOUND;
        if ((mask & SCRIPTINFO_IUNKNOWN) && item) {
            host_->AddRef();
            *item = host_;
        }
        return S_OK;
    }
    STDMETHODIMP GetDocVersionString(BSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP OnScriptTerminate(const VARIANT*, const EXCEPINFO*) override { return S_OK; }
    STDMETHODIMP OnStateChange(SCRIPTSTATE) override { return S_OK; }
    STDMETHODIMP OnScriptError(IActiveScriptError* error) override {
        DWORD context = 0;
        ULONG line = 0;
        LONG column = 0;
        error->GetSourcePosition(&context, &line, &column);
        EXCEPINFO info{};
        error->GetExceptionInfo(&info);
        if (info.pfnDeferredFillIn) info.pfnDeferredFillIn(&info);
        const HRESULT code = info.scode ? info.scode : HRESULT(info.wCode);
        const unsigned number =
            HRESULT_FACILITY(code) == FACILITY_CONTROL ? HRESULT_CODE(code) : unsigned(code);
        auto text = [](BSTR b) { return b ? utf8(std::wstring(b, ::SysStringLen(b))) : ""; };
        std::printf("FAILED script error in %s line %lu column %ld: %u %s (%s, 0x%08lX)\n",
                    file_.c_str(), line + 1, column + 1, number, text(info.bstrDescription).c_str(),
                    text(info.bstrSource).c_str(), static_cast<unsigned long>(code));
        std::fflush(stdout);
        ::SysFreeString(info.bstrSource);
        ::SysFreeString(info.bstrDescription);
        ::SysFreeString(info.bstrHelpFile);
        ++tally_.failed;
        return S_OK;
    }
    STDMETHODIMP OnEnterScript() override { return S_OK; }
    STDMETHODIMP OnLeaveScript() override { return S_OK; }

    STDMETHODIMP GetWindow(HWND* window) override {
        *window = nullptr;
        return S_OK;
    }
    STDMETHODIMP EnableModeless(BOOL) override { return S_OK; }

private:
    std::string file_;
    Tally& tally_;
    IDispatch* host_;
};

bool readFile(const std::string& path, std::wstring& code) {
    std::ifstream in(windowsPath(path), std::ios::binary);
    if (!in) return false;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    std::string text = bytes.str();
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    code = widen(text);
    return true;
}

// Runs one file; its checks and errors go into tally.
void runFile(const std::string& path, Tally& tally) {
    auto fail = [&](const char* what, HRESULT hr) {
        std::printf("FAILED %s: %s (0x%08lX)\n", path.c_str(), what,
                    static_cast<unsigned long>(hr));
        ++tally.failed;
    };
    std::wstring code;
    if (!readFile(path, code)) return fail("cannot read the file", E_FAIL);
    CLSID clsid;
    HRESULT hr = ::CLSIDFromProgID(L"VBScript", &clsid);
    if (FAILED(hr)) return fail("no VBScript engine is registered", hr);
    IActiveScript* engine = nullptr;
    hr = ::CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IActiveScript,
                            reinterpret_cast<void**>(&engine));
    if (FAILED(hr)) return fail("the VBScript engine cannot be made", hr);
    ActiveScriptParse* parse = nullptr;
    hr = engine->QueryInterface(kIidActiveScriptParse, reinterpret_cast<void**>(&parse));
    if (FAILED(hr)) {
        engine->Release();
        return fail("the engine has no parsing interface", hr);
    }

    auto* host = new HostObject(engine, tally);
    Site site(path, tally, host);
    hr = parse->InitNew();
    if (SUCCEEDED(hr)) hr = engine->SetScriptSite(&site);
    if (SUCCEEDED(hr)) hr = engine->AddNamedItem(kHostItem, SCRIPTITEM_ISVISIBLE);
    if (SUCCEEDED(hr)) hr = engine->SetScriptState(SCRIPTSTATE_STARTED);
    if (FAILED(hr)) {
        fail("the engine refused the site", hr);
    } else {
        // The text runs at once in a started engine; a run-time error has been reported to the
        // site by the time this returns.
        EXCEPINFO info{};
        const int failedBefore = tally.failed;
        hr = parse->ParseScriptText(code.c_str(), nullptr, nullptr, nullptr, 0, 0,
                                    SCRIPTTEXT_ISVISIBLE, nullptr, &info);
        if (FAILED(hr) && tally.failed == failedBefore) fail("the script did not run", hr);
    }
    host->disconnect();
    parse->Release();
    engine->Close();
    engine->Release();
    host->Release();
}

}  // namespace
}  // namespace corvane::scripthost

int main(int argc, char** argv) {
    using namespace corvane::scripthost;
    if (argc < 2) {
        std::fprintf(stderr, "usage: corvane_scripthost FILE.vbs...\n");
        return 2;
    }
    if (FAILED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return 2;
    Tally total;
    for (int i = 1; i < argc; ++i) {
        Tally file;
        runFile(argv[i], file);
        const char* name = argv[i];
        for (const char* p = argv[i]; *p; ++p) {
            if (*p == '/' || *p == '\\') name = p + 1;
        }
        std::printf("%s: %d passed, %d failed\n", name, file.passed, file.failed);
        total.passed += file.passed;
        total.failed += file.failed;
    }
    std::printf("%d passed, %d failed\n", total.passed, total.failed);
    std::fflush(stdout);
    ::CoUninitialize();
    return total.failed == 0 && total.passed > 0 ? 0 : 1;
}
