// The public in-memory control: one of the two controls with its own site, form and image list,
// driven through its dispatch table as the script runner drives it.
#include "corvane/Control.h"

#include <utility>

#include "api/HandleAccess.h"
#include "classic/ClassicInterface.h"
#include "classic/VERIrazarUravuduz.h"
#include "core/ControlInterface.h"
#include "core/DEREdededUriderav.h"
#include "host/ContainedControl.h"
#include "host/ControlSite.h"
#include "host/Dispatch.h"
#include "host/HostError.h"
#include "host/InMemoryForm.h"
#include "host/InMemoryImageList.h"
#include "host/PictureLoader.h"
#include "host/PropertyBag.h"
#include "host/SceneDump.h"
#include "host/Surface.h"
#include "host/TextMetrics.h"

namespace corvane {

namespace {

// Presses this far apart never make a double click.
constexpr int64_t PressSpacingMs = 10000;

// Runs f, giving a host failure to the caller as the public error.
template <class F>
auto guarded(F&& f) -> decltype(f()) {
    try {
        // The result comes back as the type f() yields, by value for the lambdas used here. Only
        // host::HostError is translated; another exception type, such as std::bad_alloc, passes
        // through unchanged.
        return f();
    } catch (const host::HostError& e) {
        throw Error(e.number(), e.description(), e.source());
    }
}

}  // namespace

// The base class is initialised before the members, so runtime_error copies the text for what()
// while description still holds it; only then is the string moved into description_.
Error::Error(int number, std::string description, std::string source)
    : std::runtime_error(description),
      number_(number),
      description_(std::move(description)),
      source_(std::move(source)) {}

// Goes through the host variant, so a value reads here as the host layer itself would write it,
// and a conversion that fails arrives as Error.
std::string toText(const Value& value) {
    return guarded([&] { return toVariant(value).toString(); });
}

// What the control asks of its container: events and notices go to the host's handlers.
class ApiSite : public host::ControlSite {
public:
    // Shares ownership of the form, so hostForm() can hand it out as long as the site exists.
    explicit ApiSite(host::ObjectRef form) : form_(std::move(form)) {}

    void propertyChanged(std::string_view key) override {
        if (noticeHandler) noticeHandler(key);
    }
    void raiseEvent(std::string_view name, const host::Args& args) override {
        if (!eventHandler) return;
        Event e{std::string(name), {}};
        // An object argument becomes an empty string instead of being dropped, so later arguments
        // keep their positions: (5, object, 7) still gives three entries. The handler gets text
        // copies and cannot write back to args.
        for (const host::Variant& a : args) e.args.push_back(a.isObject() ? "" : a.toString());
        eventHandler(e);
    }
    host::ObjectRef hostForm() override { return form_; }
    void yieldEvents() override {}

    std::function<void(const Event&)> eventHandler;
    std::function<void(std::string_view)> noticeHandler;

private:
    host::ObjectRef form_;
};

struct Control::Impl {
    // Members are initialised in the order they are declared, so form must stay declared above
    // site, which copies it here.
    Impl(const Options& o)
        : form(std::make_shared<host::InMemoryForm>(static_cast<float>(o.formWidth),
                                                    static_cast<float>(o.formHeight))),
          images(std::make_shared<host::InMemoryImageList>()),
          site(form) {}

    std::string name;
    std::shared_ptr<host::InMemoryForm> form;
    std::shared_ptr<host::InMemoryImageList> images;
    ApiSite site;
    // Declared after the site, which the control reports to until it is gone.
    std::shared_ptr<host::Object> object;
    // This pointer and surface look into the control that object owns, and are valid only while
    // object holds it. They and table are null until make() has run, and the other methods use
    // them without a check.
    host::ContainedControl* lifecycle = nullptr;
    host::Surface* surface = nullptr;
    const host::InterfaceInfo* table = nullptr;
    int64_t clockMs = 0;

    // Builds the control against this Impl's site and records the views of it that the rest of the
    // class works through.
    template <class C>
    void make(std::string_view className, const host::InterfaceInfo& interface) {
        auto control = std::make_shared<C>(&site, host::fixedTextMetrics());
        name = std::string(className);
        // The raw pointers are taken while the concrete type C is still known; object keeps only
        // the host::Object side. Moving the shared_ptr afterwards leaves the control at the same
        // address, so they stay valid.
        lifecycle = control.get();
        surface = &control->surface();
        table = &interface;
        object = std::move(control);
    }

    // Looks for the preferred kind, then the other. call() prefers a method and get() a property,
    // so a property can also be read through call() and a method run through get(). The error
    // carries the control's class name as its source.
    const host::MemberInfo& member(std::string_view n, host::MemberKind first,
                                   host::MemberKind second) const {
        const host::MemberInfo* m = table->find(n, first);
        if (!m) m = table->find(n, second);
        if (!m) {
            throw host::HostError(
                host::err::MemberNotSupported,
                "Object doesn't support this property or method: " + std::string(n), name);
        }
        return *m;
    }

    void put(std::string_view n, const host::Variant& v, bool byReference) {
        const host::MemberInfo* put = table->find(n, host::MemberKind::PropertyPut);
        const host::MemberInfo* putRef = table->find(n, host::MemberKind::PropertyPutRef);
        // Each way of assigning prefers its own kind of entry and falls back on the other, so a
        // property with only one of the two accepts both.
        const host::MemberInfo* m = byReference ? (putRef ? putRef : put) : (put ? put : putRef);
        // Called for its exception: m is null only when both kinds are missing, so member()
        // repeats the failed search and throws, and the line below never sees a null m.
        if (!m) member(n, host::MemberKind::PropertyPut, host::MemberKind::PropertyPutRef);
        host::Args values{v};
        host::invokeMember(*m, *object, values);
    }
};

Control::Control() : Control(Options{}) {}

// The order matters: the control is made, initialised, given its properties from exactly one
// source, shown, and only then handed its form and image list. Handlers cannot be set until this
// returns, so events and notices raised on the way are dropped.
Control::Control(const Options& options) : impl_(std::make_unique<Impl>(options)) {
    guarded([&] {
        Impl& c = *impl_;
        if (host::sameName(options.className, Classic)) {
            // The constant is passed, not options.className, so className() reports the library's
            // spelling whatever the caller wrote.
            c.make<classic::VERIrazarUravuduz>(Classic, classic::classicInterface());
        } else if (host::sameName(options.className, Ribbon)) {
            c.make<core::DEREdededUriderav>(Ribbon, core::controlInterface());
        } else {
            throw host::HostError(429, "No control of class " + options.className);
        }
        c.lifecycle->Initialize();
        if (options.propertyFile.empty()) {
            c.lifecycle->InitProperties();
        } else {
            host::PropertyBag bag = host::PropertyBag::loadFromFile(options.propertyFile);
            c.lifecycle->ReadProperties(bag);
        }
        c.lifecycle->Show();
        // The classic control has no ParentForm: it acts on its site's form itself.
        if (c.table->find("ParentForm", host::MemberKind::PropertyPutRef)) {
            c.put("ParentForm", host::Variant(c.form), true);
        }
        // Done for both controls without a look in the table first, so a control class added here
        // needs an ImageList property or construction fails.
        c.put("ImageList", host::Variant(c.images), true);
    });
}

Control::~Control() {
    // A control that fails to end is gone all the same.
    try {
        // Runs while all of Impl is still alive, so the control can reach its site, form and
        // images as it ends. They are destroyed after this body.
        impl_->lifecycle->Terminate();
    } catch (const host::HostError&) {
    }
}

const std::string& Control::className() const {
    return impl_->name;
}

// Converts the arguments to host variants, invokes the member on those copies, then copies
// by-reference results back into args.
Value Control::call(std::string_view member, std::vector<Value>& args) {
    return guarded([&] {
        const host::MemberInfo& m =
            impl_->member(member, host::MemberKind::Method, host::MemberKind::PropertyGet);
        host::Args values;
        values.reserve(args.size());
        for (const Value& a : args) values.push_back(toVariant(a));
        // What a member wrote into a by-reference argument goes back even when it then failed.
        auto writeBack = [&] {
            // Bounded by both lists, as the caller may pass fewer or more arguments than the
            // member declares. With three arguments and two parameters of which the second is by
            // reference, only args[1] is replaced.
            for (size_t i = 0; i < args.size() && i < m.params.size(); ++i) {
                if (m.params[i].byRef) args[i] = toValue(values[i]);
            }
        };
        try {
            host::Variant result = host::invokeMember(m, *impl_->object, values);
            writeBack();
            return toValue(result);
        } catch (const host::HostError&) {
            writeBack();
            // Rethrown as it is, so that guarded() around this lambda turns it into Error.
            throw;
        }
    });
}

// The arguments are copied into a local vector, so what the member writes to them is lost on
// return. Use the vector overload to receive by-reference results.
Value Control::call(std::string_view member, std::initializer_list<Value> args) {
    std::vector<Value> values(args);
    return call(member, values);
}

Value Control::get(std::string_view property) {
    return guarded([&] {
        const host::MemberInfo& m =
            impl_->member(property, host::MemberKind::PropertyGet, host::MemberKind::Method);
        host::Args none;
        return toValue(host::invokeMember(m, *impl_->object, none));
    });
}

void Control::put(std::string_view property, const Value& value) {
    // A Handle is assigned by reference and every other value by value, which decides the table
    // entry Impl::put tries first.
    guarded([&] { impl_->put(property, toVariant(value), std::holds_alternative<Handle>(value)); });
}

std::vector<std::string> Control::memberNames() const {
    std::vector<std::string> names;
    for (const host::MemberInfo& m : impl_->table->members) {
        // Compares with the last name only, so entries of one name collapse only when they stand
        // together in the table: A get, A put, B gives A, B.
        if (names.empty() || names.back() != m.name) names.push_back(m.name);
    }
    return names;
}

std::vector<std::string> Control::eventNames() const {
    std::vector<std::string> names;
    for (const host::EventInfo& e : impl_->table->events) names.push_back(e.name);
    return names;
}

// Replaces the earlier handler; an empty function stops delivery, since the site tests it before
// each call.
void Control::setEventHandler(std::function<void(const Event&)> handler) {
    impl_->site.eventHandler = std::move(handler);
}

void Control::setNoticeHandler(std::function<void(std::string_view key)> handler) {
    impl_->site.noticeHandler = std::move(handler);
}

void Control::resizeForm(double width, double height) {
    guarded([&] {
        host::InMemoryForm& f = *impl_->form;
        // The check comes after narrowing to float, so it sees the number the form would get.
        // Arguments are evaluated before the call, so a size that fails the check leaves the form
        // as it was.
        f.move(f.left(), f.top(), host::requireFinite(static_cast<float>(width)),
               host::requireFinite(static_cast<float>(height)));
        // The form has its new size by now, so the control's Resize can read it. A control without
        // that method is not told from here.
        if (const host::MemberInfo* m = impl_->table->find("Resize", host::MemberKind::Method)) {
            host::Args none;
            host::invokeMember(*m, *impl_->object, none);
        }
    });
}

Handle Control::form() const {
    return HandleAccess::wrap(impl_->form);
}

// The picture is loaded before add() is called, so a file that fails to load leaves the list
// unchanged.
int Control::addImage(const std::string& key, const std::string& file) {
    return guarded([&] { return impl_->images->add(key, host::loadPictureFile(file)); });
}

int Control::addImage(const std::string& key, int width, int height) {
    return guarded([&] { return impl_->images->add(key, width, height); });
}

// The handle can be given to put() or call() as a value.
Handle Control::loadPicture(const std::string& file) {
    return guarded([&] { return HandleAccess::wrap(host::loadPictureFile(file)); });
}

void Control::mouseMove(double x, double y, int button) {
    guarded([&] {
        impl_->surface->mouseMove(static_cast<float>(x), static_cast<float>(y),
                                  static_cast<int16_t>(button));
    });
}

void Control::mouseDown(double x, double y, int button) {
    guarded([&] {
        // The clock advances only here, before the press: the first press is at 10000 ms, the
        // second at 20000.
        impl_->clockMs += PressSpacingMs;
        impl_->surface->mouseDown(static_cast<float>(x), static_cast<float>(y),
                                  static_cast<int16_t>(button), 0, impl_->clockMs);
    });
}

void Control::mouseUp(double x, double y, int button) {
    guarded([&] {
        impl_->surface->mouseUp(static_cast<float>(x), static_cast<float>(y),
                                static_cast<int16_t>(button));
    });
}

// Sends no mouseMove first; a caller that needs the pointer over the spot beforehand must call
// mouseMove().
void Control::click(double x, double y, int button) {
    mouseDown(x, y, button);
    mouseUp(x, y, button);
}

std::string Control::sceneDump() const {
    return guarded([&] { return host::sceneDump(*impl_->surface); });
}

void Control::save(const std::string& file) const {
    guarded([&] {
        host::PropertyBag bag;
        // The bag is filled before the file is touched, so a control that fails to write its
        // properties leaves an existing file alone. The saved file can be loaded through
        // Options::propertyFile.
        impl_->lifecycle->WriteProperties(bag);
        bag.saveToFile(file);
    });
}

}  // namespace corvane
