// The dispatch table of the classic control and the invokers of its implemented members. Each
// invoker converts its arguments with the host conversions, so a value that overflows or does
// not convert fails the call with that error before the control is touched, and writes
// by-reference arguments back where the call changed them.
#include "classic/ClassicInterface.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "classic/VERIrazarUravuduz.h"

namespace corvane::classic {

namespace {

using host::Args;
using host::Invoker;
using host::MemberInfo;
using host::MemberKind;
using host::Object;
using host::ParamInfo;
using host::ParamType;
using host::Variant;

using T = ParamType;
using namespace host::table;

VERIrazarUravuduz& control(Object& self) {
    return dynamic_cast<VERIrazarUravuduz&>(self);
}

host::InterfaceInfo build() {
    host::InterfaceInfo t;
    t.name = "_VERIrazarUravuduz";
    t.eventInterface = "__VERIrazarUravuduz";
    auto& m = t.members;

    m.push_back(propGet("Caption", 0x68030007, T::String,
                        [](Object& s, Args&) { return Variant(control(s).Caption()); }));
    m.push_back(propPut("Caption", 0x68030007, T::String, [](Object& s, Args& a) {
        control(s).Caption(a[0].toString());
        return Variant();
    }));
    m.push_back(method("Refresh", 0x6003002B, {}, std::nullopt, [](Object& s, Args&) {
        control(s).Refresh();
        return Variant();
    }));
    m.push_back(method("AddTab", 0x6003002F, {ref("zID", T::String), ref("zCaption", T::String)},
                       T::Boolean, [](Object& s, Args& a) {
                           const std::string givenId = a[0].toString();
                           const std::string givenCaption = a[1].toString();
                           std::string id = givenId, caption = givenCaption;
                           const host::Flag result = control(s).AddTab(id, caption);
                           writeBack(a[0], givenId, id);
                           writeBack(a[1], givenCaption, caption);
                           return Variant::flag(result);
                       }));
    m.push_back(method("AddCat", 0x60030030,
                       {ref("zID", T::String), ref("zTab", T::String), ref("zCaption", T::String),
                        ref("zDlgButton", T::Boolean)},
                       T::Boolean, [](Object& s, Args& a) {
                           const std::string givenId = a[0].toString();
                           const std::string givenTab = a[1].toString();
                           const std::string givenCaption = a[2].toString();
                           const host::Flag givenDlg = a[3].toFlag();
                           std::string id = givenId, tab = givenTab, caption = givenCaption;
                           host::Flag dlg = givenDlg;
                           const host::Flag result = control(s).AddCat(id, tab, caption, dlg);
                           writeBack(a[0], givenId, id);
                           writeBack(a[1], givenTab, tab);
                           writeBack(a[2], givenCaption, caption);
                           writeBackFlag(a[3], givenDlg, dlg);
                           return Variant::flag(result);
                       }));
    m.push_back(
        method("AddTopButton", 0x60030031,
               {ref("zID", T::String), ref("zCaption", T::String), ref("zPicture", T::Integer)},
               T::Boolean, [](Object& s, Args& a) {
                   const std::string givenId = a[0].toString();
                   const std::string givenCaption = a[1].toString();
                   const int16_t givenPicture = a[2].toInteger();
                   std::string id = givenId, caption = givenCaption;
                   int16_t picture = givenPicture;
                   const host::Flag result = control(s).AddTopButton(id, caption, picture);
                   writeBack(a[0], givenId, id);
                   writeBack(a[1], givenCaption, caption);
                   writeBack(a[2], givenPicture, picture);
                   return Variant::flag(result);
               }));
    m.push_back(propGet("ShowCustomMenu", 0x68030006, T::Boolean, [](Object& s, Args&) {
        return Variant::flag(control(s).ShowCustomMenu());
    }));
    m.push_back(propPut("ShowCustomMenu", 0x68030006, T::Boolean, [](Object& s, Args& a) {
        control(s).ShowCustomMenu(a[0].toFlag());
        return Variant();
    }));
    m.push_back(
        method("AddButton", 0x60030033,
               {ref("zID", T::String), ref("zSubCat", T::String), ref("zCaption", T::String),
                ref("zPicture", T::Integer), optRef("zMore", T::Boolean, Variant::boolean(false)),
                optRef("zToolTip", T::String, Variant(""))},
               T::Boolean, [](Object& s, Args& a) {
                   const std::string givenId = a[0].toString();
                   const std::string givenSubCat = a[1].toString();
                   const std::string givenCaption = a[2].toString();
                   const int16_t givenPicture = a[3].toInteger();
                   const host::Flag givenMore = a[4].toFlag();
                   const std::string givenToolTip = a[5].toString();
                   std::string id = givenId, subCat = givenSubCat, caption = givenCaption,
                               toolTip = givenToolTip;
                   int16_t picture = givenPicture;
                   host::Flag more = givenMore;
                   const host::Flag result =
                       control(s).AddButton(id, subCat, caption, picture, more, toolTip);
                   writeBack(a[0], givenId, id);
                   writeBack(a[1], givenSubCat, subCat);
                   writeBack(a[2], givenCaption, caption);
                   writeBack(a[3], givenPicture, picture);
                   writeBackFlag(a[4], givenMore, more);
                   writeBack(a[5], givenToolTip, toolTip);
                   return Variant::flag(result);
               }));
    // The theme is kept as the variant it was given.
    m.push_back(propGet("Theme", 0x68030005, T::Variant,
                        [](Object& s, Args&) { return control(s).Theme(); }));
    m.push_back(propPut("Theme", 0x68030005, T::Variant, [](Object& s, Args& a) {
        control(s).Theme(a[0]);
        return Variant();
    }));
    m.push_back(method("LoadTheme", 0x60030035, {in("iTema", T::Variant)}, T::Variant,
                       [](Object& s, Args& a) { return control(s).LoadTheme(a[0]); }));
    m.push_back(propGet("LoadResPicture", 0x68030002, T::Picture,
                        [](Object& s, Args& a) {
                            // Pictures are immutable; the value only carries the reference.
                            return Variant(std::const_pointer_cast<host::Picture>(
                                control(s).LoadResPicture(a[0], a[1])));
                        },
                        {in("Id", T::Variant), in("Format", T::Variant)}));
    m.push_back(method("Resize", 0x60030038, {}, std::nullopt, [](Object& s, Args&) {
        control(s).Resize();
        return Variant();
    }));
    // A plain object reference: nothing is accepted, any other value is a type mismatch.
    m.push_back(propPut("ImageList", 0x68030001, T::Object, [](Object& s, Args& a) {
        control(s).ImageList(a[0].toObject());
        return Variant();
    }));
    m.push_back(propPut("Icon", 0x68030000, T::Integer, [](Object& s, Args& a) {
        control(s).Icon(a[0].toInteger());
        return Variant();
    }));

    // Events are numbered from 1 in this order; every argument is a string.
    t.events = {
        {1, "MainMenuClick", {}},
        {2, "MenuClick", {"Id", "Caption"}},
        {3, "TabClick", {"Id", "Caption"}},
        {4, "CatClick", {"Id", "Caption"}},
        {5, "ButtonClick", {"Id", "Caption"}},
        {6, "CustomClick", {}},
    };
    return t;
}

}  // namespace

const host::InterfaceInfo& classicInterface() {
    static const host::InterfaceInfo table = build();
    return table;
}

}  // namespace corvane::classic
