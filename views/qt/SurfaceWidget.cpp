// The live surface widget. Sections: setup; damage from the scene's notices; painting from the
// back buffer; mouse input and tooltips.
#include "views/qt/SurfaceWidget.h"

#include <QGuiApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyleHints>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <vector>

#include "views/qt/OleColor.h"
#include "views/qt/QtFonts.h"
#include "views/qt/SurfacePainter.h"

namespace corvane::views {

using host::Element;
using host::ElementKind;

namespace {

constexpr float TwipsPerPixel = 15;
// Beyond this many separate rectangles the damage is painted as the one rectangle around them,
// which costs less than walking the elements for each.
constexpr int MaxDamageRects = 16;
constexpr int LockPollMs = 25;

int16_t hostButton(Qt::MouseButton b) {
    switch (b) {
        case Qt::LeftButton:
            return 1;
        case Qt::RightButton:
            return 2;
        case Qt::MiddleButton:
            return 4;
        default:
            return 0;
    }
}

int16_t hostButtons(Qt::MouseButtons held) {
    int16_t out = 0;
    if (held & Qt::LeftButton) out |= 1;
    if (held & Qt::RightButton) out |= 2;
    if (held & Qt::MiddleButton) out |= 4;
    return out;
}

int16_t hostShift(Qt::KeyboardModifiers m) {
    int16_t out = 0;
    if (m & Qt::ShiftModifier) out |= 1;
    if (m & Qt::ControlModifier) out |= 2;
    if (m & Qt::AltModifier) out |= 4;
    return out;
}

// The device pixels of a logical rectangle, rounded outwards.
QRect devicePixels(const QRect& r, double dpr) {
    const int x0 = int(std::floor(r.left() * dpr)), y0 = int(std::floor(r.top() * dpr));
    const int x1 = int(std::ceil((r.right() + 1) * dpr)), y1 = int(std::ceil((r.bottom() + 1) * dpr));
    return QRect(QPoint(x0, y0), QPoint(x1 - 1, y1 - 1));
}

// The logical pixels that a device rectangle touches.
QRect logicalPixels(const QRect& r, double dpr) {
    const int x0 = int(std::floor(r.left() / dpr)), y0 = int(std::floor(r.top() / dpr));
    const int x1 = int(std::ceil((r.right() + 1) / dpr)), y1 = int(std::ceil((r.bottom() + 1) / dpr));
    return QRect(QPoint(x0, y0), QPoint(x1 - 1, y1 - 1));
}

}  // namespace

// ---- Setup -----------------------------------------------------------------------------------

SurfaceWidget::SurfaceWidget(QWidget* parent) : QWidget(parent) {
    // Every pixel of a paint event comes from the buffer.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    services_ = &host::WindowServices::shared();
    lockPoll_.setInterval(LockPollMs);
    connect(&lockPoll_, &QTimer::timeout, this, [this] {
        if (paintingLocked()) return;
        lockPoll_.stop();
        if (!damage_.isEmpty()) update(damage_);
    });
}

SurfaceWidget::~SurfaceWidget() {
    setSurface(nullptr);
}

void SurfaceWidget::setSurface(host::Surface* surface) {
    if (surface_) {
        surface_->removeObserver(this);
        fields_.reset();
        shown_.clear();
    }
    surface_ = surface;
    if (surface_) {
        // Qt has told a double click by its own interval when it reports one; the surface,
        // which tells them from the times of the presses, uses the same.
        surface_->setDoubleClickMs(QGuiApplication::styleHints()->mouseDoubleClickInterval());
        surface_->addObserver(this);
        fields_ = std::make_unique<FieldWidgets>(*surface_, *this);
        rememberAll();
        followSurfaceHeight();
    }
    damageAll();
}

void SurfaceWidget::setLockWindow(host::WindowServices* services, host::WindowHandle window) {
    services_ = services ? services : &host::WindowServices::shared();
    lockWindow_ = window;
}

bool SurfaceWidget::paintingLocked() const {
    return lockWindow_ != 0 && services_->isLocked(lockWindow_);
}

QSize SurfaceWidget::sizeHint() const {
    if (!surface_) return QSize(0, 0);
    return SurfacePainter::pixelRect(0, 0, surface_->width(), surface_->height()).size();
}

void SurfaceWidget::followSurfaceHeight() {
    const int h = sizeHint().height();
    if (minimumHeight() != h || maximumHeight() != h) setFixedHeight(h);
}

// ---- Damage from the scene's notices ---------------------------------------------------------

QRect SurfaceWidget::shownArea(const Element& e) {
    if (!e.visible()) return {};
    switch (e.kind()) {
        case ElementKind::Image:
            if (!e.picture() || e.picture()->width() <= 0 || e.picture()->height() <= 0)
                return {};
            break;
        case ElementKind::Label:
            // The hit areas over every tab and item are such labels: they show nothing.
            if (e.backStyle() == 0 && e.caption().empty()) return {};
            break;
        case ElementKind::TextBox:
        case ElementKind::ComboBox:
        case ElementKind::ProgressBar:
        case ElementKind::DatePicker:
        case ElementKind::List:
            return {};
    }
    return SurfacePainter::pixelRect(e);
}

void SurfaceWidget::rememberAll() {
    shown_.clear();
    if (!surface_) return;
    for (const Element* e : surface_->order()) shown_[e] = shownArea(*e);
}

void SurfaceWidget::addDamage(const QRect& area) {
    if (area.isEmpty()) return;
    damage_ += area;
    if (damage_.rectCount() > MaxDamageRects) damage_ = damage_.boundingRect();
    scheduleUpdate();
}

void SurfaceWidget::damageAll() {
    QRect all(QPoint(0, 0), size().expandedTo(sizeHint()));
    damage_ = all.isEmpty() ? QRegion() : QRegion(all);
    scheduleUpdate();
}

void SurfaceWidget::elementChanged(const Element& e) {
    QRect& remembered = shown_[&e];
    const QRect now = shownArea(e);
    addDamage(remembered);
    if (now != remembered) addDamage(now);
    remembered = now;
}

void SurfaceWidget::elementLoaded(const Element& e) {
    const QRect now = shownArea(e);
    shown_[&e] = now;
    addDamage(now);
}

void SurfaceWidget::elementUnloaded(const Element& e) {
    auto it = shown_.find(&e);
    if (it == shown_.end()) return;
    addDamage(it->second);
    shown_.erase(it);
}

void SurfaceWidget::orderChanged() {
    damageAll();
}

void SurfaceWidget::surfaceChanged() {
    followSurfaceHeight();
    damageAll();
}

// Many notices in a row (a layout pass) make one update request.
void SurfaceWidget::scheduleUpdate() {
    if (updateScheduled_) return;
    updateScheduled_ = true;
    QMetaObject::invokeMethod(this, [this] { flushDamage(); }, Qt::QueuedConnection);
}

void SurfaceWidget::flushDamage() {
    updateScheduled_ = false;
    if (damage_.isEmpty()) return;
    if (paintingLocked()) {
        if (!lockPoll_.isActive()) lockPoll_.start();
        return;
    }
    update(damage_);
}

void SurfaceWidget::repaintDamage() {
    if (damage_.isEmpty() || paintingLocked()) return;
    repaint(damage_);
}

// ---- Painting from the back buffer -----------------------------------------------------------

void SurfaceWidget::ensureBuffer() {
    const double dpr = devicePixelRatioF();
    const QSize device(std::max(1, int(std::ceil(width() * dpr))),
                       std::max(1, int(std::ceil(height() * dpr))));
    if (buffer_.size() == device && buffer_.devicePixelRatio() == dpr) return;
    buffer_ = QtFonts::makeImage(device.width(), device.height());
    buffer_.setDevicePixelRatio(dpr);
    damageAll();
}

void SurfaceWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    ensureBuffer();
}

// Each damaged rectangle is painted through an image that shares the buffer's pixels of just
// that rectangle, so nothing an element draws can reach outside it, whatever clipping the
// painter sets for itself.
void SurfaceWidget::renderDamage(const QRegion& area) {
    QRegion todo = damage_ & area;
    if (todo.isEmpty()) return;
    damage_ -= todo;
    const double dpr = buffer_.devicePixelRatio();
    const QRect bufferRect = buffer_.rect();
    const QColor back = surface_ ? oleColor(surface_->backColor()) : QColor(Qt::white);

    // The elements over the damage, back to front.
    std::vector<std::pair<const Element*, QRect>> over;
    if (surface_) {
        const QRect bounds = todo.boundingRect();
        const auto& order = surface_->order();
        for (auto it = order.rbegin(); it != order.rend(); ++it) {
            const QRect a = shownArea(**it);
            if (a.intersects(bounds)) over.emplace_back(*it, a);
        }
    }

    for (const QRect& r : todo) {
        const QRect device = devicePixels(r, dpr) & bufferRect;
        if (device.isEmpty()) continue;
        QImage view(buffer_.bits() + qsizetype(device.y()) * buffer_.bytesPerLine() +
                        qsizetype(device.x()) * 4,
                    device.width(), device.height(), buffer_.bytesPerLine(), buffer_.format());
        view.setDevicePixelRatio(dpr);
        view.setDotsPerMeterX(buffer_.dotsPerMeterX());
        view.setDotsPerMeterY(buffer_.dotsPerMeterY());
        const QRect logical = logicalPixels(device, dpr);
        QPainter p(&view);
        p.translate(-device.x() / dpr, -device.y() / dpr);
        p.fillRect(logical, back);
        if (!surface_) continue;
        SurfacePainter painter(*surface_);
        painter.setDrawFields(false);
        painter.paintBackground(p);
        for (const auto& [e, a] : over) {
            if (a.intersects(logical)) painter.paintElement(p, *e);
        }
    }
}

void SurfaceWidget::paintEvent(QPaintEvent* event) {
    ensureBuffer();
    if (paintingLocked()) {
        // The window keeps showing what it showed before the lock.
        if (!damage_.isEmpty() && !lockPoll_.isActive()) lockPoll_.start();
    } else {
        renderDamage(event->region());
    }
    const double dpr = buffer_.devicePixelRatio();
    QPainter p(this);
    for (const QRect& r : event->region()) {
        p.drawImage(QRectF(r), buffer_, QRectF(r.x() * dpr, r.y() * dpr, r.width() * dpr,
                                               r.height() * dpr));
    }
}

// ---- Mouse input and tooltips ----------------------------------------------------------------

void SurfaceWidget::trackCursor(QMouseEvent* event) {
    const QPointF g = event->globalPosition();
    services_->setCursorPos({int32_t(std::lround(g.x())), int32_t(std::lround(g.y()))});
}

void SurfaceWidget::press(QMouseEvent* event) {
    const int16_t button = hostButton(event->button());
    if (!surface_ || button == 0) return;
    held_ |= event->button();
    const QPointF at = event->position();
    surface_->mouseDown(float(at.x() * TwipsPerPixel), float(at.y() * TwipsPerPixel), button,
                        hostShift(event->modifiers()), int64_t(event->timestamp()));
}

void SurfaceWidget::mousePressEvent(QMouseEvent* event) {
    trackCursor(event);
    press(event);
}

// The surface tells double clicks from the times of the presses. Qt reports the second press
// of a double click as a double click, after or instead of the press: it is a press here unless
// the press came already.
void SurfaceWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    trackCursor(event);
    if (held_ & event->button()) return;
    press(event);
}

void SurfaceWidget::mouseReleaseEvent(QMouseEvent* event) {
    trackCursor(event);
    const int16_t button = hostButton(event->button());
    if (!surface_ || button == 0) return;
    held_ &= ~event->button();
    const QPointF at = event->position();
    surface_->mouseUp(float(at.x() * TwipsPerPixel), float(at.y() * TwipsPerPixel), button,
                      hostShift(event->modifiers()));
}

void SurfaceWidget::mouseMoveEvent(QMouseEvent* event) {
    trackCursor(event);
    if (!surface_) return;
    const QPointF at = event->position();
    surface_->mouseMove(float(at.x() * TwipsPerPixel), float(at.y() * TwipsPerPixel),
                        hostButtons(event->buttons()), hostShift(event->modifiers()));
}

bool SurfaceWidget::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip) return QWidget::event(event);
    auto* help = static_cast<QHelpEvent*>(event);
    const Element* e = surface_ ? surface_->hitTest(float(help->pos().x() * TwipsPerPixel),
                                                    float(help->pos().y() * TwipsPerPixel))
                                : nullptr;
    if (e && !e->toolTip().empty()) {
        QToolTip::showText(help->globalPos(), QString::fromStdString(e->toolTip()), this,
                           SurfacePainter::pixelRect(*e));
    } else {
        QToolTip::hideText();
        event->ignore();
    }
    return true;
}

}  // namespace corvane::views
