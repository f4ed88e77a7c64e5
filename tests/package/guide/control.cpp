// The embedding guide's program without a toolkit, word for word from the line after this
// comment. The test run starts it in a folder that holds paste.bmp.
#include <corvane/Corvane.h>

#include <cstdio>

int main() {
    corvane::Control ribbon;  // Options{.className = "VERIrazarUravuduz"} makes the classic one
    ribbon.setEventHandler([](const corvane::Event& e) {
        std::printf("%s %s\n", e.name.c_str(), e.args.empty() ? "" : e.args[0].c_str());
    });

    std::vector<corvane::Value> tab{std::string("layout"), std::string("page layout"), true};
    ribbon.call("AddTab", tab);             // returns 0; tab[1] is now "Page Layout"
    ribbon.addImage("paste", "paste.bmp");  // a GIF, PNG or BMP file, at position 1
    ribbon.call("AddCat", {std::string("clip"), std::string("layout"), std::string("Clipboard"),
                           false, std::string()});
    ribbon.call("AddButton", {std::string("paste"), std::string("clip"), std::string("Paste"),
                              std::string("paste"), false, std::string("Paste text"), false});
    ribbon.click(530, 1300);  // twips on the control's surface: prints "ButtonClick paste"

    try {
        ribbon.call("Paste");
    } catch (const corvane::Error& e) {  // 438: the control has no such member
        std::printf("error %d: %s\n", e.number(), e.description().c_str());
    }
    const std::string scene = ribbon.sceneDump();  // one JSON line per element
    ribbon.save("ribbon.json");  // Options{.propertyFile = "ribbon.json"} loads it back
    corvane::Control loaded({.propertyFile = "ribbon.json"});
    return scene.empty() ? 1 : 0;
}
