// Key names read and written back, and a key tip as the scene dump writes it.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "host/Keys.h"
#include "host/SceneDump.h"
#include "host/Surface.h"

namespace corvane::host {
namespace {

// Reads key names into events and writes them back, then checks how an array of key tips is dumped
// and hit-tested. Several spellings may give one event, which has a single written form: Esc comes
// back as Escape and q as Q. The two tests share nothing.
TEST(KeyNames, AreReadIgnoringCaseAndWrittenBack) {
    struct Case {
        const char* name;
        // Empty for a name that must be refused; the written form is then not compared.
        std::optional<KeyEvent> key;
        const char* written;
    };
    const Case cases[] = {
        {"Alt", KeyEvent{Key::Alt}, "Alt"},
        {"f10", KeyEvent{Key::F10}, "F10"},
        {"Esc", KeyEvent{Key::Escape}, "Escape"},
        {"RETURN", KeyEvent{Key::Enter}, "Enter"},
        {"shift+tab", KeyEvent{Key::Tab, 0, true}, "Shift+Tab"},
        {"Down", KeyEvent{Key::Down}, "Down"},
        {"q", KeyEvent{Key::Character, 'Q'}, "Q"},
        {"7", KeyEvent{Key::Character, '7'}, "7"},
        {"Shift+Left", std::nullopt, ""},  // Shift goes with Tab only
        {"Ctrl", std::nullopt, ""},
        {"", std::nullopt, ""},
        {"!", std::nullopt, ""},
        {"AB", std::nullopt, ""},
    };
    for (const Case& c : cases) {
        const std::optional<KeyEvent> key = parseKeyName(c.name);
        EXPECT_EQ(key, c.key) << c.name;
        if (key) {
            EXPECT_EQ(keyName(*key), c.written) << c.name;
        }
    }
}

TEST(KeyTipDump, IsItsOwnKindWithItsCaptionAndTakesNoMouse) {
    Surface s("S", 3000, 1000);
    ElementProps under;
    under.width = 3000;
    under.height = 1000;
    ElementProps tip;
    tip.caption = "H";
    tip.width = 240;
    tip.height = 255;
    tip.overlay = Overlay::KeyTip;
    ElementArray& tips = s.addArray("KeyTip", ElementKind::Label, tip);
    s.addSingle("Back", ElementKind::Label, under);
    // Loads a second element beside index 0 and changes its caption from the H in the shared
    // properties, so the dump must show Q.
    tips.load(1).setCaption("Q");
    EXPECT_EQ(dumpElementLine(tips[1], 0),
              R"({"name":"KeyTip","index":1,"kind":"keytip","z":0,"left":0,"top":0,"width":240,)"
              R"("height":255,"visible":false,"tag":"","tooltip":"","caption":"Q"})");
    // Both tips are 240 by 255 at the origin and so cover the point (100, 100), yet the hit must
    // fall through to Back.
    tips[1].setVisible(true);
    tips[0].setVisible(true);
    const Element* hit = s.hitTest(100, 100);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->name(), "Back");
}

}  // namespace
}  // namespace corvane::host
