// Events through the connection points: each control's event interface is found and advised,
// an event reaches its sinks with its dispatch id and its strings by value, and a sink may call
// back, unadvise itself or another sink, or drop the client's last reference while it runs.
#include <ocidl.h>
#include <olectl.h>

#include <string>
#include <vector>

#include "com/shell/ComErrors.h"
#include "com/tests/ComTestSupport.h"

namespace corvane::com::test {
namespace {

constexpr DISPID TabClickId = 3;

IID eventIdOf(ControlClass which) {
    return guidFromText(interfaceOf(which).eventAttributes.uuid);
}

Ptr<IConnectionPoint> pointOf(IDispatch* control, REFIID events) {
    Ptr<IConnectionPointContainer> container =
        query<IConnectionPointContainer>(control, IID_IConnectionPointContainer);
    Ptr<IConnectionPoint> point;
    EXPECT_EQ(container->FindConnectionPoint(events, point.out()), S_OK);
    return point;
}

// A sink of the event interface that records what it gets.
Ptr<FakeObject> newSink(ControlClass which) {
    Ptr<FakeObject> sink = FakeObject::make();
    sink->alsoAnswers = eventIdOf(which);
    return sink;
}

TEST(ControlEvents, BothControlsOfferTheirEventInterface) {
    for (ControlClass which : {ControlClass::Main, ControlClass::Classic}) {
        Ptr<IDispatch> control = newControl(which);
        Ptr<IProvideClassInfo2> info =
            query<IProvideClassInfo2>(control.get(), IID_IProvideClassInfo2);
        GUID events{};
        ASSERT_EQ(info->GetGUID(GUIDKIND_DEFAULT_SOURCE_DISP_IID, &events), S_OK);
        EXPECT_TRUE(events == eventIdOf(which));

        Ptr<IConnectionPointContainer> container =
            query<IConnectionPointContainer>(control.get(), IID_IConnectionPointContainer);
        Ptr<IEnumConnectionPoints> points;
        ASSERT_EQ(container->EnumConnectionPoints(points.out()), S_OK);
        // The events' point, then the property notices' point that containers connect to.
        IConnectionPoint* found[3] = {};
        ULONG fetched = 0;
        EXPECT_EQ(points->Next(3, found, &fetched), S_FALSE);
        ASSERT_EQ(fetched, 2u);
        IID iid{};
        found[0]->GetConnectionInterface(&iid);
        EXPECT_TRUE(iid == events);
        found[1]->GetConnectionInterface(&iid);
        EXPECT_TRUE(iid == IID_IPropertyNotifySink);
        found[0]->Release();
        found[1]->Release();

        const ControlClass other =
            which == ControlClass::Main ? ControlClass::Classic : ControlClass::Main;
        Ptr<IConnectionPoint> none;
        EXPECT_EQ(container->FindConnectionPoint(eventIdOf(other), none.out()),
                  CONNECT_E_NOCONNECTION);

        // A sink that is no automation object cannot connect; a cookie that is not there
        // cannot be unadvised.
        Ptr<IConnectionPoint> point = pointOf(control.get(), events);
        Ptr<IStream> notASink;
        ASSERT_EQ(::CreateStreamOnHGlobal(nullptr, TRUE, notASink.out()), S_OK);
        DWORD cookie = 1;
        EXPECT_EQ(point->Advise(notASink.get(), &cookie), CONNECT_E_CANNOTCONNECT);
        EXPECT_EQ(cookie, 0u);
        EXPECT_EQ(point->Unadvise(42), CONNECT_E_NOCONNECTION);
    }
}

TEST(ControlEvents, AnEventReachesEverySinkWithItsIdAndStrings) {
    Ptr<IDispatch> control = newControl(ControlClass::Main);
    Ptr<IConnectionPoint> point = pointOf(control.get(), eventIdOf(ControlClass::Main));
    Ptr<FakeObject> first = newSink(ControlClass::Main);
    // A sink that answers only as IDispatch connects too.
    Ptr<FakeObject> second = FakeObject::make();
    DWORD c1 = 0, c2 = 0;
    ASSERT_EQ(point->Advise(first.get(), &c1), S_OK);
    ASSERT_EQ(point->Advise(second.get(), &c2), S_OK);
    EXPECT_NE(c1, c2);

    // The sink calls back into the control while the event runs.
    std::wstring captionSeen;
    first->onInvoke = [&](DISPID) { captionSeen = text(call(control.get(), L"Caption")); };
    put(control.get(), L"Caption", Var(L"Busy"));
    call(control.get(), L"AddTab", {Var(L"home"), Var(L"Home"), Var::boolean(true)});
    call(control.get(), L"AddTab", {Var(L"view"), Var(L"View"), Var::boolean(true)});
    first->invocations.clear();
    second->invocations.clear();
    // Hiding a tab clicks the first one.
    call(control.get(), L"TabHide", {Var(L"view")});

    using Seen = std::vector<std::pair<DISPID, std::vector<std::wstring>>>;
    const Seen expected{{TabClickId, {L"home", L"Home"}}};
    EXPECT_EQ(first->invocations, expected);
    EXPECT_EQ(second->invocations, expected);
    EXPECT_EQ(captionSeen, L"Busy");

    // Each connection is listed with its cookie.
    Ptr<IEnumConnections> connections;
    ASSERT_EQ(point->EnumConnections(connections.out()), S_OK);
    CONNECTDATA data[3] = {};
    ULONG fetched = 0;
    connections->Next(3, data, &fetched);
    ASSERT_EQ(fetched, 2u);
    EXPECT_EQ(data[0].dwCookie, c1);
    EXPECT_EQ(data[1].dwCookie, c2);
    for (ULONG i = 0; i < fetched; ++i) data[i].pUnk->Release();

    EXPECT_EQ(point->Unadvise(c1), S_OK);
    EXPECT_EQ(point->Unadvise(c2), S_OK);
    EXPECT_EQ(point->Unadvise(c2), CONNECT_E_NOCONNECTION);
}

TEST(ControlEvents, SinksMayUnadviseDuringAnEvent) {
    Ptr<IDispatch> control = newControl(ControlClass::Main);
    call(control.get(), L"AddTab", {Var(L"home"), Var(L"Home"), Var::boolean(true)});
    Ptr<IConnectionPoint> point = pointOf(control.get(), eventIdOf(ControlClass::Main));
    Ptr<FakeObject> first = newSink(ControlClass::Main);
    Ptr<FakeObject> second = newSink(ControlClass::Main);
    Ptr<FakeObject> third = newSink(ControlClass::Main);
    DWORD c1 = 0, c2 = 0, c3 = 0;
    point->Advise(first.get(), &c1);
    point->Advise(second.get(), &c2);
    point->Advise(third.get(), &c3);
    // The first unadvises itself and the second, which is then not called; the third is.
    first->onInvoke = [&](DISPID) {
        first->onInvoke = nullptr;
        EXPECT_EQ(point->Unadvise(c1), S_OK);
        EXPECT_EQ(point->Unadvise(c2), S_OK);
    };
    call(control.get(), L"TabHide", {Var(L"home")});
    EXPECT_EQ(first->invocations.size(), 1u);
    EXPECT_TRUE(second->invocations.empty());
    EXPECT_EQ(third->invocations.size(), 1u);

    call(control.get(), L"TabHide", {Var(L"home")});
    EXPECT_EQ(first->invocations.size(), 1u);
    EXPECT_EQ(third->invocations.size(), 2u);
    point->Unadvise(c3);
}

TEST(ControlEvents, AControlReleasedDuringItsEventLivesUntilTheCallEnds) {
    const long before = moduleRefCount();
    Ptr<FakeObject> sink = newSink(ControlClass::Main);
    {
        Ptr<IDispatch> control = newControl(ControlClass::Main);
        call(control.get(), L"AddTab", {Var(L"home"), Var(L"Home"), Var::boolean(true)});
        DWORD cookie = 0;
        pointOf(control.get(), eventIdOf(ControlClass::Main))->Advise(sink.get(), &cookie);
        EXPECT_GT(moduleRefCount(), before);
        // The client lets go of its last reference from the handler.
        IDispatch* raw = control.get();
        raw->AddRef();
        control.reset();
        sink->onInvoke = [&](DISPID) {
            sink->onInvoke = nullptr;
            raw->Release();
        };
        Var id(L"home");
        DISPPARAMS params{&id.v, nullptr, 1, 0};
        EXPECT_EQ(raw->Invoke(dispidOf(raw, L"TabHide"), IID_NULL, 0, DISPATCH_METHOD, &params,
                              nullptr, nullptr, nullptr),
                  S_OK);
    }
    EXPECT_EQ(sink->invocations.size(), 1u);
    // The control is gone, its sink let go and nothing else keeps the library loaded.
    EXPECT_EQ(moduleRefCount(), before);
    EXPECT_EQ(sink->AddRef(), 2u);
    sink->Release();
}

}  // namespace
}  // namespace corvane::com::test
