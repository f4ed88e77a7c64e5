// The public toolkit-free API over both controls: what crosses it (values, handles, errors,
// write-back) and what it runs for the host (lifecycle, events, notices, the form).
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdio>
#include <string>
#include <vector>

#include "corvane/Corvane.h"

namespace {

using corvane::Control;
using corvane::Value;

// Runs f and returns the number of the corvane::Error it throws, or 0 if it returns normally. A
// check for a nonzero number therefore also fails when nothing is thrown. An exception of another
// type passes through to the test framework.
int errorNumber(auto&& f) {
    try {
        f();
    } catch (const corvane::Error& e) {
        return e.number();
    }
    return 0;
}

TEST(ControlApi, BothControlsAreMadeByNameIgnoringCaseAndAnUnknownOneIsAnError) {
    Control classic(Control::Options{.className = "veriRAZARuravuduz"});
    EXPECT_EQ(classic.className(), "VERIrazarUravuduz");
    // rfind with position 0 can match only at the start, so this is a prefix test and the rest of
    // the dump may vary.
    EXPECT_EQ(classic.sceneDump().rfind("{\"surface\":\"VERIrazarUravuduz\"", 0), 0u);
    EXPECT_EQ(errorNumber([] { Control c(Control::Options{.className = "Nope"}); }), 429);
}

TEST(ControlApi, ByReferenceArgumentsAreWrittenBackAndByValueOnesAreNot) {
    Control ribbon;
    std::vector<Value> tab{std::string("t"), std::string("page layout"), true};
    // Value is a std::variant, so equality compares the held type as well: an int16_t 0 would not
    // match.
    EXPECT_EQ(ribbon.call("AddTab", tab), Value(std::int32_t{0}));
    EXPECT_EQ(tab[1], Value(std::string("Page Layout")));
    // EditTab takes its caption by value: the caller's text stays as it was.
    std::vector<Value> edit{std::int16_t{0}, std::string("other tab")};
    ribbon.call("EditTab", edit);
    EXPECT_EQ(edit[1], Value(std::string("other tab")));
}

TEST(ControlApi, FailuresComeAsErrorsWithTheHostsNumbers) {
    Control ribbon;
    EXPECT_EQ(errorNumber([&] { ribbon.call("NoSuchMember"); }), 438);
    EXPECT_EQ(errorNumber([&] { ribbon.put("NoSuchProperty", true); }), 438);
    EXPECT_EQ(errorNumber([&] { ribbon.call("AddTab", {std::string("only one")}); }), 449);
    // The division yields infinity, a width no form can take.
    EXPECT_EQ(errorNumber([&] { ribbon.resizeForm(1.0 / 0.0, 100); }), 6);
    EXPECT_EQ(errorNumber([&] { corvane::toText(ribbon.form()); }), 13);
}

TEST(ControlApi, EventsAndNoticesReachTheHandlersAndHandlesRoundTrip) {
    Control ribbon;
    std::vector<std::string> seen;
    ribbon.setNoticeHandler(
        [&](std::string_view key) { seen.push_back("notice " + std::string(key)); });
    ribbon.put("Caption", std::string("Doc"));
    EXPECT_EQ(corvane::toText(ribbon.get("Caption")), "Doc");
    ribbon.call("AddTab", {std::string("a"), std::string("A"), true});
    ribbon.call("AddTab", {std::string("b"), std::string("B"), true});
    std::vector<std::string> args;
    // Set only after both tabs are in, so seen gets no events from building them; args keeps just
    // the latest event's arguments.
    ribbon.setEventHandler([&](const corvane::Event& e) {
        seen.push_back("event " + e.name);
        args = e.args;
    });
    // Coordinates are in twips, 15 a pixel: about pixel (60, 33).
    ribbon.click(900, 500);  // on the first tab
    // Comparing the whole list also checks the order, and that AddTab sent no notice of its own.
    EXPECT_EQ(seen, (std::vector<std::string>{"notice Caption", "event TabClick"}));
    EXPECT_EQ(args, (std::vector<std::string>{"a", "A"}));

    // A font handle read from the control goes back in as the same object.
    const Value font = ribbon.get("Font");
    ASSERT_TRUE(std::holds_alternative<corvane::Handle>(font));
    EXPECT_NO_THROW(ribbon.put("Font", font));
}

TEST(ControlApi, ASavedControlIsReadBackAndAnUnreadableFileIsAnError) {
    // mkdtemp overwrites the X's in place, so the path must be a writable array.
    char folder[] = "/tmp/corvane-api-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string bag = std::string(folder) + "/bag.json";
    {
        // This control is destroyed before the next one is made, so the caption can only come from
        // the file.
        Control ribbon;
        ribbon.put("Caption", std::string("Saved"));
        ribbon.save(bag);
    }
    Control loaded(Control::Options{.propertyFile = bag});
    EXPECT_EQ(corvane::toText(loaded.get("Caption")), "Saved");
    EXPECT_NE(errorNumber([&] { Control c(Control::Options{.propertyFile = bag + ".missing"}); }),
              0);
    // rmdir removes only an empty folder, so the file goes first.
    std::remove(bag.c_str());
    rmdir(folder);
}

}  // namespace
