// Drives the main control through the installed headers and library alone: a version that
// matches, a tab and a button whose captions come back normalised, an event from a click, a
// failing member as an error, and a saved control read back. Exits non-zero on the first
// difference.
#include <corvane/Corvane.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void expect(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "consumer: %s\n", what);
    std::exit(1);
}

}  // namespace

int main(int argc, char** argv) {
    expect(argc == 2, "usage: consumer SCRATCH-FOLDER");
    expect(std::string(corvane::version()) == CORVANE_VERSION_STRING,
           "the library's version differs from the headers'");

    const std::string bag = std::string(argv[1]) + "/ribbon.json";
    {
        corvane::Control ribbon;
        std::vector<corvane::Event> events;
        ribbon.setEventHandler([&](const corvane::Event& e) { events.push_back(e); });

        std::vector<corvane::Value> tab{std::string("layout"), std::string("page layout"), true};
        expect(ribbon.call("AddTab", tab) == corvane::Value(std::int32_t{0}), "AddTab's index");
        expect(std::get<std::string>(tab[1]) == "Page Layout", "AddTab's written-back caption");
        ribbon.call("AddCat", {std::string("clip"), std::string("layout"), std::string("Clipboard"),
                               false, std::string()});
        ribbon.call("AddButton", {std::string("paste"), std::string("clip"), std::string("paste"),
                                  corvane::Value(), false, std::string(), false});

        ribbon.click(530, 1300);
        expect(events.size() == 1 && events[0].name == "ButtonClick" &&
                   events[0].args == std::vector<std::string>{"paste", "Paste"},
               "the click's ButtonClick event");

        try {
            ribbon.call("NoSuchMember");
            expect(false, "an unknown member did not fail");
        } catch (const corvane::Error& e) {
            expect(e.number() == 438, "an unknown member's error number");
        }
        ribbon.put("Caption", std::string("Report - Writer"));
        ribbon.save(bag);
    }

    corvane::Control::Options options;
    options.propertyFile = bag;
    corvane::Control loaded(options);
    expect(corvane::toText(loaded.get("Caption")) == "Report - Writer",
           "the caption read back from the saved control");
    expect(loaded.sceneDump().rfind("{\"surface\":\"DEREdededUriderav\"", 0) == 0,
           "the scene dump's surface line");
    std::puts("consumer: ok");
    return 0;
}
