// The dispatch table of the classic control: one entry per member, bound to the typed member
// function (host/DispatchBinding.h derives conversion, defaults and write-back from it, so a
// value that overflows or does not convert fails the call before the control is touched), its
// events, and the identities and attributes of its interfaces and coclass.
#include "classic/ClassicInterface.h"

#include "classic/VERIrazarUravuduz.h"
#include "host/DispatchBinding.h"

namespace corvane::classic {

namespace {

using host::ParamType;
using host::Variant;
using namespace host::bind;

using C = VERIrazarUravuduz;
using T = ParamType;

host::InterfaceInfo build() {
    host::InterfaceInfo t = host::controlInterfaceInfo(
        {.coclass = "VERIrazarUravuduz",
         .coclassType = {.uuid = "1B5BA1BF-3DBB-49A4-A32E-28D162AEFDDD",
                         .description = "Classic ribbon with tabs, categories and buttons"},
         .interfaceType = {.uuid = "711CC8F5-5042-4382-8223-6C8837786D43",
                           .description = "Members of the classic ribbon control"},
         .eventType = {.uuid = "4CA2EE46-856C-4296-BCD9-DBFCCE6A8E46",
                       .description = "Events of the classic ribbon control"}});

    // Every Add operation returns false and takes its strings, integers and flags by reference.
    t.members = {
        get(&C::Caption, "Caption", 0x68030007, "The title shown in the title bar"),
        put(&C::Caption, "Caption", 0x68030007,
            "Sets the title shown in the title bar and places the chrome"),
        method(&C::Refresh, "Refresh", 0x6003002B, {},
               "Places the chrome and lays out the tab strip and the categories"),
        method(&C::AddTab, "AddTab", 0x6003002F, {"zID", "zCaption"}, T::Boolean,
               "Adds a tab; the cleaned caption is written back"),
        method(&C::AddCat, "AddCat", 0x60030030,
               {"zID", "zTab", "zCaption", {"zDlgButton", T::Boolean}}, T::Boolean,
               "Adds a category to a tab, with or without a dialog launcher button"),
        method(&C::AddTopButton, "AddTopButton", 0x60030031, {"zID", "zCaption", "zPicture"},
               T::Boolean,
               "Adds a small button with an image-list picture to the quick-access bar"),
        get(&C::ShowCustomMenu, "ShowCustomMenu", 0x68030006, T::Boolean,
            "Whether the quick-access bar shows its custom-menu button"),
        put(&C::ShowCustomMenu, "ShowCustomMenu", 0x68030006, T::Boolean,
            "Shows or hides the custom-menu button at the next chrome placement"),
        method(&C::AddButton, "AddButton", 0x60030033,
               {"zID",
                "zSubCat",
                "zCaption",
                "zPicture",
                {"zMore", T::Boolean, Variant::boolean(false)},
                {"zToolTip", ""}},
               T::Boolean, "Adds a button with an image-list picture to a category"),
        // The theme is kept as the variant it was given.
        get(&C::Theme, "Theme", 0x68030005, "The colour theme as it was given"),
        put(&C::Theme, "Theme", 0x68030005, "Stores and applies a colour theme"),
        method(&C::LoadTheme, "LoadTheme", 0x60030035, {"iTema"},
               "Applies a colour theme without storing it; returns Empty"),
        get(&C::LoadResPicture, "LoadResPicture", 0x68030002, {"Id", "Format"},
            "A picture made from one of the library's resources"),
        method(&C::Resize, "Resize", 0x60030038, {}, "Places the chrome"),
        // A plain object reference: nothing is accepted, any other value is a type mismatch.
        put(&C::ImageList, "ImageList", 0x68030001,
            "Sets the image list the button, top button and logo pictures come from"),
        put(&C::Icon, "Icon", 0x68030000, "Sets the logo to a picture of the image list"),
    };

    // Events are numbered from 1 in this order; every argument is a string.
    t.events = {
        {1, "MainMenuClick", {}, "The application button was clicked"},
        {2, "MenuClick", {"Id", "Caption"}, "A quick-access button was clicked"},
        {3, "TabClick", {"Id", "Caption"}, "A tab was clicked"},
        {4, "CatClick", {"Id", "Caption"}, "The dialog launcher button of a category was clicked"},
        {5, "ButtonClick", {"Id", "Caption"}, "A button was clicked"},
        {6, "CustomClick", {}, "The custom-menu button of the quick-access bar was clicked"},
    };
    return t;
}

}  // namespace

const host::InterfaceInfo& classicInterface() {
    static const host::InterfaceInfo table = build();
    return table;
}

}  // namespace corvane::classic
