// One of the two controls in an in-memory host, for applications and tools that drive a control
// without a toolkit: members called by name with by-reference write-back, events, mouse input,
// the scene as JSON Lines and the saved property bag. The Qt widgets (corvane/qt/) put the same
// controls on screen.
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "corvane/Export.h"
#include "corvane/Value.h"

namespace corvane {

// A failure a member reports: the run-time error number (6 overflow, 9 subscript out of range,
// 13 type mismatch, 380 invalid property value, 438 no such member, ...), its text and source.
class CORVANE_EXPORT Error : public std::runtime_error {
public:
    Error(int number, std::string description, std::string source = {});
    int number() const noexcept { return number_; }
    const std::string& description() const noexcept { return description_; }
    const std::string& source() const noexcept { return source_; }

private:
    int number_;
    std::string description_;
    std::string source_;
};

// An event the control raised, its arguments as text.
struct Event {
    std::string name;
    std::vector<std::string> args;
};

class CORVANE_EXPORT Control {
public:
    // The class names of the two controls.
    static constexpr std::string_view Ribbon = "DEREdededUriderav";
    static constexpr std::string_view Classic = "VERIrazarUravuduz";

    struct Options {
        std::string className = std::string(Ribbon);  // either name, ignoring case
        double formWidth = 12000;                     // the host form, in twips
        double formHeight = 9000;
        // A property bag saved by save(); empty gives a new control its defaults.
        std::string propertyFile = {};
    };

    // Makes the control, runs its lifecycle up to shown and hands it the host form and the
    // image list. Throws Error for an unknown class name or a property file that cannot be read.
    explicit Control(const Options& options);
    Control();
    // Ends the control's lifecycle.
    ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    const std::string& className() const;

    // Calls a method (or reads a property) by name. Arguments the member takes by reference are
    // written back into args, as the controls give back normalised captions; a std::monostate
    // argument is one left out. Throws Error when the member fails.
    Value call(std::string_view member, std::vector<Value>& args);
    Value call(std::string_view member, std::initializer_list<Value> args = {});
    // Reads and writes a property. put of an object handle sets it by reference.
    Value get(std::string_view property);
    void put(std::string_view property, const Value& value);

    // The members and events of the control's interface, in table order.
    std::vector<std::string> memberNames() const;
    std::vector<std::string> eventNames() const;

    // Runs for every event, when the control raises it; the handler may call back into the
    // control. Notices name each persisted property that changed.
    void setEventHandler(std::function<void(const Event&)> handler);
    void setNoticeHandler(std::function<void(std::string_view key)> handler);

    // The host form, in twips; resizing it tells the control (its Resize member, when it has one).
    void resizeForm(double width, double height);
    // The form as an object, for members that take one.
    Handle form() const;

    // Pictures: the image list the control was given holds them by key (and by position from 1).
    int addImage(const std::string& key, const std::string& file);
    int addImage(const std::string& key, int width, int height);  // a generated picture
    Handle loadPicture(const std::string& file);

    // Mouse input on the control's surface, in twips; button 1 is the left, 2 the right.
    void mouseMove(double x, double y, int button = 0);
    void mouseDown(double x, double y, int button = 1);
    void mouseUp(double x, double y, int button = 1);
    void click(double x, double y, int button = 1);

    // The scene: one JSON line for the surface, then one per element, frontmost first.
    std::string sceneDump() const;
    // Writes the property bag, replacing the file in one step.
    void save(const std::string& file) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace corvane
