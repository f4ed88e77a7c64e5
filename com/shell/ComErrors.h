// Text and errors crossing COM: UTF-8 text to and from the platform's wide strings, and a host
// error reported to an automation client as the script runner reports it (number, description,
// source) through EXCEPINFO and the thread's error object.
#pragma once

#include <oaidl.h>

#include <string>
#include <string_view>

#include "host/HostError.h"

namespace corvane::com {

// A new BSTR holding the UTF-8 text; the caller frees it.
BSTR toBstr(std::string_view utf8);
// The UTF-8 text of a wide string (a null one is empty).
std::string toUtf8(const wchar_t* wide);
std::string toUtf8(const wchar_t* wide, size_t length);

// The GUID written as the dispatch tables keep it (upper-case hex, no braces); GUID_NULL for a
// text that is no GUID.
GUID guidFromText(std::string_view text);

// The failure code a run-time error number stands for, as the form runtime makes it:
// 0x800A0000 | number, which automation clients show as the number itself. A negative number is a
// failure code already and is kept.
HRESULT errorCode(int number);

// What a client is told of a failed call: the run-time error number, its description and the
// object that raised it.
struct ErrorReport {
    HRESULT scode;
    std::string description;
    std::string source;
};

// The report of a host error, whose source is defaultSource when the error names none.
ErrorReport reportOf(const host::HostError& e, std::string_view defaultSource);
// The report of an unexpected failure (an exception that is no host error).
ErrorReport unexpectedReport(std::string_view what, std::string_view source);

// Fills excepInfo (when given) with the report and sets it as the thread's error object for the
// interface iid. Returns DISP_E_EXCEPTION, what IDispatch::Invoke answers for it.
HRESULT raiseException(const ErrorReport& report, REFIID iid, EXCEPINFO* excepInfo);
// Sets the report as the thread's error object and returns its failure code, for interfaces
// other than IDispatch.
HRESULT raiseError(const ErrorReport& report, REFIID iid);

}  // namespace corvane::com
