// What the two ribbon widgets share of hosting a control: the control made with metrics, site,
// menu presenter and image list that the widget owns, the form of the window the widget sits in,
// the lifecycle run with the widget's, members called through the dispatch table with their
// failures turned into the widgets' Error, and the property bag read from and written to a device.
#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "corvane/qt/Error.h"
#include "corvane/qt/ImageList.h"
#include "host/ContainedControl.h"
#include "host/ControlSite.h"
#include "host/Dispatch.h"
#include "host/HostError.h"
#include "host/InMemoryImageList.h"
#include "host/Surface.h"
#include "views/qt/QtForm.h"
#include "views/qt/QtMenuPresenter.h"
#include "views/qt/QtTextMetrics.h"
#include "views/qt/SurfaceWidget.h"

class QIODevice;

namespace corvane::qt {

struct ImageList::Data {
    std::shared_ptr<host::InMemoryImageList> list = std::make_shared<host::InMemoryImageList>();
};

}  // namespace corvane::qt

namespace corvane::views {

// The form is made for the widget's top-level window when the widget first shows (or when the
// host names a window), registered with the shared window services, with the widget's own menu
// presenter for the menus that window owns. The main control gets the form as its ParentForm.
// Until then the control has no host form.
//
// Order of going: the surface widget lets go of the surface, the control is terminated (its
// events no longer reach the widget) and destroyed, and only then the form, presenter and
// metrics, which it uses until its end. A window destroyed first leaves a form that acts on
// nothing.
class WidgetHost : public host::ControlSite {
public:
    enum class Kind { Main, Classic };
    using EventSink = std::function<void(std::string_view name, const host::Args& args)>;
    using NoticeSink = std::function<void(std::string_view key)>;

    // Makes the control, initialised and given its defaults, and the surface widget as a child
    // of widget filling it.
    WidgetHost(QWidget& widget, Kind kind);
    WidgetHost(const WidgetHost&) = delete;
    WidgetHost& operator=(const WidgetHost&) = delete;
    ~WidgetHost() override;

    host::Object& object() { return *object_; }
    host::Surface& surface() { return *surface_; }
    const host::Surface& surface() const { return *surface_; }
    const host::InterfaceInfo& table() const { return *table_; }
    SurfaceWidget& surfaceWidget() { return *surfaceWidget_; }
    const std::shared_ptr<QtForm>& form() const { return form_; }
    QWidget* window() const { return window_; }

    void setEventSink(EventSink sink) { eventSink_ = std::move(sink); }
    void setNoticeSink(NoticeSink sink) { noticeSink_ = std::move(sink); }

    // Calls a member of the table; a by-reference argument receives what the control wrote
    // back. A HostError becomes qt::Error.
    host::Variant invoke(std::string_view name, host::MemberKind kind, host::Args& args);
    host::Variant invoke(std::string_view name, host::MemberKind kind, host::Args&& args) {
        return invoke(name, kind, args);
    }
    host::Variant get(std::string_view name) {
        return invoke(name, host::MemberKind::PropertyGet, {});
    }
    void put(std::string_view name, host::Variant value) {
        invoke(name, host::MemberKind::PropertyPut, {std::move(value)});
    }

    // The widget is showing: the first time, the form is bound to its window and the control
    // shown and placed for the window's width.
    void showing();
    // Binds the form to a window, taking over its moves and sizes; the main control is given it
    // as its ParentForm.
    void bindWindow(QWidget& window);
    // Makes the window (the bound one unless given) frameless, binding it first.
    QWidget* attachFrameless(QWidget* window);
    // What the widget's event filter passes on from the bound window; true when the window's
    // width changed, after the control's Resize has run for it.
    void windowEvent(QObject* watched, QEvent* event);

    void save(QIODevice& device) const;
    void load(QIODevice& device);

    qt::ImageList imageList() const { return imageList_; }
    void setImageList(const qt::ImageList& list);

    // ControlSite.
    void propertyChanged(std::string_view key) override;
    void raiseEvent(std::string_view name, const host::Args& args) override;
    host::ObjectRef hostForm() override { return form_; }
    void yieldEvents() override;

    // A failure of the control as the widgets report it.
    [[noreturn]] static void fail(const host::HostError& e);
    // The picture argument of a main control member.
    static host::Variant pictureArgument(const qt::ImageChoice& choice);
    static std::string text(const QString& s) { return s.toStdString(); }
    static QString text(const std::string& s) { return QString::fromStdString(s); }
    static QString text(const host::Variant& v) { return QString::fromStdString(v.toString()); }
    // A picture the control returned as an image of its own, null for none.
    static QImage image(const host::Variant& picture);

private:
    // Runs a lifecycle step or the control's Resize, keeping a failure to itself: nobody called
    // the widget to hear of it.
    void quietly(const std::function<void()>& step);
    void resizeControl();

    QWidget& widget_;
    Kind kind_;
    std::unique_ptr<QtTextMetrics> metrics_;
    std::shared_ptr<QtMenuPresenter> presenter_;
    std::shared_ptr<QtForm> form_;
    QPointer<QWidget> window_;
    qt::ImageList imageList_;
    std::shared_ptr<host::Object> object_;
    host::ContainedControl* lifecycle_ = nullptr;
    host::Surface* surface_ = nullptr;
    const host::InterfaceInfo* table_ = nullptr;
    SurfaceWidget* surfaceWidget_;
    EventSink eventSink_;
    NoticeSink noticeSink_;
    float formWidth_ = -1;
    bool shown_ = false;
    bool ending_ = false;
};

}  // namespace corvane::views
