// Statements run against the hosted control.
//
// Sections: the run and its error lines; values; control members; host statements.
#include "tools/corvane/ScriptRunner.h"

#include <limits>

#include "host/Dates.h"
#include "host/HostError.h"
#include "host/Keys.h"
#include "host/PictureLoader.h"
#include "host/SceneDump.h"
#include "host/WindowServices.h"
#include "tools/corvane/ScriptError.h"
#include "tools/corvane/ValueFormat.h"
#include "tools/corvane/ViewSupport.h"

namespace corvane::cli {

using host::HostError;
using host::Variant;

namespace {

// Far beyond any double-click time, so two presses the script makes are never one double click.
constexpr int64_t PressSpacingMs = 60000;
// The second press of Host.DblClick, well inside the double-click time.
constexpr int64_t DoubleClickGapMs = 100;

std::string notSupported(std::string_view name) {
    return "Object doesn't support this property or method: " + std::string(name);
}

// The negated value in the type it had, as the form language's unary minus gives it.
Variant negate(const Variant& v) {
    // Not every type can be kept. Empty gives the Integer 0, a Boolean gives an Integer, and types
    // not listed here, strings among them, are converted to a Double first.
    switch (v.type()) {
        case host::VarType::Empty:
            return Variant(int16_t(0));
        case host::VarType::Boolean:
        case host::VarType::Integer: {
            const int16_t i = v.toInteger();
            // -32768 has no positive counterpart in 16 bits, and casting 32768 back would not give
            // the right value, so it is an overflow as in the form language.
            if (i == std::numeric_limits<int16_t>::min()) throw HostError(host::err::Overflow);
            return Variant(int16_t(-i));
        }
        case host::VarType::Long: {
            const int32_t i = v.toLong();
            // Tested before the negation, because negating the smallest 32-bit value overflows
            // int, which is undefined behaviour.
            if (i == std::numeric_limits<int32_t>::min()) throw HostError(host::err::Overflow);
            return Variant(int32_t(-i));
        }
        case host::VarType::Single:
            return Variant(-v.toSingle());
        default:
            return Variant(-v.toDouble());
    }
}

}  // namespace

// ---- The run and its error lines.

ScriptRunner::ScriptRunner(std::ostream& out, const host::TextMetrics& metrics)
    : out_(out),
      metrics_(metrics),
      form_(std::make_shared<host::InMemoryForm>(12000.0f, 9000.0f)),
      container_(out, form_),
      presenter_(out),
      previousPresenter_(host::WindowServices::shared().menuPresenter()),
      imageList_(std::make_shared<host::InMemoryImageList>()),
      controlName_(HostedControl::DefaultName) {
    // The menu presenter is shared by the whole process. The one in place was saved in the
    // initializer list, before this call replaces it, so that the destructor can put it back.
    host::WindowServices::shared().setMenuPresenter(&presenter_);
}

ScriptRunner::~ScriptRunner() {
    // The control is terminated while the runner's presenter is still installed. This may write an
    // error line, so the output stream must outlive the runner.
    terminate();
    host::WindowServices::shared().setMenuPresenter(previousPresenter_);
}

void ScriptRunner::run(const Script& script) {
    for (const Statement& s : script.statements) runStatement(s);
}

void ScriptRunner::runStatement(const Statement& s) {
    // A HostError costs only the statement that raised it: it becomes a line of output and the run
    // goes on with the next one. A ScriptError is not caught here and ends the run.
    try {
        execute(s);
    } catch (const HostError& e) {
        out_ << errorLine(e.number(), e.description(),
                          e.source().empty() ? sourceFor(s) : e.source())
             << '\n';
    }
}

// Names the source for errors that carry none. Printing a value, Dim and Assign touch neither the
// control nor the form's properties by a put, so they report "Script".
std::string ScriptRunner::sourceFor(const Statement& s) const {
    switch (s.kind) {
        case Statement::Kind::Call:
        case Statement::Kind::Print:
        case Statement::Kind::Put:
            return controlName_;
        case Statement::Kind::Host:
            return s.name;
        case Statement::Kind::FormPut:
            return "Host.Form";
        default:
            return "Script";
    }
}

// A statement that works on the control must answer true here, since findMember, callMember,
// putMember and the host cases use control_ without testing it.
bool ScriptRunner::usesControl(const Statement& s) {
    switch (s.kind) {
        case Statement::Kind::Call:
        case Statement::Kind::Print:
        case Statement::Kind::Put:
            return true;
        case Statement::Kind::Host:
            return hostCommandInfo(s.host).needsControl;
        default:
            return false;
    }
}

void ScriptRunner::execute(const Statement& s) {
    // The control is created on the first statement that needs it, before any argument is
    // evaluated. Errors from its start-up are therefore printed ahead of the statement's own
    // output.
    if (usesControl(s)) control();
    switch (s.kind) {
        case Statement::Kind::Call:
            callMember(findMember(s.name, false), s.name, s.args);
            break;
        case Statement::Kind::Print:
            // The call finishes before anything is written, so a failing member leaves no
            // half-printed line, only the error line.
            out_ << valueLine(callMember(findMember(s.name, true), s.name, s.args)) << '\n';
            break;
        case Statement::Kind::PrintValue:
            out_ << valueLine(evaluate(*s.value)) << '\n';
            break;
        case Statement::Kind::Put:
            putMember(s.name, evaluate(*s.value), s.byReference);
            break;
        case Statement::Kind::Dim:
            // A Dim without a value stores Empty, so running it again resets the variable. If the
            // value fails, nothing is stored, and a variable never set before reads as Empty.
            variables_[s.name] = s.value ? evaluate(*s.value) : Variant();
            break;
        case Statement::Kind::Assign:
            variables_[s.name] = evaluate(*s.value);
            break;
        case Statement::Kind::FormPut:
            form_->put(s.name, evaluate(*s.value));
            break;
        case Statement::Kind::Host:
            runHost(s);
            break;
    }
}

HostedControl& ScriptRunner::control() {
    if (control_) return *control_;
    // Stored before the lifecycle calls below, so that a call to control() made while they run
    // returns this control instead of creating another.
    control_ = HostedControl::create(controlName_, container_, metrics_);
    // A failing lifecycle call is reported; the container goes on with the next one.
    auto step = [&](auto&& f) {
        try {
            f();
        } catch (const HostError& e) {
            writeControlError(e);
        }
    };
    host::ContainedControl& c = control_->lifecycle();
    step([&] { c.Initialize(); });
    // A loaded bag selects ReadProperties, and its absence InitProperties; the control gets one or
    // the other between Initialize and Show. This choice is made once, which is why loadBag
    // refuses to run after the control exists.
    if (loadedBag_) {
        container_.setPropertyBag(*loadedBag_);
        step([&] { c.ReadProperties(container_.propertyBag()); });
    } else {
        step([&] { c.InitProperties(); });
    }
    step([&] { c.Show(); });
    return *control_;
}

void ScriptRunner::terminate() {
    // A control that was never created gets no Terminate. The flag is set before the call, so the
    // destructor does not repeat a Terminate that was already made or that failed.
    if (!control_ || terminated_) return;
    terminated_ = true;
    try {
        control_->lifecycle().Terminate();
    } catch (const HostError& e) {
        writeControlError(e);
    }
}

void ScriptRunner::writeControlError(const HostError& e) {
    out_ << errorLine(e.number(), e.description(),
                      e.source().empty() ? control_->name() : e.source())
         << '\n';
}

void ScriptRunner::enterWindow(const host::ObjectRef& form, host::ControlSite& site) {
    // Fetched first, so a control created here goes through its start-up before the container
    // changes over to the window's form and site. Those are set before the put of ParentForm, so
    // the control's code already finds them in place.
    HostedControl& c = control();
    container_.setHostForm(form);
    container_.setForward(&site);
    // The classic control has no ParentForm: it acts on its host form itself.
    if (c.table().find("ParentForm", host::MemberKind::PropertyPutRef)) {
        try {
            putMember("ParentForm", Variant(form), true);
        } catch (const HostError& e) {
            writeControlError(e);
        }
    }
}

void ScriptRunner::leaveWindow() {
    // The container holds only a pointer to the window's site, so it must be cleared before that
    // site goes away. The runner's own form then becomes the host form again.
    container_.setForward(nullptr);
    container_.setHostForm(form_);
}

void ScriptRunner::resizeControl() {
    const host::MemberInfo* resize = control().table().find("Resize", host::MemberKind::Method);
    // A control without a Resize method is left alone.
    if (!resize) return;
    try {
        host::Args none;
        host::invokeMember(*resize, control_->object(), none);
    } catch (const HostError& e) {
        writeControlError(e);
    }
}

Variant ScriptRunner::variable(const std::string& name) const {
    // Looked up with find, so reading a variable that has no stored value gives Empty without
    // adding an entry.
    auto it = variables_.find(name);
    return it == variables_.end() ? Variant() : it->second;
}

// ---- Values.

Variant ScriptRunner::evaluate(const Expr& e) {
    switch (e.kind) {
        case Expr::Kind::Literal:
            return e.value;
        case Expr::Kind::Variable:
            return variable(e.name);
        case Expr::Kind::Join: {
            std::string text;
            // Parts are converted and appended from left to right, and one that cannot become text
            // fails the whole join.
            for (const Expr& part : e.parts) text += evaluate(part).toString();
            return Variant(std::move(text));
        }
        case Expr::Kind::Negate:
            return negate(evaluate(e.parts[0]));
        case Expr::Kind::Group:
            // The value is the same as without parentheses. The difference shows in callMember,
            // which writes back only to arguments of kind Variable.
            return evaluate(e.parts[0]);
        case Expr::Kind::HostForm:
            return Variant(form_);
        case Expr::Kind::HostImageList:
            return Variant(imageList_);
        case Expr::Kind::FormProperty:
            return form_->get(e.name);
    }
    return Variant();
}

// ---- Control members.

// A read finds a property get, else a method; a statement finds a method, else a property get.
const host::MemberInfo* ScriptRunner::findMember(std::string_view name, bool forRead) const {
    const host::InterfaceInfo& table = control_->table();
    const host::MemberKind first =
        forRead ? host::MemberKind::PropertyGet : host::MemberKind::Method;
    const host::MemberKind second =
        forRead ? host::MemberKind::Method : host::MemberKind::PropertyGet;
    // Returns null when the control has neither kind under this name; callMember turns that into
    // the error.
    const host::MemberInfo* m = table.find(name, first);
    return m ? m : table.find(name, second);
}

// An argument left out takes its parameter's default; a required one left out is error 449.
// A variable given as a whole argument is passed by reference: what the member writes into a
// by-reference parameter goes back into the variable, even when the call then fails.
Variant ScriptRunner::callMember(const host::MemberInfo* member, const std::string& name,
                                 const ArgList& args) {
    if (!member) throw HostError(host::err::MemberNotSupported, notSupported(name), controlName_);
    const auto& params = member->params;
    host::Args values;
    // Only the positions written in the script are filled. For parameters a, optional b with
    // default 5, and c, the arguments 1, , 3 become 1, 5, 3. Arguments missing at the end are not
    // added here but left to invokeMember.
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i]) {
            values.push_back(evaluate(*args[i]));
        } else if (i < params.size() && params[i].optional) {
            values.push_back(params[i].defaultValue);
        } else if (i < params.size()) {
            throw HostError(449, "Argument not optional: " + params[i].name + " of " + member->name,
                            controlName_);
        } else {
            values.emplace_back();  // one too many: the call reports it
        }
    }
    auto writeBack = [&] {
        for (size_t i = 0; i < args.size() && i < params.size() && i < values.size(); ++i) {
            // Needs both a bare variable in the script and a by-reference parameter in the member.
            // With such a parameter, M x can change x, while M (x) and M x & "" cannot.
            if (args[i] && args[i]->kind == Expr::Kind::Variable && params[i].byRef) {
                variables_[args[i]->name] = values[i];
            }
        }
    };
    try {
        Variant result = host::invokeMember(*member, control_->object(), values);
        writeBack();
        return result;
    } catch (const HostError&) {
        writeBack();
        throw;
    }
}

// A put finds the property's put; an object value goes to a put by reference when the property
// has only that, and Set prefers the put by reference.
void ScriptRunner::putMember(const std::string& name, const Variant& value, bool byReference) {
    const host::InterfaceInfo& table = control_->table();
    const host::MemberInfo* put = table.find(name, host::MemberKind::PropertyPut);
    const host::MemberInfo* putRef = table.find(name, host::MemberKind::PropertyPutRef);
    // A property with just one of the two kinds of put takes it with or without Set. The choice
    // matters only when it has both.
    const host::MemberInfo* m = byReference ? (putRef ? putRef : put) : (put ? put : putRef);
    if (!m) throw HostError(host::err::MemberNotSupported, notSupported(name), controlName_);
    host::Args values{value};
    host::invokeMember(*m, control_->object(), values);
}

// ---- Host statements.

void ScriptRunner::runHost(const Statement& s) {
    const HostCommandInfo& info = hostCommandInfo(s.host);
    // Gives exactly one value per parameter in the command's table entry, with defaults filled in.
    // The fixed indexes below rely on this, so a parameter added or removed there must be matched
    // here.
    host::Args a = hostArguments(info, s.args);
    switch (s.host) {
        case HostCommand::Control:
            selectControl(a[0].toString(), s.line);
            break;
        case HostCommand::Load:
            loadBag(a[0].toString());
            break;
        case HostCommand::Save: {
            // The bag starts empty, so the file gets just what WriteProperties puts in. If that
            // call fails, no file is written.
            host::PropertyBag bag;
            control_->lifecycle().WriteProperties(bag);
            bag.saveToFile(a[0].toString());
            break;
        }
        case HostCommand::FormSize:
            // Only the size changes; the form's position is passed back as it is. Both numbers are
            // converted before the move, so a bad one leaves the form untouched.
            form_->move(form_->left(), form_->top(), a[0].toFiniteSingle(), a[1].toFiniteSingle());
            break;
        case HostCommand::ImageListAdd:
            addImage(a);
            break;
        case HostCommand::MouseMove:
            control_->surface().mouseMove(a[0].toSingle(), a[1].toSingle(), a[2].toInteger());
            break;
        case HostCommand::MouseDown:
            press(a[0].toSingle(), a[1].toSingle(), a[2].toInteger());
            break;
        case HostCommand::MouseUp:
            control_->surface().mouseUp(a[0].toSingle(), a[1].toSingle(), a[2].toInteger());
            break;
        case HostCommand::Click: {
            // All arguments are converted before the press, so a bad one fails the statement
            // without leaving a button held down.
            const float x = a[0].toSingle(), y = a[1].toSingle();
            const int16_t button = a[2].toInteger();
            press(x, y, button);
            control_->surface().mouseUp(x, y, button);
            break;
        }
        case HostCommand::DblClick: {
            const float x = a[0].toSingle(), y = a[1].toSingle();
            host::Surface& surface = control_->surface();
            press(x, y, 1);
            surface.mouseUp(x, y, 1);
            // The second press bypasses press() and does not advance the clock. If the first press
            // is at 120000, this one is at 120100 and the next statement's press at 180000, too
            // late to join this double click.
            surface.mouseDown(x, y, 1, 0, clockMs_ + DoubleClickGapMs);
            surface.mouseUp(x, y, 1);
            break;
        }
        case HostCommand::MenuChoose:
            presenter_.choose(a[0].toString());
            break;
        case HostCommand::MenuDismiss:
            presenter_.dismiss();
            break;
        case HostCommand::Type:
            control_->surface().userType(fieldElement(a[0].toString(), a[1].toInteger()),
                                         a[2].toString());
            break;
        case HostCommand::Pick:
            control_->surface().userPick(fieldElement(a[0].toString(), a[1].toInteger()),
                                         a[2].toInteger());
            break;
        case HostCommand::CloseUp: {
            host::Element& picker = fieldElement(a[0].toString(), a[1].toInteger());
            const std::string text = a[2].toString();
            host::DateValue date;
            // The text is parsed before the surface is told anything, so a bad date leaves the
            // picker as it was.
            if (!host::parseDate(text, date)) {
                throw HostError(host::err::TypeMismatch,
                                "Type mismatch: '" + text + "' is no date");
            }
            control_->surface().userCloseUp(picker, date);
            break;
        }
        case HostCommand::Key:
            pressKey(a[0].toString());
            break;
        case HostCommand::Dump:
            // An Empty argument sends the dump to the run's own output, in sequence with the
            // printed lines; otherwise the argument names a file.
            if (a[0].isEmpty()) {
                host::writeSceneDump(control_->surface(), out_);
            } else {
                host::writeSceneDumpFile(control_->surface(), a[0].toString());
            }
            break;
        case HostCommand::Render:
            renderPng(control_->surface(), a[0].toString());
            break;
    }
}

namespace {

// Writes a "focus" line for each field element the control puts the keyboard into.
class FieldFocusEcho : public host::SurfaceObserver {
public:
    explicit FieldFocusEcho(std::ostream& out) : out_(out) {}
    bool followsEveryChange() const override { return false; }
    void fieldFocusRequested(const host::Element& e) override {
        out_ << "focus " << formatValue(host::Variant(e.name())) << ' ' << e.index() << '\n';
    }

private:
    std::ostream& out_;
};

}  // namespace

// A key goes down and up again, as a user presses it. The echo is registered for the key
// only: an observer that stays would be one more thing for every change to tell.
void ScriptRunner::pressKey(const std::string& name) {
    const std::optional<host::KeyEvent> key = host::parseKeyName(name);
    if (!key) {
        throw HostError(host::err::InvalidProcedureCall,
                        "Invalid procedure call or argument: no key named '" + name + "'");
    }
    host::Surface& surface = control_->surface();
    FieldFocusEcho echo(out_);
    surface.addObserver(&echo);
    // Removes the echo however the function is left, also when a key handler throws. The echo
    // lives on this stack frame, so the surface must not keep its address. Being declared after
    // the echo, this guard is destroyed before it.
    struct Unregister {
        host::Surface& surface;
        FieldFocusEcho* echo;
        ~Unregister() { surface.removeObserver(echo); }
    } unregister{surface, &echo};
    surface.keyDown(*key);
    surface.keyUp(*key);
}

host::Args ScriptRunner::hostArguments(const HostCommandInfo& info, const ArgList& args) {
    // The parser has already dropped arguments left out at the end, so a trailing comma does not
    // count against the limit.
    if (args.size() > info.params.size()) {
        throw HostError(450, "Wrong number of arguments: " + info.name + " takes " +
                                 std::to_string(info.params.size()));
    }
    host::Args values;
    // Runs over the parameters, not the arguments, so that every parameter gets a value or raises
    // error 449.
    for (size_t i = 0; i < info.params.size(); ++i) {
        const HostParam& p = info.params[i];
        if (i < args.size() && args[i]) {
            values.push_back(evaluate(*args[i]));
        } else if (p.optional) {
            values.push_back(p.defaultValue);
        } else {
            throw HostError(449, "Argument not optional: " + p.name + " of " + info.name);
        }
    }
    return values;
}

void ScriptRunner::selectControl(const std::string& name, int line) {
    // Both failures here are ScriptErrors, which stop the script, because the statements after
    // this one would otherwise run against a control the script did not ask for.
    if (!HostedControl::available(name)) {
        throw ScriptError(line, "control " + name + " is not available in this build");
    }
    if (control_) {
        throw ScriptError(line, "Host.Control must come before the first use of the control");
    }
    controlName_ = name;
}

// A bag that cannot be read is reported and the control gets the defaults.
void ScriptRunner::loadBag(const std::string& path) {
    if (control_) {
        throw HostError(host::err::InvalidProcedureCall,
                        "Host.Load must come before the first use of the control");
    }
    // The file is read at once, but its contents are used only when the control is created. A
    // later Host.Load before then replaces the bag, and one that fails keeps the bag loaded before
    // it.
    loadedBag_ = host::PropertyBag::loadFromFile(path);
}

// key, width, height: a generated picture; key, file: a picture file.
void ScriptRunner::addImage(const host::Args& a) {
    const std::string key = a[0].toString();
    // The type of the second argument chooses the form, not its contents: "16" in quotes is a file
    // path, while 16 is a width.
    if (a[1].isString()) {
        if (!a[2].isEmpty()) {
            throw HostError(450, "Wrong number of arguments: Host.ImageList.Add key, file");
        }
        imageList_->add(key, host::loadPictureFile(a[1].toString()));
        return;
    }
    // The height is required only in this form, so it is checked here by hand.
    if (a[2].isEmpty()) throw HostError(449, "Argument not optional: height of Host.ImageList.Add");
    imageList_->add(key, a[1].toInteger(), a[2].toInteger());
}

void ScriptRunner::press(float x, float y, int16_t button) {
    // The clock is the script's own and does not follow real time. It moves on before each press,
    // so two Host.Click statements are 60000 ms apart however fast the script runs.
    clockMs_ += PressSpacingMs;
    control_->surface().mouseDown(x, y, button, 0, clockMs_);
}

host::Element& ScriptRunner::fieldElement(const std::string& name, int index) {
    host::Surface& surface = control_->surface();
    // An array is tried first, and the index counts only there; for a single element it is
    // ignored.
    if (surface.hasArray(name)) return surface.array(name)[index];
    if (surface.hasSingle(name)) return surface.single(name);
    throw HostError(730, "Control '" + name + "' not found");
}

}  // namespace corvane::cli
