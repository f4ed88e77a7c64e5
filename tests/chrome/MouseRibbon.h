// A laid-out ribbon in an in-memory container, driven only by mouse input on its surface: the
// hover, click and window-button tests share it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/DEREdededUriderav.h"
#include "host/InMemoryContainer.h"
#include "host/InMemoryForm.h"
#include "host/TextMetrics.h"

namespace corvane::test {

// The Blue theme, fixed text metrics, the chrome placed in a 12000-twip form that is also the
// control's ParentForm. build() adds two tabs: "home" with the categories "grpFile" (with a
// launcher; the items "file_new", which has a drop-down arrow, and "file_open") and "grpEdit"
// (the item "edit_copy"), and "insert" with the category "grpIns" (the item "ins_table").
class MouseRibbon {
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

    MouseRibbon()
        : form(std::make_shared<host::InMemoryForm>(12000, 9000)),
          container(form),
          control(&container, host::fixedTextMetrics()) {
        control.Initialize();
        control.Show();
        control.ParentForm(host::Variant(form));
        container.clearLog();
    }

    void build() {
        addTab("home", "Home");
        addTab("insert", "Insert");
        addCat("grpFile", "home", "File", true);
        addCat("grpEdit", "home", "Edit", false);
        addCat("grpIns", "insert", "Tables", false);
        addButton("file_new", "grpFile", "New", true);
        addButton("file_open", "grpFile", "Open");
        addButton("edit_copy", "grpEdit", "Copy");
        addButton("ins_table", "grpIns", "Table");
        container.clearLog();
    }

    void addTab(std::string id, std::string caption) {
        host::Flag visible = host::True;
        control.AddTab(id, caption, visible);
    }
    void addCat(std::string id, std::string tab, std::string caption, bool launcher) {
        host::Flag dlg = host::toFlag(launcher);
        control.AddCat(id, tab, caption, dlg, "");
    }
    void addButton(std::string id, std::string cat, std::string caption, bool more = false) {
        std::string toolTip;
        host::Variant picture;
        host::Flag arrow = host::toFlag(more), split = host::False;
        control.AddButton(id, cat, caption, picture, arrow, toolTip, split);
    }

    host::Surface& surface() { return control.surface(); }
    host::Element& at(const std::string& name, int k) { return surface().array(name)[k]; }
    host::Element& single(const std::string& name) { return surface().single(name); }
    bool visible(const std::string& name, int k) { return at(name, k).visible(); }
    bool visible(const std::string& name) { return single(name).visible(); }

    // The member of an item array or a category array that draws the entry with this tag.
    int16_t member(const std::string& array, const std::string& tag) {
        host::ElementArray& a = surface().array(array);
        for (int16_t k = 0; k <= a.ubound(); ++k) {
            if (a.exists(k) && a[k].tag() == tag) return k;
        }
        ADD_FAILURE() << "no member of " << array << " tagged " << tag;
        return 0;
    }
    host::Element& item(const std::string& id) { return at("ButMouse", member("ButMouse", id)); }
    host::Element& category(const std::string& id) {
        return at("CatMouse", member("Cat_Caption", id));
    }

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

    // The events raised since the log was last cleared, arguments as text.
    std::vector<Event> events() const {
        std::vector<Event> out;
        for (const host::SiteRecord& r : container.events()) {
            Event e{r.name, {}};
            for (const host::Variant& v : r.args) e.args.push_back(v.toString());
            out.push_back(std::move(e));
        }
        return out;
    }

    std::shared_ptr<host::InMemoryForm> form;
    host::InMemoryContainer container;
    core::DEREdededUriderav control;

private:
    int64_t clockMs_ = 0;
};

}  // namespace corvane::test
