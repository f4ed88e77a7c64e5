// Event and notice lines, the window requests of the main control, and the yield.
#include "views/qt/QtContainer.h"

#include <QCoreApplication>

#include "host/Dates.h"

namespace corvane::views {

namespace {

std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            out += "\"\"";
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            out += "\" & vbCrLf & \"";
            ++i;
        } else {
            out += c;
        }
    }
    return out + '"';
}

std::string literal(const host::Variant& v) {
    switch (v.type()) {
        case host::VarType::Empty:
            return "Empty";
        case host::VarType::String:
            return quoted(v.toString());
        case host::VarType::Date:
            return std::string("#").append(host::isoDate(v.toDate())).append("#");
        case host::VarType::Object: {
            const host::ObjectRef object = v.toObject();
            return object ? std::string("[").append(object->typeName()).append("]") : "Nothing";
        }
        default:
            return v.toString();
    }
}

}  // namespace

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

std::string QtContainer::eventLine(std::string_view name, const host::Args& args) {
    std::string out = "event " + std::string(name);
    for (const host::Variant& a : args) out.append(" ").append(literal(a));
    return out;
}

std::string QtContainer::noticeLine(std::string_view key) {
    return "notice " + quoted(key);
}

}  // namespace corvane::views
