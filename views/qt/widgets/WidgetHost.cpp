// Hosting a control in a widget: making it, its window's form, its lifecycle, member calls and the
// property bag on a device.
#include "views/qt/widgets/WidgetHost.h"

#include <QCoreApplication>
#include <QEvent>
#include <QIODevice>
#include <QVBoxLayout>

#include "chrome/Accessibility.h"
#include "classic/ClassicInterface.h"
#include "classic/VERIrazarUravuduz.h"
#include "core/ControlInterface.h"
#include "core/DEREdededUriderav.h"
#include "host/PropertyBag.h"
#include "host/WindowServices.h"
#include "views/qt/AccessibleRibbon.h"
#include "views/qt/SurfacePainter.h"

namespace corvane::views {

namespace {

// Where a document read from a device is said to come from in a parse error.
constexpr std::string_view DeviceOrigin = "the property bag";
constexpr int FileAccessError = 75;

}  // namespace

WidgetHost::WidgetHost(QWidget& widget, Kind kind)
    : widget_(widget),
      kind_(kind),
      metrics_(std::make_unique<QtTextMetrics>()),
      presenter_(std::make_shared<QtMenuPresenter>(&widget)),
      surfaceWidget_(new SurfaceWidget(&widget)) {
    if (kind == Kind::Classic) {
        auto control = std::make_shared<classic::VERIrazarUravuduz>(this, *metrics_);
        lifecycle_ = control.get();
        surface_ = &control->surface();
        table_ = &classic::classicInterface();
        setAccessibleModel(*surfaceWidget_,
                           [c = control.get()] { return chrome::accessibleTree(*c); });
        object_ = std::move(control);
    } else {
        auto control = std::make_shared<core::DEREdededUriderav>(this, *metrics_);
        lifecycle_ = control.get();
        surface_ = &control->surface();
        table_ = &core::controlInterface();
        setAccessibleModel(*surfaceWidget_,
                           [c = control.get()] { return chrome::accessibleTree(*c); });
        object_ = std::move(control);
    }
    auto* layout = new QVBoxLayout(&widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(surfaceWidget_);
    surfaceWidget_->setSurface(surface_);

    quietly([&] { lifecycle_->Initialize(); });
    quietly([&] { lifecycle_->InitProperties(); });
    setImageList(imageList_);
}

WidgetHost::~WidgetHost() {
    ending_ = true;
    if (window_) window_->removeEventFilter(&widget_);
    eventSink_ = nullptr;
    noticeSink_ = nullptr;
    surfaceWidget_->setSurface(nullptr);
    quietly([&] { lifecycle_->Terminate(); });
    // The control holds the form and the image list; it goes first, they after it.
    lifecycle_ = nullptr;
    surface_ = nullptr;
    object_.reset();
    if (form_) host::WindowServices::shared().setWindowMenuPresenter(form_->hwnd(), nullptr);
}

void WidgetHost::quietly(const std::function<void()>& step) {
    try {
        step();
    } catch (const host::HostError&) {
        // The classic control reports what failed to its caller, and here there is none.
    }
}

// ---- Members.

host::Variant WidgetHost::invoke(std::string_view name, host::MemberKind kind, host::Args& args) {
    const host::MemberInfo* member = table_->find(name, kind);
    if (!member) fail(host::HostError(host::err::MemberNotSupported));
    try {
        return host::invokeMember(*member, *object_, args);
    } catch (const host::HostError& e) {
        fail(e);
    }
}

void WidgetHost::fail(const host::HostError& e) {
    throw qt::Error(e.number(), text(e.description()), text(e.source()));
}

host::Variant WidgetHost::pictureArgument(const qt::ImageChoice& choice) {
    switch (choice.kind()) {
        case qt::ImageChoice::Kind::Position:
            // Only an Integer selects by position; a position beyond 16 bits is an overflow.
            if (choice.position() < INT16_MIN || choice.position() > INT16_MAX) {
                fail(host::HostError(host::err::Overflow));
            }
            return host::Variant(int16_t(choice.position()));
        case qt::ImageChoice::Kind::Key:
            return host::Variant(text(choice.key()));
        case qt::ImageChoice::Kind::None:
            break;
    }
    return {};
}

QImage WidgetHost::image(const host::Variant& picture) {
    const std::shared_ptr<host::Picture> p = picture.as<host::Picture>();
    if (!p) return {};
    return SurfacePainter::imageOf(*p).copy();
}

void WidgetHost::setImageList(const qt::ImageList& list) {
    imageList_ = list;
    put("ImageList", host::Variant(imageList_.data()->list));
}

// ---- Lifecycle.

// Binding the window of a shown widget places the control for the window's width, and the main
// control's Show places its chrome for it again. The classic control's Show places nothing, so
// a window bound before showing, and perhaps resized since, is told of its width through Resize
// as of every later change.
void WidgetHost::showing() {
    if (shown_) return;
    shown_ = true;
    const bool bound = form_ != nullptr;
    if (!bound) bindWindow(*widget_.window());
    quietly([&] { lifecycle_->Show(); });
    if (bound && kind_ == Kind::Classic) resizeControl();
    formWidth_ = form_->scaleWidth();
}

void WidgetHost::bindWindow(QWidget& window) {
    if (form_ && window_ == &window) return;
    host::WindowServices& services = host::WindowServices::shared();
    if (form_) {
        services.setWindowMenuPresenter(form_->hwnd(), nullptr);
        if (window_) window_->removeEventFilter(&widget_);
    }
    window_ = &window;
    form_ = std::make_shared<QtForm>(window, services);
    services.setWindowMenuPresenter(form_->hwnd(), presenter_);
    surfaceWidget_->setLockWindow(&services, form_->hwnd());
    window.installEventFilter(&widget_);
    // The classic control has no ParentForm: it acts on its host form itself.
    if (kind_ == Kind::Main) {
        host::Args args{host::Variant(host::ObjectRef(form_))};
        quietly([&] { invoke("ParentForm", host::MemberKind::PropertyPutRef, args); });
    }
    formWidth_ = form_->scaleWidth();
    if (shown_) resizeControl();
}

QWidget* WidgetHost::attachFrameless(QWidget* window) {
    QWidget* target = window ? window : widget_.window();
    bindWindow(*target);
    if (!(target->windowFlags() & Qt::FramelessWindowHint)) {
        // Changing the flags hides a shown window.
        const bool visible = target->isVisible();
        target->setWindowFlag(Qt::FramelessWindowHint, true);
        if (visible) target->show();
    }
    return target;
}

void WidgetHost::windowEvent(QObject* watched, QEvent* event) {
    if (!form_ || watched != window_) return;
    switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WindowStateChange:
            form_->windowGeometryChanged();
            break;
        default:
            return;
    }
    // The control places its chrome across the form, so a change of the form's width is what
    // it needs to hear of.
    if (shown_ && form_->scaleWidth() != formWidth_) {
        formWidth_ = form_->scaleWidth();
        resizeControl();
    }
}

void WidgetHost::resizeControl() {
    if (!table_->find("Resize", host::MemberKind::Method)) return;
    quietly([&] { invoke("Resize", host::MemberKind::Method, {}); });
}

void WidgetHost::save(QIODevice& device) const {
    host::PropertyBag bag;
    try {
        lifecycle_->WriteProperties(bag);
    } catch (const host::HostError& e) {
        fail(e);
    }
    const std::string json = bag.toJson();
    if (!device.isWritable()) {
        fail(host::HostError(FileAccessError,
                             "Cannot write the property bag: the device is not open for writing"));
    }
    if (device.write(json.data(), qint64(json.size())) != qint64(json.size())) {
        fail(host::HostError(FileAccessError, "Cannot write the property bag: " +
                                                  device.errorString().toStdString()));
    }
}

void WidgetHost::load(QIODevice& device) {
    if (!device.isReadable()) {
        fail(host::HostError(FileAccessError,
                             "Cannot read the property bag: the device is not open for reading"));
    }
    const QByteArray data = device.readAll();
    host::PropertyBag bag;
    try {
        bag = host::PropertyBag::fromJson(std::string_view(data.constData(), size_t(data.size())),
                                          DeviceOrigin);
        lifecycle_->ReadProperties(bag);
    } catch (const host::HostError& e) {
        fail(e);
    }
    if (shown_) resizeControl();
}

// ---- The site.

void WidgetHost::propertyChanged(std::string_view key) {
    if (NoticeSink sink = noticeSink_) sink(key);
}

void WidgetHost::raiseEvent(std::string_view name, const host::Args& args) {
    if (ending_) return;
    // A copy keeps the sink alive should the handler replace it.
    if (EventSink sink = eventSink_) sink(name, args);
}

void WidgetHost::yieldEvents() {
    QCoreApplication::processEvents();
}

}  // namespace corvane::views
