// The classic ribbon widget: its events as signals and its members as value-taking methods,
// called through the control's dispatch table.
//
// Sections: lifecycle and window; properties; methods.
#include "corvane/qt/ClassicRibbon.h"

#include <QEvent>
#include <QStringList>

#include <optional>

#include "views/qt/widgets/WidgetHost.h"

namespace corvane::qt {

using host::Variant;
using views::WidgetHost;
using Kind = host::MemberKind;

// Turns typed Qt calls into named lookups on the hosted control: arguments are packed into
// Variants, the host finds the member by name and kind, and a control failure in a method call
// comes out as a qt::Error. The adding methods keep their argument list in a local so that they
// can read back the texts the control may have changed. In the other direction, two sinks set in
// the constructor turn the control's notices and events into signals. The host is made in the
// constructor and ended first in the destructor, and the forwarding methods rely on it being there
// in between.
struct ClassicRibbon::Private {
    std::unique_ptr<WidgetHost> host;

    // The list goes by reference down to the control, so whatever it writes into an argument is
    // there for the caller after the call.
    Variant call(std::string_view name, host::Args& args) {
        return host->invoke(name, Kind::Method, args);
    }
    // For calls whose arguments are not read afterwards. Inside, args is a named lvalue, so the
    // overload above is chosen and this one does not call itself.
    Variant call(std::string_view name, host::Args&& args) { return call(name, args); }
};

namespace {

// Text crosses to the host as UTF-8, which is what toStdString yields.
Variant str(const QString& s) {
    return Variant(s.toStdString());
}
Variant flag(bool b) {
    return Variant::boolean(b);
}
// A Long: the members that take 16-bit numbers convert it, failing with an overflow beyond.
Variant num(int n) {
    return Variant(int32_t(n));
}
QString text(const Variant& v) {
    return WidgetHost::text(v);
}
// The positions count from zero in the caller's own argument list and must follow any change in
// its order. Without a tool tip position, that field is an empty string.
ClassicWritten written(const Variant& result, const host::Args& a, size_t caption,
                       std::optional<size_t> toolTip = {}) {
    return {result.toBool(), text(a[caption]), toolTip ? text(a[*toolTip]) : QString()};
}

}  // namespace

// ---- Lifecycle and window --------------------------------------------------------------------

ClassicRibbon::ClassicRibbon(QWidget* parent) : QWidget(parent), d_(std::make_unique<Private>()) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Making the host already runs the control's Initialize and InitProperties. The sinks are set
    // only afterwards, so what the control raises during those steps reaches no signal.
    d_->host = std::make_unique<WidgetHost>(*this, WidgetHost::Kind::Classic);
    d_->host->setNoticeSink(
        [this](std::string_view key) { emit propertyChanged(QString::fromUtf8(key)); });
    d_->host->setEventSink([this](std::string_view name, const host::Args& args) {
        QStringList a;
        for (const Variant& v : args) a << text(v);
        // An event with fewer arguments than its signal gives empty strings: with one argument,
        // arg(0) is its text and arg(1) is QString().
        const auto arg = [&](int i) { return i < a.size() ? a[i] : QString(); };
        if (host::sameName(name, "MainMenuClick")) emit mainMenuClicked();
        if (host::sameName(name, "MenuClick")) emit menuClicked(arg(0), arg(1));
        if (host::sameName(name, "TabClick")) emit tabClicked(arg(0), arg(1));
        if (host::sameName(name, "CatClick")) emit catClicked(arg(0), arg(1));
        if (host::sameName(name, "ButtonClick")) emit buttonClicked(arg(0), arg(1));
        if (host::sameName(name, "CustomClick")) emit customClicked();
        // Comes after the specific signal and is sent for events that have none as well, with the
        // full argument list.
        emit eventRaised(QString::fromUtf8(name), a);
    });
}

// The surface is a child widget, deleted only in QWidget's destructor, so the host can still
// detach it and remove the event filter here.
ClassicRibbon::~ClassicRibbon() {
    d_->host.reset();
}

// A null window means the one this widget is in.
void ClassicRibbon::attachToWindow(QWidget* window) {
    d_->host->attachFrameless(window);
}

void ClassicRibbon::save(QIODevice& device) const {
    d_->host->save(device);
}

void ClassicRibbon::load(QIODevice& device) {
    d_->host->load(device);
}

ImageList ClassicRibbon::imageList() const {
    return d_->host->imageList();
}

// Copies of an ImageList share their data, so a picture added to the caller's list later also
// lands in the one handed to the control.
void ClassicRibbon::setImageList(const ImageList& list) {
    d_->host->setImageList(list);
}

QSize ClassicRibbon::sizeHint() const {
    return d_->host->surfaceWidget().sizeHint();
}

void ClassicRibbon::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    d_->host->showing();
}

bool ClassicRibbon::eventFilter(QObject* watched, QEvent* event) {
    // The host makes this widget the event filter of the bound window. Events are only observed
    // here, and the base class decides whether they go on.
    if (d_ && d_->host) d_->host->windowEvent(watched, event);
    return QWidget::eventFilter(watched, event);
}

// ---- Properties ------------------------------------------------------------------------------

QString ClassicRibbon::caption() const {
    return text(d_->host->get("Caption"));
}
void ClassicRibbon::setCaption(const QString& caption) {
    d_->host->put("Caption", str(caption));
}
bool ClassicRibbon::showCustomMenu() const {
    return d_->host->get("ShowCustomMenu").toBool();
}
void ClassicRibbon::setShowCustomMenu(bool show) {
    d_->host->put("ShowCustomMenu", flag(show));
}
QVariant ClassicRibbon::theme() const {
    const Variant theme = d_->host->get("Theme");
    // No theme gives an invalid QVariant, which a caller can tell from theme 0.
    if (theme.isEmpty()) return {};
    if (theme.isString()) return text(theme);
    return QVariant(int(theme.toLong()));
}
void ClassicRibbon::setTheme(int theme) {
    d_->host->put("Theme", num(theme));
}
void ClassicRibbon::setIcon(int position) {
    d_->host->put("Icon", num(position));
}

// ---- Methods ---------------------------------------------------------------------------------

void ClassicRibbon::refresh() {
    d_->call("Refresh", {});
}
ClassicWritten ClassicRibbon::addTab(const QString& id, const QString& caption) {
    host::Args a{str(id), str(caption)};
    // written takes the list by reference and reads it in its body, when the call has finished, so
    // the order in which its arguments are evaluated does not matter.
    return written(d_->call("AddTab", a), a, 1);
}
ClassicWritten ClassicRibbon::addCat(const QString& id, const QString& tab, const QString& caption,
                                     bool dialogButton) {
    host::Args a{str(id), str(tab), str(caption), flag(dialogButton)};
    return written(d_->call("AddCat", a), a, 2);
}
ClassicWritten ClassicRibbon::addTopButton(const QString& id, const QString& caption, int picture) {
    host::Args a{str(id), str(caption), num(picture)};
    return written(d_->call("AddTopButton", a), a, 1);
}
ClassicWritten ClassicRibbon::addButton(const QString& id, const QString& category,
                                        const QString& caption, int picture, bool more,
                                        const QString& toolTip) {
    host::Args a{str(id), str(category), str(caption), num(picture), flag(more), str(toolTip)};
    // In this list the caption is at 2, after id and category, and the tool tip at 5, after the
    // picture and the flag.
    return written(d_->call("AddButton", a), a, 2, 5);
}
void ClassicRibbon::loadTheme(int theme) {
    d_->call("LoadTheme", {num(theme)});
}
QImage ClassicRibbon::loadResPicture(int id, const QString& format) {
    host::Args a{num(id), str(format)};
    // The kind is part of the lookup, so this member is asked for as a property read and not
    // through call. A result that holds no picture gives a null image.
    return WidgetHost::image(d_->host->invoke("LoadResPicture", Kind::PropertyGet, a));
}
QImage ClassicRibbon::loadResPicture(const QString& id, const QString& format) {
    host::Args a{str(id), str(format)};
    return WidgetHost::image(d_->host->invoke("LoadResPicture", Kind::PropertyGet, a));
}
void ClassicRibbon::resizeControl() {
    d_->call("Resize", {});
}

}  // namespace corvane::qt
