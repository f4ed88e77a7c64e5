// What the type library's writer and its check share: text between the tables' UTF-8 and the
// platform's UTF-16, GUIDs from the tables' upper-case text, Wine-readable paths, and the OLE
// automation library the controls' types refer to.
#pragma once

#include <oaidl.h>

#include <string>
#include <string_view>

namespace corvane::com::typelib {

std::wstring wide(std::string_view text);
std::string narrow(const wchar_t* text);  // "" for null

// A GUID from "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX" (no braces), as the tables hold them;
// throws std::runtime_error on text that is not one.
GUID guidOf(const std::string& uuid);
// The same text back, upper case without braces.
std::string guidText(const GUID& guid);

// A path the platform can open: a Unix absolute path (a build folder, given by the build) goes
// through Wine's Z: drive; any other path is taken as it is.
std::wstring windowsPath(const std::string& path);

// The OLE automation library (stdole2) that holds IDispatch and the Font and Picture
// dispinterfaces: the registered one, else the file in the system folder. Null if neither loads.
ITypeLib* loadStdole();

// The syskind of this build's width.
constexpr SYSKIND buildSyskind() {
    return sizeof(void*) == 8 ? SYS_WIN64 : SYS_WIN32;
}

}  // namespace corvane::com::typelib
