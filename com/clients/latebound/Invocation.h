// Late-bound calls as an automation client makes them: names to dispatch ids through
// GetIDsOfNames, then IDispatch::Invoke with positional and named arguments, by value or by
// reference to the client's own variables, and what the call gave back.
#pragma once

#include <oaidl.h>

#include <deque>
#include <string>
#include <vector>

#include "Value.h"

namespace corvane::latebound {

// A variable of the client's that a call may receive by reference and write into.
class Variable {
public:
    explicit Variable(Value initial) : value_(std::move(initial)) {}
    // A VT_BYREF argument of the given kind over the variable: VT_VARIANT refers to the whole
    // variable, any other kind to the value of that type it must hold.
    VARIANT byRef(VARTYPE as);
    const Value& value() const { return value_; }

private:
    Value value_;
};

// What a call gave back: its HRESULT, its result and, for DISP_E_EXCEPTION, the exception.
struct Outcome {
    HRESULT hr = E_FAIL;
    bool named = true;  // false when GetIDsOfNames refused a name
    Value result;
    HRESULT scode = S_OK;
    std::wstring source;
    std::wstring description;
    UINT argError = 0;

    bool ok() const { return hr == S_OK; }
    // For failure messages.
    std::string what() const;
};

class Call {
public:
    Call(IDispatch* target, std::wstring member, WORD flags = DISPATCH_METHOD);
    // Positional arguments, left to right.
    Call& arg(Value v);
    Call& ref(Variable& var, VARTYPE as);
    // Arguments given by the parameter's name.
    Call& named(std::wstring name, Value v);
    Call& namedRef(std::wstring name, Variable& var, VARTYPE as);
    Outcome run();

private:
    IDispatch* target_;
    std::wstring member_;
    WORD flags_;
    std::deque<Value> owned_;
    std::vector<VARIANT> positional_;
    std::vector<std::wstring> names_;
    std::vector<VARIANT> namedValues_;
};

// Reads and writes of properties.
Outcome get(IDispatch* target, std::wstring name);
Outcome put(IDispatch* target, std::wstring name, Value v, WORD flags = DISPATCH_PROPERTYPUT);

}  // namespace corvane::latebound
