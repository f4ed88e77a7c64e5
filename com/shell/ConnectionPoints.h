// The connection point of a control's event interface: clients advise their sinks and get each
// raised event as a call of IDispatch::Invoke with the event's dispatch id and its string
// arguments; and the enumerators of connection points and connections.
#pragma once

#include <ocidl.h>

#include <string>
#include <vector>

namespace corvane::com {

class ConnectionPoint final : public IConnectionPoint {
public:
    // The point lives inside its container: its references are the container's.
    ConnectionPoint(IConnectionPointContainer& container, REFIID eventInterface);
    ConnectionPoint(const ConnectionPoint&) = delete;
    ConnectionPoint& operator=(const ConnectionPoint&) = delete;
    ~ConnectionPoint();

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // IConnectionPoint
    HRESULT STDMETHODCALLTYPE GetConnectionInterface(IID* iid) override;
    HRESULT STDMETHODCALLTYPE GetConnectionPointContainer(IConnectionPointContainer** out) override;
    // The sink is asked for the event interface, else for IDispatch.
    HRESULT STDMETHODCALLTYPE Advise(IUnknown* sink, DWORD* cookie) override;
    HRESULT STDMETHODCALLTYPE Unadvise(DWORD cookie) override;
    HRESULT STDMETHODCALLTYPE EnumConnections(IEnumConnections** out) override;

    const IID& eventInterface() const { return iid_; }

    // Calls every sink advised when the event is raised, in the order they were advised, with
    // the arguments as BSTRs by value (in reverse order, as IDispatch::Invoke takes them). A
    // sink that fails does not keep the event from the others; a sink may call back into the
    // control, advise or unadvise while the event runs: one advised meanwhile waits for the next
    // event, one unadvised before its turn is not called.
    void fire(DISPID dispid, const std::vector<std::string>& args);
    // Lets go of every sink.
    void disconnectAll();

private:
    struct Sink {
        DWORD cookie;
        IDispatch* sink;
    };

    bool advised(DWORD cookie) const;

    IConnectionPointContainer& container_;
    IID iid_;
    std::vector<Sink> sinks_;
    DWORD nextCookie_ = 1;
};

// A new enumerator over the points, each with a reference of its own.
HRESULT enumerateConnectionPoints(const std::vector<IConnectionPoint*>& points,
                                  IEnumConnectionPoints** out);
// A new enumerator over the connections, each sink with a reference of its own.
HRESULT enumerateConnections(std::vector<CONNECTDATA> connections, IEnumConnections** out);

}  // namespace corvane::com
