// Runs parsed scripts against a control in an in-memory host: the host form, the image list,
// scripted menu answers and mouse input in twips. Every event, notice, menu, printed value and
// failed call becomes one output line, in the order it happened.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "host/Dispatch.h"
#include "host/HostError.h"
#include "host/InMemoryForm.h"
#include "host/InMemoryImageList.h"
#include "host/PropertyBag.h"
#include "host/TextMetrics.h"
#include "tools/corvane/EchoingContainer.h"
#include "tools/corvane/EchoingMenuPresenter.h"
#include "tools/corvane/HostedControl.h"
#include "tools/corvane/Script.h"

namespace corvane::cli {

class ScriptRunner {
public:
    // The form starts at Left 0, Top 0, 12000 x 9000 twips. Menus shown while the runner lives
    // are answered by it.
    ScriptRunner(std::ostream& out, const host::TextMetrics& metrics);
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;
    // Terminates the control if that was not done yet.
    ~ScriptRunner();

    // Runs the statements in order. A statement that fails writes its error line and the run
    // goes on; a statement the run cannot go past (a control this build does not have, chosen
    // too late) throws ScriptError.
    void run(const Script& script);
    void runStatement(const Statement& statement);

    // The control, made, initialised, given its properties (the defaults, or the bag of
    // Host.Load) and shown on first use.
    HostedControl& control();
    bool hasControl() const { return control_ != nullptr; }
    // Tells the control it is about to be destroyed, as a container does at the end.
    void terminate();

    // Whether the statement needs the control, so that it is made and shown before it runs.
    static bool usesControl(const Statement& statement);

    host::InMemoryForm& form() { return *form_; }
    EchoingContainer& container() { return container_; }

    // Puts the control in a window's form while it runs there: the container offers that form
    // as the host form, the control's ParentForm (for a control that has one) is set to it, and
    // events, notices and yields go on to the window's site as well as to the output.
    // leaveWindow offers the in-memory form again and stops the forwarding.
    void enterWindow(const host::ObjectRef& form, host::ControlSite& site);
    void leaveWindow();
    // Runs the control's Resize, as a host does when the form changed size; a failure becomes
    // an error line.
    void resizeControl();
    // The value of a declared variable, Empty for an unknown name.
    host::Variant variable(const std::string& name) const;

private:
    void execute(const Statement& s);
    host::Variant evaluate(const Expr& e);

    // Control members through the dispatch table.
    const host::MemberInfo* findMember(std::string_view name, bool forRead) const;
    host::Variant callMember(const host::MemberInfo* member, const std::string& name,
                             const ArgList& args);
    void putMember(const std::string& name, const host::Variant& value, bool byReference);

    // Host statements.
    void runHost(const Statement& s);
    host::Args hostArguments(const HostCommandInfo& info, const ArgList& args);
    void selectControl(const std::string& name, int line);
    void loadBag(const std::string& path);
    void addImage(const host::Args& a);
    void press(float x, float y, int16_t button);
    void pressKey(const std::string& name);
    host::Element& fieldElement(const std::string& name, int index);

    // The source an error line names when the error carries none.
    std::string sourceFor(const Statement& s) const;
    // Writes the error line of a lifecycle or host call to the control.
    void writeControlError(const host::HostError& e);

    std::ostream& out_;
    const host::TextMetrics& metrics_;
    std::shared_ptr<host::InMemoryForm> form_;
    EchoingContainer container_;
    EchoingMenuPresenter presenter_;
    host::MenuPresenter* previousPresenter_;
    std::shared_ptr<host::InMemoryImageList> imageList_;
    std::string controlName_;
    std::optional<host::PropertyBag> loadedBag_;
    std::unique_ptr<HostedControl> control_;
    bool terminated_ = false;
    std::map<std::string, host::Variant> variables_;
    // The time of the last press, in milliseconds: presses the script does not mean as a double
    // click are far apart, so the surface never takes two of them for one.
    int64_t clockMs_ = 0;
};

}  // namespace corvane::cli
