// Type and class information from the type library the module holding the control objects
// carries (this program carries it when the build writes one): the control's interface and
// class, numbered as the control numbers its members; without one the control says it has none.
#include "com/shell/ComErrors.h"
#include "com/tests/ComTestSupport.h"
#include "host/win/Utf16.h"

namespace corvane::com::test {
namespace {

#ifdef CORVANE_TEST_TYPELIB

// Compares a control's type information with the host's interface table and with the control's own
// numbering. With the library built in, both control classes are checked: interface GUID, the
// dispatch id of each table member, and the coclass reached through IProvideClassInfo2. Without
// it, the other test expects the calls for type information to fail. Which of the two is compiled
// depends on CORVANE_TEST_TYPELIB.
TEST(TypeInfo, TheLibraryDescribesEachControlsInterfaceAndClass) {
    for (ControlClass which : {ControlClass::Main, ControlClass::Classic}) {
        const host::InterfaceInfo& table = interfaceOf(which);
        Ptr<IDispatch> control = newControl(which);
        UINT count = 0;
        ASSERT_EQ(control->GetTypeInfoCount(&count), S_OK);
        EXPECT_EQ(count, 1u);
        Ptr<ITypeInfo> info;
        ASSERT_EQ(control->GetTypeInfo(0, LOCALE_USER_DEFAULT, info.out()), S_OK);
        TYPEATTR* attr = nullptr;
        ASSERT_EQ(info->GetTypeAttr(&attr), S_OK);
        EXPECT_TRUE(attr->guid == guidFromText(table.attributes.uuid));
        // Released here because attr is used again below for the coclass.
        info->ReleaseTypeAttr(attr);
        for (const host::MemberInfo& m : table.members) {
            std::wstring name = host::win::widen(m.name);
            // GetIDsOfNames takes pointers to writable text, so the name is kept in a local string
            // that outlives the call.
            LPOLESTR names[] = {name.data()};
            MEMBERID id = DISPID_UNKNOWN;
            ASSERT_EQ(info->GetIDsOfNames(names, 1, &id), S_OK) << m.name;
            EXPECT_EQ(id, dispidOf(control.get(), name.c_str())) << m.name;
        }
        Ptr<ITypeInfo> none;
        // The control has one type info, so 0 is the last valid index.
        EXPECT_EQ(control->GetTypeInfo(1, 0, none.out()), DISP_E_BADINDEX);

        Ptr<IProvideClassInfo2> classInfo =
            query<IProvideClassInfo2>(control.get(), IID_IProvideClassInfo2);
        Ptr<ITypeInfo> coclass;
        ASSERT_EQ(classInfo->GetClassInfo(coclass.out()), S_OK);
        ASSERT_EQ(coclass->GetTypeAttr(&attr), S_OK);
        EXPECT_EQ(attr->typekind, TKIND_COCLASS);
        EXPECT_TRUE(attr->guid == classIdOf(which));
        coclass->ReleaseTypeAttr(attr);
    }
}

#else

TEST(TypeInfo, WithoutALibraryThereIsNone) {
    Ptr<IDispatch> control = newControl(ControlClass::Classic);
    // Starts at a value that neither outcome gives, so a call that writes nothing is noticed.
    UINT count = 7;
    ASSERT_EQ(control->GetTypeInfoCount(&count), S_OK);
    // A registered library can still supply type information, and then there is nothing to test
    // here.
    if (count == 1) GTEST_SKIP() << "the type library is registered in this prefix";
    EXPECT_EQ(count, 0u);
    Ptr<ITypeInfo> info;
    EXPECT_TRUE(FAILED(control->GetTypeInfo(0, 0, info.out())));
    EXPECT_FALSE(info);
    Ptr<IProvideClassInfo> classInfo =
        query<IProvideClassInfo>(control.get(), IID_IProvideClassInfo);
    EXPECT_TRUE(FAILED(classInfo->GetClassInfo(info.out())));
}

#endif

}  // namespace
}  // namespace corvane::com::test
