// The script host's own late-bound objects: IDispatch over a fixed list of member names, with
// the arguments a script passes unwrapped from their references, and failures reported to the
// script as exceptions it can catch.
#pragma once

#include <windows.h>

#include <oleauto.h>

#include <string>
#include <vector>

namespace corvane::scripthost {

// An owned VARIANT.
class Value {
public:
    Value() { ::VariantInit(&v_); }
    Value(const Value& other) : Value() { ::VariantCopy(&v_, const_cast<VARIANT*>(&other.v_)); }
    Value& operator=(const Value& other) {
        if (this != &other) ::VariantCopy(&v_, const_cast<VARIANT*>(&other.v_));
        return *this;
    }
    ~Value() { ::VariantClear(&v_); }
    VARIANT* get() { return &v_; }
    const VARIANT& operator*() const { return v_; }

private:
    VARIANT v_;
};

// A failure of a host member: the script sees it as Err.Number (the low word of a code of the
// control facility) and Err.Description.
struct Fault {
    HRESULT code;
    std::wstring description;
};

// The arguments of one call in the order the script wrote them, each dereferenced; for a
// property assignment, the assigned value apart.
class Args {
public:
    explicit Args(const DISPPARAMS* params, WORD flags);
    size_t size() const { return positional_.size(); }
    // Whether argument i was left out.
    bool missing(size_t i) const;
    const VARIANT& operator[](size_t i) const;
    const VARIANT& assigned() const { return *assigned_; }
    bool isAssignment() const { return assignment_; }

private:
    std::vector<Value> positional_;
    Value assigned_;
    bool assignment_ = false;
};

// Conversions of an argument, failing with the script's type mismatch.
std::wstring textOf(const VARIANT& v);
double numberOf(const VARIANT& v);
bool truthOf(const VARIANT& v);
// The value as a script would print it, with its type: "\"abc\" (String)", "12 (Integer)".
std::wstring describe(const VARIANT& v);
std::string utf8(const std::wstring& text);

// Results.
void setText(VARIANT* result, const std::wstring& text);
void setObject(VARIANT* result, IDispatch* object);  // adds a reference

class AutoObject : public IDispatch {
public:
    struct Member {
        const wchar_t* name;
        DISPID id;
    };
    explicit AutoObject(std::vector<Member> members) : members_(std::move(members)) {}
    AutoObject(const AutoObject&) = delete;
    AutoObject& operator=(const AutoObject&) = delete;
    virtual ~AutoObject() = default;

    STDMETHODIMP QueryInterface(REFIID riid, void** out) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    STDMETHODIMP GetTypeInfoCount(UINT* count) override;
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo** out) override;
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override;
    STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                        EXCEPINFO* exception, UINT* argError) override;

protected:
    // One call of member id; throws Fault. result may be null when the script drops it.
    virtual void call(DISPID id, WORD flags, const Args& args, VARIANT* result) = 0;

private:
    std::vector<Member> members_;
    ULONG refs_ = 1;
};

// Fails the call when fewer than count arguments were given.
void requireArgs(const Args& args, size_t count);

}  // namespace corvane::scripthost
