// The dispatch table of the main control and the invokers of its implemented members. Each
// invoker converts its arguments with the host conversions, so a value that overflows or does
// not convert fails the call with that error, and writes by-reference arguments back.
#include "core/ControlInterface.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/DEREdededUriderav.h"

namespace corvane::core {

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

DEREdededUriderav& control(Object& self) {
    return dynamic_cast<DEREdededUriderav&>(self);
}

// The four by-reference texts every adding operation of an item begins with (zID, zSubCat,
// zCaption, zToolTip): converted before the call, written back after it where changed.
struct ItemTextArgs {
    explicit ItemTextArgs(Args& a)
        : givenId(a[0].toString()),
          givenSubCat(a[1].toString()),
          givenCaption(a[2].toString()),
          id(givenId),
          subCat(givenSubCat),
          caption(givenCaption) {}
    void writeBackTexts(Args& a, const std::string& givenToolTip, const std::string& toolTip,
                        size_t toolTipAt) const {
        writeBack(a[0], givenId, id);
        writeBack(a[1], givenSubCat, subCat);
        writeBack(a[2], givenCaption, caption);
        writeBack(a[toolTipAt], givenToolTip, toolTip);
    }
    const std::string givenId, givenSubCat, givenCaption;
    std::string id, subCat, caption;
};

host::InterfaceInfo build() {
    const Variant True = Variant::boolean(true);
    const Variant False = Variant::boolean(false);
    host::InterfaceInfo t;
    t.name = "_DEREdededUriderav";
    t.eventInterface = "__DEREdededUriderav";
    auto& m = t.members;

    m.push_back(method("FreezeWindow", 0x6003000A,
                       {ref("ObjSource", T::Variant), optRef("boolAction", T::Boolean, True)},
                       std::nullopt, [](Object& s, Args& a) {
                           const host::Flag given = a[1].toFlag();
                           host::Flag action = given;
                           control(s).FreezeWindow(a[0], action);
                           writeBackFlag(a[1], given, action);
                           return Variant();
                       }));
    m.push_back(propGet("ImageSize", 0x68030009, T::ImageSizeEnum,
                        [](Object& s, Args&) { return Variant(int32_t(control(s).ImageSize())); }));
    m.push_back(propPut("ImageSize", 0x68030009, T::ImageSizeEnum, [](Object& s, Args& a) {
        control(s).ImageSize(a[0].toLong());
        return Variant();
    }));
    m.push_back(propGet("UsePermissions", 0x68030008, T::Boolean, [](Object& s, Args&) {
        return Variant::flag(control(s).UsePermissions());
    }));
    m.push_back(propPut("UsePermissions", 0x68030008, T::Boolean, [](Object& s, Args& a) {
        control(s).UsePermissions(a[0].toFlag());
        return Variant();
    }));
    m.push_back(propGet("Caption", 0x68030007, T::String,
                        [](Object& s, Args&) { return Variant(control(s).Caption()); }));
    m.push_back(propPut("Caption", 0x68030007, T::String, [](Object& s, Args& a) {
        control(s).Caption(a[0].toString());
        return Variant();
    }));
    m.push_back(propGet("Permissions", 0x68030006, T::String,
                        [](Object& s, Args&) { return Variant(control(s).Permissions()); }));
    m.push_back(propPut("Permissions", 0x68030006, T::String, [](Object& s, Args& a) {
        control(s).Permissions(a[0].toString());
        return Variant();
    }));
    m.push_back(method("Refresh", 0x60030020, {}, std::nullopt, [](Object& s, Args&) {
        control(s).Refresh();
        return Variant();
    }));
    m.push_back(
        method("AddTab", 0x60030026,
               {ref("zID", T::String), ref("zCaption", T::String), ref("zVisible", T::Boolean)},
               T::Long, [](Object& s, Args& a) {
                   const std::string givenId = a[0].toString(), givenCaption = a[1].toString();
                   const host::Flag givenVisible = a[2].toFlag();
                   std::string id = givenId, caption = givenCaption;
                   host::Flag visible = givenVisible;
                   const int32_t index = control(s).AddTab(id, caption, visible);
                   writeBack(a[0], givenId, id);
                   writeBack(a[1], givenCaption, caption);
                   writeBackFlag(a[2], givenVisible, visible);
                   return Variant(index);
               }));
    m.push_back(method("EditTab", 0x60030027,
                       {ref("tabPos", T::Integer), in("zCaption", T::String)}, std::nullopt,
                       [](Object& s, Args& a) {
                           const int16_t given = a[0].toInteger();
                           int16_t position = given;
                           control(s).EditTab(position, a[1].toString());
                           writeBack(a[0], given, position);
                           return Variant();
                       }));
    m.push_back(method("RenameTab", 0x60030028, {in("zTab", T::String), in("zCaption", T::String)},
                       std::nullopt, [](Object& s, Args& a) {
                           control(s).RenameTab(a[0].toString(), a[1].toString());
                           return Variant();
                       }));
    m.push_back(method("AddCat", 0x60030029,
                       {ref("zID", T::String), ref("zTab", T::String), ref("zCaption", T::String),
                        ref("zDlgButton", T::Boolean), in("zToolTip", T::String)},
                       std::nullopt, [](Object& s, Args& a) {
                           const std::string givenId = a[0].toString();
                           const std::string givenTab = a[1].toString();
                           const std::string givenCaption = a[2].toString();
                           const host::Flag givenDlg = a[3].toFlag();
                           const std::string toolTip = a[4].toString();
                           std::string id = givenId, tab = givenTab, caption = givenCaption;
                           host::Flag dlg = givenDlg;
                           control(s).AddCat(id, tab, caption, dlg, toolTip);
                           writeBack(a[0], givenId, id);
                           writeBack(a[1], givenTab, tab);
                           writeBack(a[2], givenCaption, caption);
                           writeBackFlag(a[3], givenDlg, dlg);
                           return Variant();
                       }));
    m.push_back(method("AddTopButton", 0x6003002A,
                       {ref("zID", T::String), ref("zCaption", T::String),
                        ref("zPicture", T::Variant), ref("zToolTip", T::String)},
                       std::nullopt, [](Object& s, Args& a) {
                           const std::string givenId = a[0].toString();
                           const std::string givenCaption = a[1].toString();
                           const std::string givenToolTip = a[3].toString();
                           std::string id = givenId, caption = givenCaption, toolTip = givenToolTip;
                           control(s).AddTopButton(id, caption, a[2], toolTip);
                           writeBack(a[0], givenId, id);
                           writeBack(a[1], givenCaption, caption);
                           writeBack(a[3], givenToolTip, toolTip);
                           return Variant();
                       }));
    m.push_back(method("ResizeLogo", 0x6003002B, {ref("lngSize", T::Long)}, std::nullopt,
                       [](Object& s, Args& a) {
                           const int32_t given = a[0].toLong();
                           int32_t size = given;
                           control(s).ResizeLogo(size);
                           writeBack(a[0], given, size);
                           return Variant();
                       }));
    m.push_back(propGet("ShowCustomMenu", 0x68030005, T::Boolean, [](Object& s, Args&) {
        return Variant::flag(control(s).ShowCustomMenu());
    }));
    m.push_back(propPut("ShowCustomMenu", 0x68030005, T::Boolean, [](Object& s, Args& a) {
        control(s).ShowCustomMenu(a[0].toFlag());
        return Variant();
    }));
    m.push_back(
        method("AddButton", 0x6003002D,
               {ref("zID", T::String), ref("zSubCat", T::String), ref("zCaption", T::String),
                ref("zPicture", T::Variant), ref("zMore", T::Boolean), ref("zToolTip", T::String),
                ref("SplitCaption", T::Boolean)},
               std::nullopt, [](Object& s, Args& a) {
                   const std::string givenId = a[0].toString();
                   const std::string givenSubCat = a[1].toString();
                   const std::string givenCaption = a[2].toString();
                   const host::Flag givenMore = a[4].toFlag();
                   const std::string givenToolTip = a[5].toString();
                   const host::Flag givenSplit = a[6].toFlag();
                   std::string id = givenId, subCat = givenSubCat, caption = givenCaption,
                               toolTip = givenToolTip;
                   host::Flag more = givenMore, split = givenSplit;
                   control(s).AddButton(id, subCat, caption, a[3], more, toolTip, split);
                   writeBack(a[0], givenId, id);
                   writeBack(a[1], givenSubCat, subCat);
                   writeBack(a[2], givenCaption, caption);
                   writeBackFlag(a[4], givenMore, more);
                   writeBack(a[5], givenToolTip, toolTip);
                   writeBackFlag(a[6], givenSplit, split);
                   return Variant();
               }));
    m.push_back(
        method("AddComboBox", 0x6003002E,
               {ref("zID", T::String), ref("zSubCat", T::String), ref("zCaption", T::String),
                ref("zToolTip", T::String), in("cboName", T::String), in("cboWidth", T::Long)},
               std::nullopt, [](Object& s, Args& a) {
                   ItemTextArgs t(a);
                   const std::string givenToolTip = a[3].toString();
                   const std::string name = a[4].toString();
                   const int32_t width = a[5].toLong();
                   std::string toolTip = givenToolTip;
                   control(s).AddComboBox(t.id, t.subCat, t.caption, toolTip, name, width);
                   t.writeBackTexts(a, givenToolTip, toolTip, 3);
                   return Variant();
               }));
    m.push_back(
        method("TabShow", 0x6003002F, {in("zID", T::String)}, std::nullopt, [](Object& s, Args& a) {
            control(s).TabShow(a[0].toString());
            return Variant();
        }));
    m.push_back(
        method("TabHide", 0x60030030, {in("zID", T::String)}, std::nullopt, [](Object& s, Args& a) {
            control(s).TabHide(a[0].toString());
            return Variant();
        }));
    m.push_back(propPut("Theme", 0x68030004, T::ThemeEnum, [](Object& s, Args& a) {
        control(s).Theme(a[0].toLong());
        return Variant();
    }));
    m.push_back(method("LoadTheme", 0x60030031, {ref("iTema", T::ThemeEnum)}, std::nullopt,
                       [](Object& s, Args& a) {
                           const int32_t given = a[0].toLong();
                           int32_t theme = given;
                           control(s).LoadTheme(theme);
                           writeBack(a[0], given, theme);
                           return Variant();
                       }));
    m.push_back(method("LoadResourcePicture", 0x60030033,
                       {in("Id", T::Variant), in("Format", T::Variant)}, T::Picture,
                       [](Object& s, Args& a) {
                           host::PictureRef p = control(s).LoadResourcePicture(a[0], a[1]);
                           return Variant(std::const_pointer_cast<host::Picture>(p));
                       }));
    m.push_back(method("Resize", 0x60030035, {}, std::nullopt, [](Object& s, Args&) {
        control(s).Resize();
        return Variant();
    }));
    m.push_back(propPut("ImageList", 0x68030003, T::Variant, [](Object& s, Args& a) {
        control(s).ImageList(a[0]);
        return Variant();
    }));
    m.push_back(propPut("Icon", 0x68030002, T::Variant, [](Object& s, Args& a) {
        control(s).Icon(a[0]);
        return Variant();
    }));
    // A put by reference needs an object (nothing included); any other value is a mismatch.
    m.push_back(propPutRef("ParentForm", 0x68030001, T::Variant, [](Object& s, Args& a) {
        control(s).ParentForm(Variant(a[0].toObject()));
        return Variant();
    }));
    m.push_back(propGet("Font", 0x68030000, T::Font,
                        [](Object& s, Args&) { return Variant(control(s).Font()); }));
    m.push_back(propPutRef("Font", 0x68030000, T::Font, [](Object& s, Args& a) {
        control(s).Font(a[0].toObject());
        return Variant();
    }));
    m.push_back(method("TabSelect", 0x60030042, {ref("Index", T::Integer)}, std::nullopt,
                       [](Object& s, Args& a) {
                           const int16_t given = a[0].toInteger();
                           int16_t index = given;
                           control(s).TabSelect(index);
                           writeBack(a[0], given, index);
                           return Variant();
                       }));
    m.push_back(method("Clear", 0x60030047, {}, std::nullopt, [](Object& s, Args&) {
        control(s).Clear();
        return Variant();
    }));
    m.push_back(
        method("TabSearch", 0x60030048, {in("zID", T::String)}, T::Integer,
               [](Object& s, Args& a) { return Variant(control(s).TabSearch(a[0].toString())); }));
    m.push_back(
        method("EditButton", 0x60030049,
               {in("zID", T::String), in("zCaption", T::String), ref("zPicture", T::Variant),
                optRef("zMore", T::Boolean, False), optRef("zToolTip", T::String, Variant("")),
                optRef("SplitCaption", T::Boolean, False), optIn("zText", T::String, Variant("")),
                optIn("zNewID", T::String, Variant(""))},
               std::nullopt, [](Object& s, Args& a) {
                   const std::string id = a[0].toString();
                   const std::string caption = a[1].toString();
                   const host::Flag givenMore = a[3].toFlag();
                   const std::string givenToolTip = a[4].toString();
                   const host::Flag givenSplit = a[5].toFlag();
                   const std::string text = a[6].toString();
                   const std::string newId = a[7].toString();
                   host::Flag more = givenMore, split = givenSplit;
                   std::string toolTip = givenToolTip;
                   control(s).EditButton(id, caption, a[2], more, toolTip, split, text, newId);
                   writeBackFlag(a[3], givenMore, more);
                   writeBack(a[4], givenToolTip, toolTip);
                   writeBackFlag(a[5], givenSplit, split);
                   return Variant();
               }));
    m.push_back(method("AddButtonMenu", 0x6003004A,
                       {in("zID", T::String), in("zMenuID", T::String),
                        in("zMenuCaption", T::String), optRef("bHasSubMenus", T::Boolean, False)},
                       std::nullopt, [](Object& s, Args& a) {
                           const std::string id = a[0].toString();
                           const std::string menuId = a[1].toString();
                           const std::string caption = a[2].toString();
                           const host::Flag given = a[3].toFlag();
                           host::Flag hasSubMenus = given;
                           control(s).AddButtonMenu(id, menuId, caption, hasSubMenus);
                           writeBackFlag(a[3], given, hasSubMenus);
                           return Variant();
                       }));
    m.push_back(method("EditLabel", 0x6003004B,
                       {in("zID", T::String), in("zCaption", T::String), in("zText", T::String),
                        in("zToolTip", T::String), optRef("SplitCaption", T::Boolean, False)},
                       std::nullopt, [](Object& s, Args& a) {
                           const std::string id = a[0].toString(), caption = a[1].toString();
                           const std::string text = a[2].toString(), toolTip = a[3].toString();
                           const host::Flag givenSplit = a[4].toFlag();
                           host::Flag split = givenSplit;
                           control(s).EditLabel(id, caption, text, toolTip, split);
                           writeBackFlag(a[4], givenSplit, split);
                           return Variant();
                       }));
    m.push_back(method("EditTopButton", 0x60030053,
                       {ref("zID", T::String), ref("zNewID", T::String), ref("zCaption", T::String),
                        ref("zPicture", T::Variant), ref("zToolTip", T::String),
                        optRef("SplitCaption", T::Boolean, False)},
                       std::nullopt, [](Object& s, Args& a) {
                           const std::string givenId = a[0].toString();
                           const std::string givenNewId = a[1].toString();
                           const std::string givenCaption = a[2].toString();
                           const std::string givenToolTip = a[4].toString();
                           const host::Flag givenSplit = a[5].toFlag();
                           std::string id = givenId, newId = givenNewId, caption = givenCaption,
                                       toolTip = givenToolTip;
                           host::Flag split = givenSplit;
                           control(s).EditTopButton(id, newId, caption, a[3], toolTip, split);
                           writeBack(a[0], givenId, id);
                           writeBack(a[1], givenNewId, newId);
                           writeBack(a[2], givenCaption, caption);
                           writeBack(a[4], givenToolTip, toolTip);
                           writeBackFlag(a[5], givenSplit, split);
                           return Variant();
                       }));
    m.push_back(
        method("AddTextBox", 0x60030054,
               {ref("zID", T::String), ref("zSubCat", T::String), ref("zCaption", T::String),
                ref("zToolTip", T::String), in("txtName", T::String), in("txtWidth", T::Long)},
               std::nullopt, [](Object& s, Args& a) {
                   ItemTextArgs t(a);
                   const std::string givenToolTip = a[3].toString();
                   const std::string name = a[4].toString();
                   const int32_t width = a[5].toLong();
                   std::string toolTip = givenToolTip;
                   control(s).AddTextBox(t.id, t.subCat, t.caption, toolTip, name, width);
                   t.writeBackTexts(a, givenToolTip, toolTip, 3);
                   return Variant();
               }));
    m.push_back(
        method("AddProgressBar", 0x60030055,
               {ref("zID", T::String), ref("zSubCat", T::String), ref("zCaption", T::String),
                ref("zToolTip", T::String), in("progName", T::String), ref("progWidth", T::Long),
                in("minValue", T::Long), in("maxValue", T::Long)},
               std::nullopt, [](Object& s, Args& a) {
                   ItemTextArgs t(a);
                   const std::string givenToolTip = a[3].toString();
                   const std::string name = a[4].toString();
                   const int32_t givenWidth = a[5].toLong();
                   const int32_t minValue = a[6].toLong(), maxValue = a[7].toLong();
                   std::string toolTip = givenToolTip;
                   int32_t width = givenWidth;
                   control(s).AddProgressBar(t.id, t.subCat, t.caption, toolTip, name, width,
                                             minValue, maxValue);
                   t.writeBackTexts(a, givenToolTip, toolTip, 3);
                   writeBack(a[5], givenWidth, width);
                   return Variant();
               }));
    m.push_back(method("AddComboBoxItem", 0x60030056,
                       {in("ComboName", T::String), in("ComboItem", T::String)}, std::nullopt,
                       [](Object& s, Args& a) {
                           control(s).AddComboBoxItem(a[0].toString(), a[1].toString());
                           return Variant();
                       }));
    m.push_back(method("TextBoxSetText", 0x60030058,
                       {ref("TextBoxName", T::String), ref("TextBoxValue", T::String)},
                       std::nullopt, [](Object& s, Args& a) {
                           const std::string givenName = a[0].toString();
                           const std::string givenValue = a[1].toString();
                           std::string name = givenName, value = givenValue;
                           control(s).TextBoxSetText(name, value);
                           writeBack(a[0], givenName, name);
                           writeBack(a[1], givenValue, value);
                           return Variant();
                       }));
    m.push_back(method("DatePickerSetDate", 0x6003005A,
                       {in("DatePickerName", T::String), in("newDate", T::String)}, std::nullopt,
                       [](Object& s, Args& a) {
                           control(s).DatePickerSetDate(a[0].toString(), a[1].toString());
                           return Variant();
                       }));
    m.push_back(method(
        "DatePickerGetDate", 0x6003005B, {in("DatePickerName", T::String)}, T::String,
        [](Object& s, Args& a) { return Variant(control(s).DatePickerGetDate(a[0].toString())); }));
    m.push_back(method("ComboBoxGetText", 0x6003005D, {ref("ComboName", T::String)}, T::String,
                       [](Object& s, Args& a) {
                           const std::string given = a[0].toString();
                           std::string name = given;
                           Variant text(control(s).ComboBoxGetText(name));
                           writeBack(a[0], given, name);
                           return text;
                       }));
    m.push_back(method("TextBoxGetText", 0x6003005E, {ref("TextBoxName", T::String)}, T::String,
                       [](Object& s, Args& a) {
                           const std::string given = a[0].toString();
                           std::string name = given;
                           Variant text(control(s).TextBoxGetText(name));
                           writeBack(a[0], given, name);
                           return text;
                       }));
    m.push_back(method("ProgressBarReset", 0x60030061,
                       {ref("ProgBarName", T::String), ref("maxValue", T::Long),
                        optRef("minValue", T::Long, Variant(int32_t(0)))},
                       std::nullopt, [](Object& s, Args& a) {
                           const std::string givenName = a[0].toString();
                           const int32_t givenMax = a[1].toLong(), givenMin = a[2].toLong();
                           std::string name = givenName;
                           int32_t maxValue = givenMax, minValue = givenMin;
                           control(s).ProgressBarReset(name, maxValue, minValue);
                           writeBack(a[0], givenName, name);
                           writeBack(a[1], givenMax, maxValue);
                           writeBack(a[2], givenMin, minValue);
                           return Variant();
                       }));
    m.push_back(method("ProgressBarUpdate", 0x60030062,
                       {ref("ProgBarName", T::String), ref("curValue", T::Long)}, std::nullopt,
                       [](Object& s, Args& a) {
                           const std::string givenName = a[0].toString();
                           const int32_t givenValue = a[1].toLong();
                           std::string name = givenName;
                           int32_t value = givenValue;
                           control(s).ProgressBarUpdate(name, value);
                           writeBack(a[0], givenName, name);
                           writeBack(a[1], givenValue, value);
                           return Variant();
                       }));
    m.push_back(method("LabelUpdate", 0x60030063,
                       {ref("LabelName", T::String), ref("curValue", T::String)}, std::nullopt,
                       [](Object& s, Args& a) {
                           const std::string givenName = a[0].toString();
                           const std::string givenValue = a[1].toString();
                           std::string name = givenName, value = givenValue;
                           control(s).LabelUpdate(name, value);
                           writeBack(a[0], givenName, name);
                           writeBack(a[1], givenValue, value);
                           return Variant();
                       }));
    m.push_back(method("ComboBoxRefresh", 0x60030064, {}, std::nullopt, [](Object& s, Args&) {
        control(s).ComboBoxRefresh();
        return Variant();
    }));
    m.push_back(method(
        "AddDatePicker", 0x60030065,
        {ref("zID", T::String), ref("zSubCat", T::String), ref("zCaption", T::String),
         ref("zToolTip", T::String), in("DatePickerName", T::String),
         optIn("DatePickerWidth", T::Long, Variant(int32_t(1355))),
         optIn("DatePickerFormat", T::String, Variant("yyyy-mm-dd"))},
        std::nullopt, [](Object& s, Args& a) {
            ItemTextArgs t(a);
            const std::string givenToolTip = a[3].toString();
            const std::string name = a[4].toString();
            const int32_t width = a[5].toLong();
            const std::string format = a[6].toString();
            std::string toolTip = givenToolTip;
            control(s).AddDatePicker(t.id, t.subCat, t.caption, toolTip, name, width, format);
            t.writeBackTexts(a, givenToolTip, toolTip, 3);
            return Variant();
        }));
    m.push_back(method("ComboBoxClear", 0x60030066, {in("ComboName", T::String)}, std::nullopt,
                       [](Object& s, Args& a) {
                           control(s).ComboBoxClear(a[0].toString());
                           return Variant();
                       }));
    m.push_back(
        method("AddLabel", 0x60030067,
               {ref("zID", T::String), ref("zSubCat", T::String), ref("zCaption", T::String),
                ref("zMore", T::Boolean), ref("zToolTip", T::String),
                ref("SplitCaption", T::Boolean), in("zLabel", T::String)},
               std::nullopt, [](Object& s, Args& a) {
                   ItemTextArgs t(a);
                   const host::Flag givenMore = a[3].toFlag();
                   const std::string givenToolTip = a[4].toString();
                   const host::Flag givenSplit = a[5].toFlag();
                   const std::string label = a[6].toString();
                   host::Flag more = givenMore, split = givenSplit;
                   std::string toolTip = givenToolTip;
                   control(s).AddLabel(t.id, t.subCat, t.caption, more, toolTip, split, label);
                   t.writeBackTexts(a, givenToolTip, toolTip, 4);
                   writeBackFlag(a[3], givenMore, more);
                   writeBackFlag(a[5], givenSplit, split);
                   return Variant();
               }));

    // Events are numbered from 1 in this order; every argument is a string.
    t.events = {
        {1, "MainMenuClick", {}},
        {2, "MenuClick", {"Id", "Caption"}},
        {3, "TabClick", {"Id", "Caption"}},
        {4, "CatClick", {"Id", "Caption"}},
        {5, "ButtonClick", {"Id", "Caption"}},
        {6, "ComboClick", {"ComboName", "Text"}},
        {7, "DatePickClick", {"DatePickName", "DatePicked"}},
        {8, "CustomClick", {}},
        {9, "CloseForm", {}},
        {10, "MaxForm", {}},
        {11, "MinForm", {}},
    };
    return t;
}

}  // namespace

const host::InterfaceInfo& controlInterface() {
    static const host::InterfaceInfo table = build();
    return table;
}

}  // namespace corvane::core
