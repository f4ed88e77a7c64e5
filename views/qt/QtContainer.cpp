// Event and notice lines, the window requests of the main control, and the yield.
#include "views/qt/QtContainer.h"

#include <QCoreApplication>

#include "host/ValueLiteral.h"

namespace corvane::views {

QtContainer::QtContainer(std::shared_ptr<QtForm> form) : form_(std::move(form)) {}

void QtContainer::log(const std::string& line) {
    if (LogSink sink = logSink_) sink(line);
}

void QtContainer::propertyChanged(std::string_view key) {
    log(noticeLine(key));
}

void QtContainer::raiseEvent(std::string_view name, const host::Args& args) {
    log(eventLine(name, args));
    // A copy keeps the handler alive should it replace itself while it runs.
    if (EventHandler handler = eventHandler_) handler(name, args);
}

void QtContainer::yieldEvents() {
    QCoreApplication::processEvents();
}

bool QtContainer::applyWindowRequest(host::Object& form, std::string_view event) {
    if (host::sameName(event, "MinForm")) {
        form.put("WindowState", host::Variant(QtForm::Minimized));
        return true;
    }
    if (host::sameName(event, "MaxForm")) {
        const bool maximized = form.get("WindowState").toInteger() == QtForm::Maximized;
        form.put("WindowState", host::Variant(maximized ? QtForm::Normal : QtForm::Maximized));
        return true;
    }
    return false;
}

// The event log's lines are the script runner's, so one event stays on one line.
std::string QtContainer::eventLine(std::string_view name, const host::Args& args) {
    return host::eventLine(name, args);
}

std::string QtContainer::noticeLine(std::string_view key) {
    return host::noticeLine(key);
}

}  // namespace corvane::views
