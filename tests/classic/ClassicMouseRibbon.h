// A classic control as its container brings it up (initialised, given the defaults, shown, then
// themed by the host), built and refreshed, and driven only by mouse input on its surface: the
// chrome, interaction and lifecycle tests share it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "classic/VERIrazarUravuduz.h"
#include "host/InMemoryContainer.h"
#include "host/InMemoryForm.h"
#include "host/InMemoryImageList.h"
#include "host/TextMetrics.h"

namespace corvane::classic::test {

// Fixed text metrics (60 twips a character, 195 a line), a 12000 x 9000 twip host form and the
// Blue theme. build() records:
//   tabs      "home" (Home), "insert" (Insert), "view" (View)
//   categories "grpFile" (File, with a launcher) and "grpEdit" (Edit) under home, "grpIns"
//             (Tables) under insert, "grpView" (Zoom, with a launcher) under view
//   buttons   "file_new" (New CR LF File, with a drop-down mark) and "file_open" (Open) in
//             grpFile, "edit_copy" (Copy) in grpEdit, "ins_table" (Table) in grpIns,
//             "view_zoom" (Zoom) in grpView
//   top buttons "qa_save" (Save), "qa_undo" (Undo CR LF Typing)
// with the custom-menu button shown, and refreshes.
class ClassicMouseRibbon {
public:
    struct Event {
        std::string name;
        std::vector<std::string> args;
        bool operator==(const Event&) const = default;
        friend void PrintTo(const Event& e, std::ostream* os) {
            *os << e.name;
            for (const std::string& a : e.args) *os << " \"" << a << "\"";
        }
    };

    ClassicMouseRibbon()
        : form(std::make_shared<host::InMemoryForm>(12000, 9000)),
          container(form),
          images(std::make_shared<host::InMemoryImageList>()),
          control(&container, host::fixedTextMetrics()) {
        control.Initialize();
        control.InitProperties();
        control.Show();
        images->add("large", 32, 32);
        images->add("small", 16, 16);
        control.ImageList(images);
        control.Theme(host::Variant(int16_t(1)));
        container.clearLog();
    }

    void build() {
        addTab("home", "Home");
        addTab("insert", "Insert");
        addTab("view", "View");
        addCat("grpFile", "home", "File", true);
        addCat("grpEdit", "home", "Edit", false);
        addCat("grpIns", "insert", "Tables", false);
        addCat("grpView", "view", "Zoom", true);
        addButton("file_new", "grpFile", "New\r\nFile", true);
        addButton("file_open", "grpFile", "Open");
        addButton("edit_copy", "grpEdit", "Copy");
        addButton("ins_table", "grpIns", "Table");
        addButton("view_zoom", "grpView", "Zoom");
        addTopButton("qa_save", "Save");
        addTopButton("qa_undo", "Undo\r\nTyping");
        control.ShowCustomMenu(host::True);
        control.Refresh();
        container.clearLog();
    }

    void addTab(std::string id, std::string caption) { control.AddTab(id, caption); }
    void addCat(std::string id, std::string tab, std::string caption, bool launcher) {
        host::Flag dlg = host::toFlag(launcher);
        control.AddCat(id, tab, caption, dlg);
    }
    void addButton(std::string id, std::string cat, std::string caption, bool more = false) {
        int16_t picture = 1;
        host::Flag arrow = host::toFlag(more);
        std::string toolTip;
        control.AddButton(id, cat, caption, picture, arrow, toolTip);
    }
    void addTopButton(std::string id, std::string caption) {
        int16_t picture = 2;
        control.AddTopButton(id, caption, picture);
    }

    host::Surface& surface() { return control.surface(); }
    host::Element& at(const std::string& name, int k) { return surface().array(name)[k]; }
    host::Element& single(const std::string& name) { return surface().single(name); }
    bool visible(const std::string& name, int k) { return at(name, k).visible(); }
    bool visible(const std::string& name) { return single(name).visible(); }

    // Mouse input at a point of an element; the element must be the one the mouse reaches
    // there, or the test would drive something else.
    struct Point {
        float x, y;
    };
    Point centreOf(const host::Element& e) { return pointIn(e, e.width() / 2, e.height() / 2); }
    Point pointIn(const host::Element& e, float dx, float dy) {
        const Point p{e.left() + dx, e.top() + dy};
        const host::Element* hit = surface().hitTest(p.x, p.y);
        EXPECT_EQ(hit, &e) << "the mouse at " << p.x << ", " << p.y << " reaches "
                           << (hit ? hit->name() + " " + std::to_string(hit->index()) : "nothing")
                           << ", not " << e.name() << " " << e.index();
        return p;
    }
    void moveTo(Point p, int16_t button = 0) { surface().mouseMove(p.x, p.y, button); }
    void moveOver(const host::Element& e) { moveTo(centreOf(e)); }
    // Presses are a second apart unless told otherwise, so no two make a double click.
    void press(Point p, int16_t button = 1, int64_t gapMs = 1000) {
        clockMs_ += gapMs;
        surface().mouseDown(p.x, p.y, button, 0, clockMs_);
    }
    void release(Point p, int16_t button = 1) { surface().mouseUp(p.x, p.y, button); }
    void click(Point p, int16_t button = 1) {
        press(p, button);
        release(p, button);
    }
    void click(const host::Element& e, int16_t button = 1) { click(centreOf(e), button); }
    void doubleClick(Point p) {
        click(p);
        press(p, 1, 100);
        release(p);
    }

    // The events raised since the log was last cleared, notices left out.
    std::vector<Event> events() const {
        std::vector<Event> out;
        for (const host::SiteRecord& r : container.events()) {
            Event e{r.name, {}};
            for (const host::Variant& a : r.args) e.args.push_back(a.toString());
            out.push_back(e);
        }
        return out;
    }

    std::shared_ptr<host::InMemoryForm> form;
    host::InMemoryContainer container;
    std::shared_ptr<host::InMemoryImageList> images;
    VERIrazarUravuduz control;

private:
    int64_t clockMs_ = 0;
};

}  // namespace corvane::classic::test
