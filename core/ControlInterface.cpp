// The dispatch table of the main control: one entry per member, bound to the typed member
// function (host/DispatchBinding.h derives conversion, defaults and write-back from it), its
// events, the identities and attributes of its interfaces and coclass, and the type library
// both controls are published in.
#include "core/ControlInterface.h"

#include <string>
#include <utility>

#include "core/DEREdededUriderav.h"
#include "host/DispatchBinding.h"
#include "theme/ThemeCatalogue.h"

namespace corvane::core {

namespace {

using host::ParamType;
using host::Variant;
using namespace host::bind;

using C = DEREdededUriderav;
using T = ParamType;

// Builds the library description as one local value and returns it, so a caller gets its own copy;
// typeLibrary keeps the single shared one. The enumerations are appended in the order of the calls
// below, the themes first and then the picture sizes.
host::LibraryInfo buildLibrary() {
    host::LibraryInfo lib;
    lib.name = "Corvane";
    // The uuid is the library's identity in COM: programs that reference the library hold this
    // value, not the name. It belongs to the library alone; the coclass and the two interfaces of
    // the control carry their own in build().
    lib.attributes = {.uuid = "27BC18A3-A88A-45F1-8130-993176FD901B",
                      .description = "Corvane ribbon command bar controls"};
    // 1033 is the Windows locale identifier of US English, the language in which the descriptions
    // here are written.
    lib.lcid = 1033;

    // Filled member by member: g++ 12 at -O3 takes a braced temporary here for uninitialised.
    const auto enumeration = [&](std::string name, std::string uuid, std::string description) {
        // The entry is created inside the list first and then filled through this reference, so
        // nothing is copied afterwards. The lambda captures lib by reference and must therefore
        // not outlive this function.
        host::EnumInfo& e = lib.enums.emplace_back();
        // The texts arrive by value and are moved on, so a literal passed by the caller becomes
        // one string that ends up in the entry without a second copy.
        e.name = std::move(name);
        e.attributes.uuid = std::move(uuid);
        e.attributes.description = std::move(description);
        // The address points into lib.enums. A list that moves its elements when it grows would
        // leave it dangling, so use it before the next call of the lambda and never keep it beyond
        // this function.
        return &e;
    };
    // The pointer is kept only for the loop that follows, which has to finish before ImageSizeEnum
    // is appended. The values cannot be given as a literal list, as they are for the sizes,
    // because they come from the theme catalogue.
    host::EnumInfo* themes =
        enumeration("ThemeEnum", "8B544481-3601-4559-ABE3-5007BF7F9893", "The colour themes");
    // The published names and numbers are read from the catalogue, in its order, so a theme added
    // there appears in the enumeration without a change here. The catalogue must be ready to read
    // when typeLibrary is first called.
    for (const theme::ThemeInfo& t : theme::themes()) {
        // The cast keeps the number of the C++ enumerator, so the constant a host sees in
        // ThemeEnum equals the catalogue's own value for that theme. Renumbering the enumerators
        // would change the meaning of numbers that host programs have already stored or compiled
        // in.
        themes->values.emplace_back(std::string(t.name), int32_t(t.theme));
    }
    // The values are consecutive numbers from 0, not the figures in the names: a host that writes
    // Size240 passes 2, not 240. The returned pointer is used within this same statement, so no
    // later append can disturb it.
    enumeration("ImageSizeEnum", "24BDE401-D841-4BFF-831A-ED56DD10DCC0",
                "The sizes of the item pictures")
        ->values = {{"SizeNormal", 0}, {"Size160", 1}, {"Size240", 2}, {"Size320", 3}};
    return lib;
}

// Builds the table in three steps: identities, then members, then events. In a member entry the
// names stand in the order of the C++ parameters, so AddCat lists five names for its five
// arguments, and a changed signature needs its entry changed with it. A get and a put of one
// property share one dispatch id, as both ImageSize entries do with 0x68030009. Compiled clients
// call by id, so an id in use has to stay with its member.
host::InterfaceInfo build() {
    // Boolean defaults are kept as Variants of Boolean type, to match the T::Boolean of the
    // parameters they serve. This one lets FreezeWindow be called with the window alone, which
    // then means lock.
    const Variant True = Variant::boolean(true);
    // Serves the optional flags of the editing and menu calls. With only its first three
    // arguments, EditButton receives false and empty texts for the rest: the arrow mark and the
    // label text are cleared, the tooltip becomes the caption without its line breaks, and the
    // identifier stays. Leaving an argument out therefore does not always mean leaving that
    // setting alone.
    const Variant False = Variant::boolean(false);
    // Three separate identities go in here: the coclass that a host creates, the interface it
    // calls and the interface on which it receives events. Each needs a uuid of its own, and
    // clients bind to these values. Members and events are assigned to the result afterwards,
    // replacing whatever lists it holds.
    host::InterfaceInfo t = host::controlInterfaceInfo(
        {.coclass = "DEREdededUriderav",
         .coclassType = {.uuid = "4347520A-1DA4-44A2-9EE4-3BC0E4D81054",
                         .description = "Ribbon with tabs, categories, buttons and fields"},
         .interfaceType = {.uuid = "3D225824-3B58-4F66-AEF6-AB337A067AFA",
                           .description = "Members of the ribbon control"},
         .eventType = {.uuid = "B83D9E08-F962-4543-B864-4AE66B8117E3",
                       .description = "Events of the ribbon control"}});

    // The adding and editing calls that ask for a layout pass may leave it to the next read of
    // the scene; every other member makes a waiting pass first.
    t.members = {
        method(&C::FreezeWindow, "FreezeWindow", 0x6003000A,
               {"ObjSource", {"boolAction", T::Boolean, True}},
               "Locks (true) or unlocks (false) the painting of a window around bulk updates"),
        get(&C::ImageSize, "ImageSize", 0x68030009, T::ImageSizeEnum,
            "The size of the item pictures"),
        put(&C::ImageSize, "ImageSize", 0x68030009, T::ImageSizeEnum,
            "Sets the size of the item pictures for the next layout"),
        get(&C::UsePermissions, "UsePermissions", 0x68030008, T::Boolean,
            "Whether entries added from now on are filtered by Permissions"),
        put(&C::UsePermissions, "UsePermissions", 0x68030008, T::Boolean,
            "Turns the filtering of later additions by Permissions on or off"),
        get(&C::Caption, "Caption", 0x68030007, "The title shown in the title bar"),
        put(&C::Caption, "Caption", 0x68030007, "Sets the title shown in the title bar"),
        get(&C::Permissions, "Permissions", 0x68030006,
            "The permission list that filters added entries"),
        put(&C::Permissions, "Permissions", 0x68030006,
            "Sets the permission list that filters added entries"),
        method(&C::Refresh, "Refresh", 0x60030020, {},
               "Lays out the tab strip and the categories and items of the active tab"),
        defersLayout(method(&C::AddTab, "AddTab", 0x60030026,
                            {"zID", "zCaption", {"zVisible", T::Boolean}},
                            "Adds a tab and returns its position; the cleaned caption is written "
                            "back")),
        method(&C::EditTab, "EditTab", 0x60030027, {"tabPos", "zCaption"},
               "Sets the caption of the tab at a position"),
        method(&C::RenameTab, "RenameTab", 0x60030028, {"zTab", "zCaption"},
               "Sets the caption of the tab with an identifier"),
        defersLayout(method(&C::AddCat, "AddCat", 0x60030029,
                            {"zID", "zTab", "zCaption", {"zDlgButton", T::Boolean}, "zToolTip"},
                            "Adds a category to a tab, with or without a dialog launcher button")),
        defersLayout(method(&C::AddTopButton, "AddTopButton", 0x6003002A,
                            {"zID", "zCaption", "zPicture", "zToolTip"},
                            "Adds a small button to the quick-access bar")),
        method(&C::ResizeLogo, "ResizeLogo", 0x6003002B, {"lngSize"},
               "Sets the size of the logo on the application button, in twips"),
        get(&C::ShowCustomMenu, "ShowCustomMenu", 0x68030005, T::Boolean,
            "Whether the quick-access bar shows its custom-menu button"),
        put(&C::ShowCustomMenu, "ShowCustomMenu", 0x68030005, T::Boolean,
            "Shows or hides the custom-menu button at the next chrome placement"),
        defersLayout(method(&C::AddButton, "AddButton", 0x6003002D,
                            {"zID",
                             "zSubCat",
                             "zCaption",
                             "zPicture",
                             {"zMore", T::Boolean},
                             "zToolTip",
                             {"SplitCaption", T::Boolean}},
                            "Adds a button to a category, optionally with a drop-down mark")),
        defersLayout(method(&C::AddComboBox, "AddComboBox", 0x6003002E,
                            {"zID", "zSubCat", "zCaption", "zToolTip", "cboName", "cboWidth"},
                            "Adds a combo box field to a category")),
        method(&C::TabShow, "TabShow", 0x6003002F, {"zID"},
               "Makes a tab clickable again and selects it"),
        method(&C::TabHide, "TabHide", 0x60030030, {"zID"},
               "Makes a tab unclickable and selects the first tab"),
        put(&C::Theme, "Theme", 0x68030004, T::ThemeEnum, "Stores and applies a colour theme"),
        method(&C::LoadTheme, "LoadTheme", 0x60030031, {{"iTema", T::ThemeEnum}},
               "Applies a colour theme without storing it"),
        method(&C::LoadResourcePicture, "LoadResourcePicture", 0x60030033, {"Id", "Format"},
               "Returns a picture made from one of the library's resources"),
        method(&C::Resize, "Resize", 0x60030035, {},
               "Places the chrome for the current size of the host form"),
        put(&C::ImageList, "ImageList", 0x68030003,
            "Sets the image list the item and top button pictures come from"),
        put(&C::Icon, "Icon", 0x68030002,
            "Sets the logo to the image-list picture an index or key selects"),
        putRef(&C::ParentForm, "ParentForm", 0x68030001, T::Variant,
               "Sets the host form the control moves, sizes and closes"),
        get(&C::Font, "Font", 0x68030000, "The control's own font"),
        putRef(&C::Font, "Font", 0x68030000, T::Font,
               "Copies name, size and character set of a font into the control's font"),
        method(&C::TabSelect, "TabSelect", 0x60030042, {"Index"},
               "Draws the tab at a position as the active one and makes it active"),
        method(&C::Clear, "Clear", 0x60030047, {},
               "Removes every tab, category, item and top button"),
        method(&C::TabSearch, "TabSearch", 0x60030048, {"zID"},
               "Returns the position of the tab with an identifier, or -1"),
        defersLayout(method(&C::EditButton, "EditButton", 0x60030049,
                            {"zID",
                             "zCaption",
                             "zPicture",
                             {"zMore", T::Boolean, False},
                             {"zToolTip", ""},
                             {"SplitCaption", T::Boolean, False},
                             {"zText", ""},
                             {"zNewID", ""}},
                            "Changes the caption, picture, tooltip or identifier of a button")),
        method(&C::AddButtonMenu, "AddButtonMenu", 0x6003004A,
               {"zID", "zMenuID", "zMenuCaption", {"bHasSubMenus", T::Boolean, False}},
               "Adds an entry to the drop-down menu of a button"),
        defersLayout(
            method(&C::EditLabel, "EditLabel", 0x6003004B,
                   {"zID", "zCaption", "zText", "zToolTip", {"SplitCaption", T::Boolean, False}},
                   "Changes the caption, text and tooltip of a label")),
        defersLayout(
            method(&C::EditTopButton, "EditTopButton", 0x60030053,
                   {"zID",
                    "zNewID",
                    "zCaption",
                    "zPicture",
                    "zToolTip",
                    {"SplitCaption", T::Boolean, False}},
                   "Changes the identifier, caption, picture and tooltip of a top button")),
        method(&C::AddTextBox, "AddTextBox", 0x60030054,
               {"zID", "zSubCat", "zCaption", "zToolTip", "txtName", "txtWidth"},
               "Adds a text box field to a category"),
        method(&C::AddProgressBar, "AddProgressBar", 0x60030055,
               {"zID", "zSubCat", "zCaption", "zToolTip", "progName", "progWidth", "minValue",
                "maxValue"},
               "Adds a progress bar field to a category"),
        method(&C::AddComboBoxItem, "AddComboBoxItem", 0x60030056, {"ComboName", "ComboItem"},
               "Adds an entry to the combo boxes of a name, shown at the next refresh"),
        method(&C::TextBoxSetText, "TextBoxSetText", 0x60030058, {"TextBoxName", "TextBoxValue"},
               "Sets the text of the text box of a name"),
        method(&C::DatePickerSetDate, "DatePickerSetDate", 0x6003005A,
               {"DatePickerName", "newDate"}, "Sets the date of the date picker of a name"),
        method(&C::DatePickerGetDate, "DatePickerGetDate", 0x6003005B, {"DatePickerName"},
               "Returns the date of the date picker of a name"),
        method(&C::ComboBoxGetText, "ComboBoxGetText", 0x6003005D, {"ComboName"},
               "Returns the text of the combo box of a name"),
        method(&C::TextBoxGetText, "TextBoxGetText", 0x6003005E, {"TextBoxName"},
               "Returns the text of the text box of a name"),
        method(&C::ProgressBarReset, "ProgressBarReset", 0x60030061,
               {"ProgBarName", "maxValue", {"minValue", int32_t(0)}},
               "Sets the range of the progress bar of a name and empties it"),
        method(&C::ProgressBarUpdate, "ProgressBarUpdate", 0x60030062, {"ProgBarName", "curValue"},
               "Sets the value of the progress bar of a name"),
        method(&C::LabelUpdate, "LabelUpdate", 0x60030063, {"LabelName", "curValue"},
               "Sets the second line of the label of a name"),
        method(&C::ComboBoxRefresh, "ComboBoxRefresh", 0x60030064, {},
               "Refills every combo box with the entries added for its name"),
        method(&C::AddDatePicker, "AddDatePicker", 0x60030065,
               {"zID",
                "zSubCat",
                "zCaption",
                "zToolTip",
                "DatePickerName",
                {"DatePickerWidth", int32_t(1355)},
                {"DatePickerFormat", "yyyy-mm-dd"}},
               "Adds a date picker field to a category"),
        method(&C::ComboBoxClear, "ComboBoxClear", 0x60030066, {"ComboName"},
               "Removes the entries of the combo boxes of a name"),
        method(&C::AddLabel, "AddLabel", 0x60030067,
               {"zID",
                "zSubCat",
                "zCaption",
                {"zMore", T::Boolean},
                "zToolTip",
                {"SplitCaption", T::Boolean},
                "zLabel"},
               "Adds a label with a caption and a line of text to a category"),
    };

    // Events are numbered from 1 in this order; every argument is a string.
    t.events = {
        {1, "MainMenuClick", {}, "The application button was clicked"},
        {2, "MenuClick", {"Id", "Caption"}, "A quick-access button was clicked"},
        {3, "TabClick", {"Id", "Caption"}, "A tab was clicked or selected"},
        {4, "CatClick", {"Id", "Caption"}, "The dialog launcher button of a category was clicked"},
        {5, "ButtonClick", {"Id", "Caption"}, "A button or one of its menu entries was chosen"},
        {6, "ComboClick", {"ComboName", "Text"}, "An entry of a combo box was picked"},
        {7, "DatePickClick", {"DatePickName", "DatePicked"}, "A date picker's calendar closed"},
        {8, "CustomClick", {}, "The custom-menu button of the quick-access bar was clicked"},
        {9, "CloseForm", {}, "The close button of the title bar was clicked"},
        {10, "MaxForm", {}, "The maximise button of the title bar was clicked"},
        {11, "MinForm", {}, "The minimise button of the title bar was clicked"},
    };
    // Each event carries its number explicitly, so moving a line does not renumber it; a new event
    // needs the next free number, which is 12. After this return the table is held as const and no
    // longer changes.
    return t;
}

}  // namespace

// Every caller gets a reference to the same table, so its address can be kept and compared for as
// long as the program runs, short of the destruction of static objects at exit.
const host::InterfaceInfo& controlInterface() {
    // Built on the first call rather than at program start, so it does not depend on the order in
    // which other files initialise their statics. The language makes simultaneous first calls wait
    // for one build, and a build that throws is tried again on the next call. build() must not
    // call controlInterface itself, since re-entering this initialisation is undefined.
    static const host::InterfaceInfo table = build();
    return table;
}

// Independent of controlInterface: neither function calls the other, so they may be called in
// either order.
const host::LibraryInfo& typeLibrary() {
    // The theme catalogue is read once, during this first call. Later calls return the stored
    // description and would not show a catalogue that had changed since.
    static const host::LibraryInfo library = buildLibrary();
    return library;
}

}  // namespace corvane::core
