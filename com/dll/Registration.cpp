// Registry keys of the control classes, written and removed under HKEY_CLASSES_ROOT, and the type
// library registered from the module's own TYPELIB resource.
#include "com/dll/Registration.h"

#include <oleauto.h>
#include <oleidl.h>

#include "classic/ClassicInterface.h"
#include "core/ControlInterface.h"
#include "host/win/Com.h"
#include "host/win/Utf16.h"

namespace corvane::com {
namespace {

using host::win::widen;

// How a container treats the controls: shown in place as soon as they are visible, given their
// site before they load, never linked into, and laid out again when resized.
constexpr DWORD MiscStatusContent = OLEMISC_ACTIVATEWHENVISIBLE | OLEMISC_SETCLIENTSITEFIRST |
                                    OLEMISC_INSIDEOUT | OLEMISC_CANTLINKINSIDE |
                                    OLEMISC_RECOMPOSEONRESIZE;

std::wstring braced(const std::string& uuid) {
    return L"{" + widen(uuid) + L"}";
}

std::wstring versionText(const host::TypeAttributes& a) {
    return std::to_wstring(a.versionMajor) + L"." + std::to_wstring(a.versionMinor);
}

// The module's full file name, however long.
std::wstring moduleFile(HMODULE module) {
    for (DWORD size = MAX_PATH; size <= 32768; size *= 2) {
        std::wstring buffer(size, L'\0');
        const DWORD n = ::GetModuleFileNameW(module, buffer.data(), size);
        if (n == 0) return {};
        if (n < size) return buffer.substr(0, n);
    }
    return {};
}

HRESULT fromWin32(LSTATUS status) {
    return status == ERROR_SUCCESS ? S_OK : HRESULT_FROM_WIN32(status);
}

// Creates HKCR\path (and what leads to it) and sets one string value ("" names the default).
HRESULT setString(const std::wstring& path, const wchar_t* name, const std::wstring& value) {
    HKEY key = nullptr;
    LSTATUS status = ::RegCreateKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, 0,
                                       KEY_SET_VALUE, nullptr, &key, nullptr);
    if (status != ERROR_SUCCESS) return fromWin32(status);
    status = ::RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                              DWORD((value.size() + 1) * sizeof(wchar_t)));
    ::RegCloseKey(key);
    return fromWin32(status);
}

// Removes HKCR\path with everything under it; a key that is not there is already removed.
HRESULT deleteTree(const std::wstring& path) {
    const LSTATUS status = ::RegDeleteTreeW(HKEY_CLASSES_ROOT, path.c_str());
    return status == ERROR_FILE_NOT_FOUND ? S_OK : fromWin32(status);
}

bool keyExists(const std::wstring& path) {
    HKEY key = nullptr;
    if (::RegOpenKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return false;
    }
    ::RegCloseKey(key);
    return true;
}

ControlClass classOf(const host::InterfaceInfo& table, int toolboxBitmap) {
    const host::TypeAttributes& type = table.coclassAttributes;
    return {braced(type.uuid), L"Corvane." + widen(table.coclass),
            widen(type.description.empty() ? table.coclass : type.description), toolboxBitmap};
}

HRESULT writeClass(const ControlClass& c, const std::wstring& file) {
    const host::TypeAttributes& lib = core::typeLibrary().attributes;
    const std::wstring key = L"CLSID\\" + c.clsid;
    const struct {
        std::wstring path;
        const wchar_t* name;
        std::wstring value;
    } values[] = {
        {key, nullptr, c.description},
        {key + L"\\InprocServer32", nullptr, file},
        {key + L"\\InprocServer32", L"ThreadingModel", L"Apartment"},
        {key + L"\\ProgID", nullptr, c.progId},
        {key + L"\\Programmable", nullptr, L""},
        {key + L"\\Control", nullptr, L""},
        {key + L"\\MiscStatus", nullptr, L"0"},
        {key + L"\\MiscStatus\\1", nullptr, std::to_wstring(MiscStatusContent)},
        {key + L"\\ToolboxBitmap32", nullptr, file + L"," + std::to_wstring(c.toolboxBitmap)},
        {key + L"\\TypeLib", nullptr, braced(lib.uuid)},
        {key + L"\\Version", nullptr, versionText(lib)},
        {c.progId, nullptr, c.description},
        {c.progId + L"\\CLSID", nullptr, c.clsid},
    };
    for (const auto& v : values) {
        const HRESULT hr = setString(v.path, v.name, v.value);
        if (FAILED(hr)) return hr;
    }
    return S_OK;
}

HRESULT registerTypeLibrary(const std::wstring& file) {
    host::win::ComPtr<ITypeLib> typeLib;
    HRESULT hr = ::LoadTypeLibEx(file.c_str(), REGKIND_NONE, typeLib.out());
    if (FAILED(hr)) return hr;
    // The folder of the library doubles as its help folder, as RegisterTypeLib expects one.
    std::wstring path = file, folder = file.substr(0, file.find_last_of(L"\\/") + 1);
    return ::RegisterTypeLib(typeLib.get(), path.data(), folder.data());
}

// The type library's registration is keyed by its identity and system kind; the module's own
// library gives them, and the table when the module holds none.
HRESULT unregisterTypeLibrary(const std::wstring& file) {
    const host::LibraryInfo& table = core::typeLibrary();
    GUID libid{};
    const std::wstring libidText = braced(table.attributes.uuid);
    if (FAILED(::CLSIDFromString(libidText.c_str(), &libid))) return E_UNEXPECTED;
    WORD major = table.attributes.versionMajor, minor = table.attributes.versionMinor;
    LCID lcid = table.lcid;
    SYSKIND syskind = sizeof(void*) == 8 ? SYS_WIN64 : SYS_WIN32;
    host::win::ComPtr<ITypeLib> typeLib;
    TLIBATTR* attr = nullptr;
    if (SUCCEEDED(::LoadTypeLibEx(file.c_str(), REGKIND_NONE, typeLib.out())) &&
        SUCCEEDED(typeLib->GetLibAttr(&attr))) {
        libid = attr->guid;
        major = attr->wMajorVerNum;
        minor = attr->wMinorVerNum;
        lcid = attr->lcid;
        syskind = attr->syskind;
        typeLib->ReleaseTLibAttr(attr);
    }
    const HRESULT hr = ::UnRegisterTypeLib(libid, major, minor, lcid, syskind);
    // A library that is not registered is what unregistering asks for.
    const std::wstring versionKey =
        L"TypeLib\\" + libidText + L"\\" + std::to_wstring(major) + L"." + std::to_wstring(minor);
    return SUCCEEDED(hr) || !keyExists(versionKey) ? S_OK : hr;
}

}  // namespace

std::vector<ControlClass> controlClasses() {
    return {classOf(core::controlInterface(), 30000), classOf(classic::classicInterface(), 30001)};
}

HRESULT registerServer(HMODULE module) {
    const std::wstring file = moduleFile(module);
    if (file.empty()) return HRESULT_FROM_WIN32(::GetLastError());
    HRESULT hr = S_OK;
    for (const ControlClass& c : controlClasses()) {
        if (SUCCEEDED(hr)) hr = writeClass(c, file);
    }
    if (SUCCEEDED(hr)) hr = registerTypeLibrary(file);
    if (FAILED(hr)) unregisterServer(module);
    return hr;
}

HRESULT unregisterServer(HMODULE module) {
    HRESULT first = unregisterTypeLibrary(moduleFile(module));
    for (const ControlClass& c : controlClasses()) {
        for (const std::wstring& path : {L"CLSID\\" + c.clsid, c.progId}) {
            const HRESULT hr = deleteTree(path);
            if (SUCCEEDED(first)) first = hr;
        }
    }
    return first;
}

}  // namespace corvane::com
