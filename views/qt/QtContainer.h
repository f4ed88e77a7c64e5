// The container of a control in the desktop window: writes the control's events and
// property-changed notices to the window's event log, hands events on to the host's handler,
// offers the window's form and lets the Qt event loop run once when the control yields.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "host/ControlSite.h"
#include "views/qt/QtForm.h"

namespace corvane::views {

class QtContainer : public host::ControlSite {
public:
    using EventHandler = std::function<void(std::string_view name, const host::Args& args)>;
    using LogSink = std::function<void(const std::string& line)>;

    // The form may be null: the control then has no host form.
    explicit QtContainer(std::shared_ptr<QtForm> form);

    // Logs `notice "Key"`.
    void propertyChanged(std::string_view key) override;
    // Logs `event Name arg ...`, then runs the handler; returns when the handler returns.
    void raiseEvent(std::string_view name, const host::Args& args) override;
    host::ObjectRef hostForm() override { return form_; }
    // Runs the pending Qt events once.
    void yieldEvents() override;

    void setEventHandler(EventHandler handler) { eventHandler_ = std::move(handler); }
    void setLogSink(LogSink sink) { logSink_ = std::move(sink); }
    const std::shared_ptr<QtForm>& form() const { return form_; }

    // What a host's handlers do for the main control's window buttons, which only raise
    // events: MinForm minimises the form, MaxForm maximises it, or restores it when it is
    // maximised already. Returns whether the event was one of the two.
    static bool applyWindowRequest(host::Object& form, std::string_view event);

    // The log lines: `event Name "text" 3 True` (strings quoted with "" for a quote, line
    // breaks as " & vbCrLf & ") and `notice "Key"`.
    static std::string eventLine(std::string_view name, const host::Args& args);
    static std::string noticeLine(std::string_view key);

private:
    void log(const std::string& line);

    std::shared_ptr<QtForm> form_;
    EventHandler eventHandler_;
    LogSink logSink_;
};

}  // namespace corvane::views
