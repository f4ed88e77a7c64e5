// The call stream a fuzz input stands for, run against a control in an in-memory container.
//
// Sections: values; the menus the control shows; the steps; the run.
#include "ControlDriver.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "FuzzInput.h"
#include "host/Font.h"
#include "host/HostError.h"
#include "host/InMemoryContainer.h"
#include "host/InMemoryImageList.h"
#include "host/MenuPresenter.h"
#include "host/Picture.h"
#include "host/PictureLoader.h"
#include "host/PropertyBag.h"
#include "host/Resources.h"
#include "host/SceneDump.h"
#include "host/WindowServices.h"

namespace corvane::fuzz {
namespace {

using host::Args;
using host::HostError;
using host::ParamType;
using host::Variant;

// Steps per input, those the event handler and the menus run included, and how deep a handler
// may call back into a control that is itself inside a handler's call.
constexpr int MaxSteps = 64;
constexpr int MaxDepth = 3;
// Texts a step makes; a few long ones test the layouts with texts far wider than the control.
constexpr size_t MaxText = 48;
constexpr size_t LongText = 4000;
// Words kept for use as identifiers again, so that later calls name the tabs, categories and
// buttons earlier ones made.
constexpr size_t MaxWords = 24;

constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
const double Doubles[] = {0,     1,      -1,     0.5,          2.5,           -2.5, 67.5,  32767.5,
                          32768, -32769, 65536,  2147483647.5, -2147483649.0, 1e10, -1e10, 3.5e38,
                          1e300, -1e300, 5e-324, -0.0,         Inf,           -Inf, NaN};
const int32_t Longs[] = {0,     1,      -1,     2,     3,         4,        5,     7,
                         100,   255,    -255,   32767, -32768,    32768,    65535, -65536,
                         70000, 120000, 480000, -1000, INT32_MAX, INT32_MIN};

// ---- Values -----------------------------------------------------------------------------------

class Values {
public:
    explicit Values(FuzzInput& in) : in_(in) {}

    double number() {
        return in_.flag() ? Doubles[in_.pick(std::size(Doubles))] : double(int8_t(in_.byte()));
    }
    int32_t whole() {
        switch (in_.pick(4)) {
            case 0:
                return Longs[in_.pick(std::size(Longs))];
            case 1:
                return int32_t(in_.u32());
            default:
                return int8_t(in_.byte());
        }
    }

    // A text: a word used before, a new one from the input, or one with line breaks, the join
    // and escape characters or a long run in it.
    std::string text() {
        const uint8_t how = in_.byte();
        if (how < 96 && !words_.empty()) return words_[in_.pick(words_.size())];
        std::string t = in_.text(MaxText);
        switch (how % 8) {
            case 0:
                t += "\r\n" + in_.text(MaxText);
                break;
            case 1:
                t = "&" + t + "\\";
                break;
            case 2: {
                const size_t n = std::min<size_t>(in_.u16(), LongText);
                std::string run;
                while (!t.empty() && run.size() < n) run += t;
                t = run.empty() ? std::string(n, 'W') : run.substr(0, n);
                break;
            }
            default:
                break;
        }
        remember(t);
        return t;
    }
    // Keeps a word for later steps; once the pool is full a new word replaces the oldest.
    void remember(const std::string& word) {
        if (word.size() > MaxText || std::find(words_.begin(), words_.end(), word) != words_.end())
            return;
        if (words_.size() < MaxWords) {
            words_.push_back(word);
        } else {
            words_[oldest_] = word;
            oldest_ = (oldest_ + 1) % MaxWords;
        }
    }

    std::shared_ptr<host::Picture> picture() {
        if (in_.flag()) {
            // A theme picture, as the controls' own pictures come.
            static const char* const types[] = {"BLUE", "SILVER", "BLACK"};
            const std::string type = types[in_.pick(3)];
            const std::string id = std::to_string(101 + in_.pick(40));
            return host::decodePicture(host::findResource(type, id), type + ":" + id);
        }
        const int w = 1 + in_.pick(64), h = 1 + in_.pick(64);
        const uint32_t argb = in_.flag() ? 0x00000000u : 0xFF000000u | in_.u32();
        return host::makeSolidPicture(w, h, argb, "fuzz");
    }

    Variant object(const std::shared_ptr<host::Object>& images,
                   const std::shared_ptr<host::Object>& form) {
        switch (in_.pick(6)) {
            case 0:
                return Variant::nothing();
            case 1:
                return Variant(images);
            case 2:
                return Variant(form);
            case 3:
                return Variant(host::makeFont(text(), number(), in_.flag()));
            case 4:
                return Variant(picture());
            default:
                return Variant(std::make_shared<host::Object>());
        }
    }

    // A value of the parameter's type most of the time, else of any type.
    Variant forParam(const host::ParamInfo* p, const std::shared_ptr<host::Object>& images,
                     const std::shared_ptr<host::Object>& form) {
        const uint8_t how = in_.byte();
        if (p && how < 160) {
            switch (p->type) {
                case ParamType::Boolean:
                    return in_.flag() ? Variant::boolean(in_.flag()) : Variant(int16_t(whole()));
                case ParamType::Integer:
                    return Variant(int16_t(whole()));
                case ParamType::Long:
                case ParamType::ThemeEnum:
                case ParamType::ImageSizeEnum:
                    return in_.flag() ? Variant(int32_t(in_.pick(6))) : Variant(whole());
                case ParamType::String:
                    return Variant(text());
                case ParamType::Font:
                    return in_.pick(4) ? Variant(host::makeFont(text(), number(), in_.flag()))
                                       : object(images, form);
                case ParamType::Picture:
                    return in_.pick(4) ? Variant(picture()) : object(images, form);
                case ParamType::Object:
                    return object(images, form);
                case ParamType::Variant:
                    // A picture argument: an image list position or key.
                    if (in_.flag()) {
                        return in_.flag() ? Variant(int16_t(in_.pick(4)))
                                          : Variant(in_.flag() ? "large" : "small");
                    }
                    break;
            }
        }
        switch (how % 10) {
            case 0:
                return Variant();
            case 1:
                return Variant::boolean(in_.flag());
            case 2:
                return Variant(int16_t(whole()));
            case 3:
                return Variant(whole());
            case 4:
                return Variant(float(number()));
            case 5:
                return Variant(number());
            case 6:
                return Variant(host::DateValue{number() * 1000});
            case 7:
                return object(images, form);
            default:
                return Variant(text());
        }
    }

private:
    FuzzInput& in_;
    std::vector<std::string> words_;
    size_t oldest_ = 0;
};

// CORVANE_FUZZ_TRACE=1 writes each step to standard error, to read what an input does.
bool tracing() {
    static const bool on = std::getenv("CORVANE_FUZZ_TRACE") != nullptr;
    return on;
}

// ---- The menus the control shows --------------------------------------------------------------

void collectIds(const std::vector<host::MenuEntryView>& entries, std::vector<int32_t>& ids) {
    for (const host::MenuEntryView& e : entries) {
        if (e.kind == host::MenuEntryView::Kind::Text) ids.push_back(e.id);
        collectIds(e.children, ids);
    }
}

// Answers each menu from the input: dismissed, an entry (enabled or not), or an id the menu
// does not have; while the menu is open the host may run a step of its own, as a real menu's
// event loop runs the host's other events.
class Presenter : public host::MenuPresenter {
public:
    Presenter(FuzzInput& in, std::function<void()> whileOpen)
        : in_(in), whileOpen_(std::move(whileOpen)) {}

    int32_t present(const host::MenuView& menu) override {
        if (in_.pick(4) == 0) whileOpen_();
        std::vector<int32_t> ids;
        collectIds(menu.entries, ids);
        const uint8_t how = in_.byte();
        if (tracing()) {
            std::fprintf(stderr, "menu of %zu entries: %s\n", ids.size(), menu.describe().c_str());
        }
        if (how < 32 || ids.empty()) return 0;
        if (how < 40) return int32_t(in_.u32());
        return ids[in_.pick(ids.size())];
    }

private:
    FuzzInput& in_;
    std::function<void()> whileOpen_;
};

// ---- The steps --------------------------------------------------------------------------------

class Driver {
public:
    Driver(FuzzInput& in, MakeControl make)
        : in_(in),
          values_(in),
          images_(std::make_shared<host::InMemoryImageList>()),
          presenter_(in, [this] { nested(); }),
          control_(make(container_, host::fixedTextMetrics())) {
        images_->add("large", 32, 32);
        images_->add("small", 16, 16);
        container_.setEventHandler(
            [this](std::string_view name, const Args& args) { onEvent(name, args); });
        container_.setYieldHandler([this] { nested(); });
    }

    void run() {
        host::WindowServices& services = host::WindowServices::shared();
        services.setMenuPresenter(&presenter_);
        startLifecycle();
        while (!in_.empty() && steps_ < MaxSteps) step();
        checkScene();
        endLifecycle();
        services.setMenuPresenter(nullptr);
        // The window-update lock and the cursor belong to the process; the next input starts
        // as this one did.
        services.lockWindowUpdate(0);
        services.setCursorPos({});
    }

private:
    // A host error is the answer the host gets from a call that fails; anything else escapes.
    template <class F>
    void guarded(F&& f) {
        try {
            f();
        } catch (const HostError& e) {
            if (tracing()) trace("  error " + std::to_string(e.number()) + " " + e.description());
        }
    }

    void trace(const std::string& line) const {
        std::fprintf(stderr, "%5zu %*s%s\n", in_.position(), 2 * depth_, "", line.c_str());
    }
    static std::string describe(const Variant& v) {
        if (v.isObject()) return v.isNothing() ? "Nothing" : v.toObject()->typeName();
        if (v.isString()) {
            const std::string t = v.toString();
            return "\"" + t.substr(0, 40) + (t.size() > 40 ? "...\"" : "\"");
        }
        if (v.isEmpty()) return "Empty";
        return std::string(v.typeName()) + " " + std::to_string(v.toDouble());
    }

    void startLifecycle() {
        host::ContainedControl& c = *control_.lifecycle;
        guarded([&] { c.Initialize(); });
        if (in_.flag()) {
            // A saved control: a bag with some of the persisted keys, of any type.
            host::PropertyBag bag;
            static const char* const keys[] = {"ImageSize",     "Font",           "Caption",
                                               "Picture",       "ShowCustomMenu", "Theme",
                                               "UsePermissions"};
            for (const char* key : keys) {
                if (!in_.flag()) continue;
                const Variant v = values_.forParam(nullptr, images_, container_.formRef());
                guarded([&] { bag.write(key, v); });  // a bag stores no plain object
            }
            guarded([&] { c.ReadProperties(bag); });
        } else {
            guarded([&] { c.InitProperties(); });
        }
        guarded([&] { c.Show(); });
    }

    void endLifecycle() {
        host::PropertyBag bag;
        guarded([&] { control_.lifecycle->WriteProperties(bag); });
        // A caption that is not UTF-8 has no JSON form: error 380.
        guarded([&] { bag.toJson(); });
        guarded([&] { control_.lifecycle->Terminate(); });
    }

    void step() {
        ++steps_;
        switch (in_.pick(16)) {
            case 0:
            case 1:
            case 2:
            case 3:
            case 4:
            case 5:
            case 6:
                callMember();
                break;
            case 7:
            case 8:
                mouseOnElement();
                break;
            case 9:
                mouseAnywhere();
                break;
            case 10:
                fieldAction();
                break;
            case 11:
                formAction();
                break;
            case 12:
                callNamed("Clear");
                break;
            case 13:
                callNamed("Resize");
                break;
            case 14:
                callNamed("Refresh");
                break;
            default:
                guarded([&] {
                    images_->add(values_.text(), 1 + int(in_.pick(48)), 1 + int(in_.pick(48)));
                });
                break;
        }
    }

    // What the host's event handler does: nothing, clear the control, or call it back.
    void onEvent(std::string_view name, const Args& args) {
        if (tracing()) trace("event " + std::string(name));
        for (const Variant& a : args) {
            if (a.isString()) values_.remember(a.toString());
        }
        switch (in_.pick(4)) {
            case 0:
                break;
            case 1:
                if (steps_ < MaxSteps && depth_ < MaxDepth) {
                    ++steps_;
                    ++depth_;
                    callNamed("Clear");
                    --depth_;
                }
                break;
            default:
                nested();
                break;
        }
    }

    void nested() {
        if (steps_ >= MaxSteps || depth_ >= MaxDepth) return;
        ++depth_;
        step();
        --depth_;
    }

    void callMember() {
        const std::vector<host::MemberInfo>& members = control_.table->members;
        const host::MemberInfo& m = members[in_.pick(members.size())];
        // Mostly as many arguments as the member takes, else up to one more; a missing one in
        // the middle takes its default as a left-out argument does, trailing ones are left out.
        const size_t count = in_.pick(4) ? m.params.size() : in_.pick(m.params.size() + 2);
        Args args;
        for (size_t i = 0; i < count; ++i) {
            const host::ParamInfo* p = i < m.params.size() ? &m.params[i] : nullptr;
            if (p && p->optional && in_.pick(4) == 0) {
                args.push_back(p->defaultValue);
                continue;
            }
            args.push_back(values_.forParam(p, images_, container_.formRef()));
        }
        if (tracing()) {
            std::string line = "call " + m.name;
            for (const Variant& a : args) line += " " + describe(a);
            trace(line);
        }
        guarded([&] {
            const Variant result = host::invokeMember(m, *control_.object, args);
            if (result.isString()) values_.remember(result.toString());
        });
        for (const Variant& a : args) {
            if (a.isString()) values_.remember(a.toString());
        }
    }

    void callNamed(const char* name) {
        const host::MemberInfo* m = control_.table->find(name, host::MemberKind::Method);
        if (!m) return;
        if (tracing()) trace(std::string("call ") + name);
        Args none;
        guarded([&] { host::invokeMember(*m, *control_.object, none); });
    }

    // A visible element of the given kinds (any kind when none is given), chosen by the input.
    host::Element* element(std::initializer_list<host::ElementKind> kinds = {}) {
        std::vector<host::Element*> found;
        for (host::Element* e : control_.surface->order()) {
            if (!e->visible()) continue;
            if (kinds.size() == 0 ||
                std::find(kinds.begin(), kinds.end(), e->kind()) != kinds.end())
                found.push_back(e);
        }
        return found.empty() ? nullptr : found[in_.pick(found.size())];
    }

    void mouseOnElement() {
        host::Element* e = element();
        if (!e) return;
        const float x = e->left() + e->width() * float(in_.pick(5)) / 4.0f;
        const float y = e->top() + e->height() * float(in_.pick(5)) / 4.0f;
        mouse(x, y);
    }

    void mouseAnywhere() {
        const float x = float(int16_t(in_.u16())), y = float(int16_t(in_.u16()));
        mouse(x, y);
    }

    void mouse(float x, float y) {
        host::Surface& s = *control_.surface;
        const int16_t button = in_.flag() ? 1 : int16_t(1 << in_.pick(3));
        const size_t action = in_.pick(5);
        if (tracing()) {
            static const char* const names[] = {"move", "down", "up", "click", "double click"};
            const host::Element* under = s.hitTest(x, y);
            trace(std::string("mouse ") + names[action] + " " + std::to_string(button) + " at " +
                  std::to_string(x) + ", " + std::to_string(y) + " on " +
                  (under ? under->name() + "(" + std::to_string(under->index()) + ")" : "nothing"));
        }
        switch (action) {
            case 0:
                guarded([&] { s.mouseMove(x, y, in_.flag() ? button : 0); });
                break;
            case 1:
                clockMs_ += 60000;
                guarded([&] { s.mouseDown(x, y, button, 0, clockMs_); });
                break;
            case 2:
                guarded([&] { s.mouseUp(x, y, button); });
                break;
            case 3:
                clockMs_ += 60000;
                guarded([&] { s.mouseDown(x, y, button, 0, clockMs_); });
                guarded([&] { s.mouseUp(x, y, button); });
                break;
            default:
                clockMs_ += 60000;
                guarded([&] { s.mouseDown(x, y, 1, 0, clockMs_); });
                guarded([&] { s.mouseUp(x, y, 1); });
                guarded([&] { s.mouseDown(x, y, 1, 0, clockMs_ + 100); });
                guarded([&] { s.mouseUp(x, y, 1); });
                break;
        }
    }

    void fieldAction() {
        using K = host::ElementKind;
        host::Element* e = element({K::TextBox, K::ComboBox, K::DatePicker});
        if (!e) return;
        host::Surface& s = *control_.surface;
        switch (e->kind()) {
            case K::TextBox: {
                const std::string t = values_.text();
                guarded([&] { s.userType(*e, t); });
                break;
            }
            case K::ComboBox: {
                const int entry = in_.flag() ? int(in_.pick(8)) - 1 : int(values_.whole());
                guarded([&] { s.userPick(*e, entry); });
                break;
            }
            default: {
                const host::DateValue date{values_.number() * 1000};
                guarded([&] { s.userCloseUp(*e, date); });
                break;
            }
        }
    }

    // The host moves, sizes or changes the state of its form, and tells the control to resize.
    void formAction() {
        host::Object& form = *container_.formRef();
        const host::ParamInfo any = host::table::in("value", ParamType::Variant);
        switch (in_.pick(3)) {
            case 0: {
                Args a;
                for (size_t i = 0, n = in_.pick(5); i < n; ++i) {
                    a.push_back(in_.flag() ? Variant(float(values_.number() * 1000))
                                           : values_.forParam(&any, images_, container_.formRef()));
                }
                guarded([&] { form.call("Move", a); });
                break;
            }
            case 1: {
                static const char* const properties[] = {"Left", "Top", "Width", "Height",
                                                         "WindowState"};
                const char* name = properties[in_.pick(std::size(properties))];
                const Variant v = in_.flag()
                                      ? Variant(values_.number() * 1000)
                                      : values_.forParam(&any, images_, container_.formRef());
                guarded([&] { form.put(name, v); });
                break;
            }
            default:
                guarded([&] { container_.form().setWindowState(int16_t(in_.pick(3))); });
                break;
        }
        callNamed("Resize");
    }

    // Every line of the scene dump is a JSON document.
    void checkScene() {
        std::ostringstream dump;
        host::writeSceneDump(*control_.surface, dump);
        std::istringstream lines(dump.str());
        std::string line;
        while (std::getline(lines, line)) {
            if (!nlohmann::json::accept(line)) __builtin_trap();
        }
    }

    FuzzInput& in_;
    Values values_;
    std::shared_ptr<host::InMemoryImageList> images_;
    host::InMemoryContainer container_;
    Presenter presenter_;
    DrivenControl control_;
    int steps_ = 0;
    int depth_ = 0;
    int64_t clockMs_ = 0;
};

}  // namespace

int driveControl(const uint8_t* data, size_t size, MakeControl make) {
    FuzzInput in(data, size);
    Driver(in, make).run();
    return 0;
}

}  // namespace corvane::fuzz
