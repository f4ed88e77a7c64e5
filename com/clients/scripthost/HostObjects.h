// The objects a script finds through the named item Host: the checks, the controls it makes by
// programmatic identifier with their events routed to the script's handlers, a form and an
// image list for the controls to use.
#pragma once

#include <activscp.h>

#include <string>
#include <vector>

#include "AutoObject.h"

namespace corvane::scripthost {

// Passed and failed checks, script errors included among the failures.
struct Tally {
    int passed = 0;
    int failed = 0;
};

// The named item Host. Its controls stay connected to the script until disconnect().
class HostObject : public AutoObject {
public:
    HostObject(IActiveScript* engine, Tally& tally);
    ~HostObject() override;
    // Ends every event connection and lets the controls go.
    void disconnect();

protected:
    void call(DISPID id, WORD flags, const Args& args, VARIANT* result) override;

private:
    struct Connection {
        IUnknown* control;
        IConnectionPoint* point;
        DWORD cookie;
    };
    IDispatch* createControl(const std::wstring& progId, const std::wstring& prefix);
    void record(bool ok, const std::wstring& name, const std::wstring& detail);

    IActiveScript* engine_;
    Tally& tally_;
    IDispatch* form_;
    IDispatch* imageList_;
    std::vector<Connection> connections_;
};

// Whether two script values are equal: strings exactly, numbers by value, booleans only with
// booleans, objects by identity, Empty with Empty and Null with Null.
bool sameValue(const VARIANT& a, const VARIANT& b);

}  // namespace corvane::scripthost
