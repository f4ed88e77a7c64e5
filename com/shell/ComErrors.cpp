// Text conversions and error reports for the COM shell.
#include "com/shell/ComErrors.h"

#include <windows.h>

#include <oleauto.h>

namespace corvane::com {

BSTR toBstr(std::string_view utf8) {
    // An empty text still yields an allocated, zero-length BSTR. It is handled here because
    // MultiByteToWideChar fails when told to convert zero bytes.
    if (utf8.empty()) return ::SysAllocStringLen(L"", 0);
    // With no buffer the call only measures. The byte count is passed explicitly, so length
    // excludes a terminator, which SysAllocStringLen adds itself: the two UTF-8 bytes of "é" give
    // length 1.
    const int length = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    BSTR out = ::SysAllocStringLen(nullptr, UINT(length));
    if (out) ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), out, length);
    return out;
}

std::string toUtf8(const wchar_t* wide, size_t length) {
    if (!wide || length == 0) return {};
    const int size =
        ::WideCharToMultiByte(CP_UTF8, 0, wide, int(length), nullptr, 0, nullptr, nullptr);
    // Sized in bytes, not characters: the single wide character "€" needs 3.
    std::string out(size_t(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide, int(length), out.data(), size, nullptr, nullptr);
    return out;
}

std::string toUtf8(const wchar_t* wide) {
    return wide ? toUtf8(wide, wcslen(wide)) : std::string();
}

GUID guidFromText(std::string_view text) {
    // IIDFromString accepts only the braced form, and the text comes without braces.
    std::wstring braced = L"{";
    // Going through unsigned char keeps a byte above 0x7F from being sign-extended into an
    // unrelated wide character.
    for (char c : text) braced += wchar_t(static_cast<unsigned char>(c));
    braced += L"}";
    GUID guid;
    if (FAILED(::IIDFromString(braced.c_str(), &guid))) return GUID_NULL;
    return guid;
}

HRESULT errorCode(int number) {
    // A failure that came from outside as a failure code (no run-time error number) stays it.
    if (number < 0) return HRESULT(number);
    // Only the low 16 bits fit the code field: 13 becomes 0x800A000D.
    return MAKE_HRESULT(SEVERITY_ERROR, FACILITY_CONTROL, unsigned(number) & 0xFFFF);
}

ErrorReport reportOf(const host::HostError& e, std::string_view defaultSource) {
    return {errorCode(e.number()), e.description(),
            e.source().empty() ? std::string(defaultSource) : e.source()};
}

ErrorReport unexpectedReport(std::string_view what, std::string_view source) {
    std::string description = "Unspecified error";
    if (!what.empty()) description += ": " + std::string(what);
    return {E_FAIL, std::move(description), std::string(source)};
}

namespace {

void setErrorObject(const ErrorReport& report, REFIID iid) {
    ICreateErrorInfo* create = nullptr;
    if (FAILED(::CreateErrorInfo(&create))) return;
    create->SetGUID(iid);
    BSTR source = toBstr(report.source);
    BSTR description = toBstr(report.description);
    // The setters take plain wide strings and keep copies, so both BSTRs remain this function's to
    // free.
    create->SetSource(source);
    create->SetDescription(description);
    ::SysFreeString(source);
    ::SysFreeString(description);
    IErrorInfo* info = nullptr;
    if (SUCCEEDED(create->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&info)))) {
        ::SetErrorInfo(0, info);
        // SetErrorInfo holds its own reference, so the one from QueryInterface is given up here.
        info->Release();
    }
    create->Release();
}

}  // namespace

HRESULT raiseException(const ErrorReport& report, REFIID iid, EXCEPINFO* excepInfo) {
    if (excepInfo) {
        *excepInfo = EXCEPINFO{};
        // The real failure code travels only in scode, because the return value is
        // DISP_E_EXCEPTION for every report. The two strings pass to the caller, who frees them.
        excepInfo->scode = report.scode;
        excepInfo->bstrSource = toBstr(report.source);
        excepInfo->bstrDescription = toBstr(report.description);
    }
    setErrorObject(report, iid);
    return DISP_E_EXCEPTION;
}

HRESULT raiseError(const ErrorReport& report, REFIID iid) {
    setErrorObject(report, iid);
    return report.scode;
}

}  // namespace corvane::com
