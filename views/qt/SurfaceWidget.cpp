// The live surface widget. Sections: setup; damage from the scene's notices; painting from the
// back buffer; mouse input and tooltips; keys.
#include "views/qt/SurfaceWidget.h"

#include <QGuiApplication>
#include <QHelpEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyleHints>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "views/qt/OleColor.h"
#include "views/qt/QtFonts.h"
#include "views/qt/QtKeys.h"
#include "views/qt/SurfacePainter.h"

namespace corvane::views {

using host::Element;
using host::ElementKind;

namespace {

constexpr float TwipsPerPixel = 15;

// A caption of spaces, tabs and line breaks only puts no ink on a transparent label: the fonts
// have no underline or strike-out that would draw under a space.
bool blank(const std::string& caption) {
    return caption.find_first_not_of(" \t\r\n") == std::string::npos;
}
// Beyond this many separate rectangles the damage is painted as the one rectangle around them,
// which costs less than walking the elements for each.
constexpr int MaxDamageRects = 16;
// Rectangles are painted as the one around them while that is at most this much larger.
constexpr double MergedRectOverhead = 1.25;
// The width of a column of the index of what to paint.
constexpr int PaintColumnPixels = 32;
constexpr int LockPollMs = 25;
// What the drawn layers may hold before the least used go: the captions of a few thousand
// buttons.
constexpr size_t MaxLayerBytes = size_t(24) << 20;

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
    const int x1 = int(std::ceil((r.right() + 1) * dpr)),
              y1 = int(std::ceil((r.bottom() + 1) * dpr));
    return QRect(QPoint(x0, y0), QPoint(x1 - 1, y1 - 1));
}

// The logical pixels that a device rectangle touches.
QRect logicalPixels(const QRect& r, double dpr) {
    const int x0 = int(std::floor(r.left() / dpr)), y0 = int(std::floor(r.top() / dpr));
    const int x1 = int(std::ceil((r.right() + 1) / dpr)),
              y1 = int(std::ceil((r.bottom() + 1) / dpr));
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
    qApp->installEventFilter(this);
}

SurfaceWidget::~SurfaceWidget() {
    setSurface(nullptr);
}

void SurfaceWidget::setSurface(host::Surface* surface) {
    if (surface_) {
        surface_->removeObserver(this);
        surface_->setScreenMapper(nullptr);
        fields_.reset();
        entries_.clear();
        slot_.clear();
        paintIndexStale_ = true;
        clearCaches();
    }
    surface_ = surface;
    if (surface_) {
        // Qt has told a double click by its own interval when it reports one; the surface,
        // which tells them from the times of the presses, uses the same.
        surface_->setDoubleClickMs(QGuiApplication::styleHints()->mouseDoubleClickInterval());
        surface_->addObserver(this);
        // A menu the keyboard opens goes just below its item, on the screen.
        surface_->setScreenMapper([this](float x, float y) {
            const QPoint g = mapToGlobal(
                QPoint(int(std::lround(x / TwipsPerPixel)), int(std::lround(y / TwipsPerPixel))));
            return host::ScreenPoint{g.x(), g.y()};
        });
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
            if (!e.picture() || e.picture()->width() <= 0 || e.picture()->height() <= 0) return {};
            break;
        case ElementKind::Label:
            // The hit areas over every tab and item are such labels, and so are the label texts
            // of buttons, which hold only a line break: they show nothing.
            if (e.backStyle() == 0 && blank(e.caption())) return {};
            break;
        case ElementKind::TextBox:
        case ElementKind::ComboBox:
        case ElementKind::ProgressBar:
        case ElementKind::DatePicker:
        case ElementKind::List:
            return {};
    }
    // An element of no width paints nothing; QRect would still find it crossing others.
    const QRect area = SurfacePainter::pixelRect(e);
    return area.isEmpty() ? QRect() : area;
}

// The areas of every element again, in the surface's order.
void SurfaceWidget::rememberAll() {
    entries_.clear();
    paintIndexStale_ = true;
    slot_.clear();
    orderStale_ = false;
    if (!surface_) return;
    const auto& order = surface_->order();
    entries_.reserve(order.size());
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        slot_[*it] = entries_.size();
        entries_.push_back({*it, shownArea(**it), SurfacePainter::pixelRect(**it)});
    }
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
    auto it = slot_.find(&e);
    if (it == slot_.end()) {
        elementLoaded(e);
        return;
    }
    Entry& entry = entries_[it->second];
    const QRect now = shownArea(e);
    addDamage(entry.area);
    if (now != entry.area) addDamage(now);
    entry.area = now;
    const QRect box = SurfacePainter::pixelRect(e);
    if (box != entry.box) {
        entry.box = box;
        paintIndexStale_ = true;
    }
}

// A loaded member enters at the front; its entry goes at the end for now and the order is put
// right before the next paint.
void SurfaceWidget::elementLoaded(const Element& e) {
    if (slot_.count(&e)) return;
    const QRect now = shownArea(e);
    slot_[&e] = entries_.size();
    entries_.push_back({&e, now, SurfacePainter::pixelRect(e)});
    paintIndexStale_ = true;
    orderStale_ = true;
    addDamage(now);
}

void SurfaceWidget::elementUnloaded(const Element& e) {
    auto it = slot_.find(&e);
    if (it == slot_.end()) return;
    const size_t at = it->second;
    addDamage(entries_[at].area);
    slot_.erase(it);
    paintIndexStale_ = true;
    if (at + 1 != entries_.size()) {
        entries_[at] = entries_.back();
        slot_[entries_[at].element] = at;
        orderStale_ = true;
    }
    entries_.pop_back();
}

void SurfaceWidget::orderChanged() {
    orderStale_ = true;
    damageAll();
}

void SurfaceWidget::surfaceChanged() {
    followSurfaceHeight();
    damageAll();
}

void SurfaceWidget::updateDeferred() {
    scheduleUpdate();
}

// Many notices in a row (a layout pass) make one update request.
void SurfaceWidget::scheduleUpdate() {
    if (updateScheduled_) return;
    updateScheduled_ = true;
    QMetaObject::invokeMethod(
        this, [this] { flushDamage(); }, Qt::QueuedConnection);
}

// A layout put off is made first: its notices bring the damage it causes.
void SurfaceWidget::flushDamage() {
    updateScheduled_ = false;
    if (surface_) surface_->settle();
    if (damage_.isEmpty()) return;
    if (paintingLocked()) {
        if (!lockPoll_.isActive()) lockPoll_.start();
        return;
    }
    update(damage_);
}

void SurfaceWidget::repaintDamage() {
    if (surface_) surface_->settle();
    if (damage_.isEmpty() || paintingLocked()) return;
    repaint(damage_);
}

// ---- Painting from the back buffer -----------------------------------------------------------

void SurfaceWidget::ensureBuffer() {
    const double dpr = devicePixelRatioF();
    const QSize device(std::max(1, int(std::ceil(width() * dpr))),
                       std::max(1, int(std::ceil(height() * dpr))));
    if (buffer_.size() == device && buffer_.devicePixelRatio() == dpr) return;
    buffer_ =
        QtFonts::makeImage(device.width(), device.height()).convertToFormat(QImage::Format_RGB32);
    buffer_.setDevicePixelRatio(dpr);
    damageAll();
}

void SurfaceWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    ensureBuffer();
}

// ---- Layers ----

bool SurfaceWidget::drawnInLayer(const Element& e) {
    if (e.kind() == ElementKind::Label) return !e.caption().empty();
    return e.kind() == ElementKind::Image;
}

SurfaceWidget::LayerKey SurfaceWidget::layerKey(const Element& e, QSize size, double dpr) {
    LayerKey key;
    key.kind = e.kind();
    key.size = size;
    key.dpr = dpr;
    if (e.kind() == ElementKind::Label) {
        key.caption = e.caption();
        key.font = e.font();
        key.foreColor = e.foreColor();
        key.backColor = e.backColor();
        key.backStyle = e.backStyle();
        key.alignment = e.alignment();
        key.width = e.width();
    } else {
        key.picture = e.picture();
    }
    return key;
}

size_t SurfaceWidget::LayerKeyHash::operator()(const LayerKey& k) const {
    size_t h = std::hash<std::string>()(k.caption);
    auto mix = [&h](size_t v) { h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2); };
    mix(std::hash<std::string>()(k.font.name));
    mix(std::hash<double>()(k.font.size));
    mix(size_t(k.font.bold) | size_t(k.font.italic) << 1 | size_t(k.kind) << 2);
    mix(size_t(uint32_t(k.foreColor)) << 32 | uint32_t(k.backColor));
    mix(size_t(uint16_t(k.backStyle)) << 16 | size_t(k.alignment));
    mix(std::hash<float>()(k.width));
    mix(std::hash<const void*>()(k.picture.get()));
    mix(size_t(uint32_t(k.size.width())) << 32 | uint32_t(k.size.height()));
    mix(std::hash<double>()(k.dpr));
    return h;
}

void SurfaceWidget::clearCaches() {
    layers_.clear();
    layerBytes_ = 0;
}

// Drops the layers used longest ago, never one of the paint under way, until half the budget
// is left.
void SurfaceWidget::trimLayers() {
    if (layerBytes_ <= MaxLayerBytes) return;
    std::vector<std::pair<uint64_t, const LayerKey*>> byUse;
    byUse.reserve(layers_.size());
    for (const auto& [key, layer] : layers_) byUse.emplace_back(layer.lastUse, &key);
    std::sort(byUse.begin(), byUse.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [lastUse, key] : byUse) {
        if (layerBytes_ <= MaxLayerBytes / 2 || lastUse == paints_) break;
        auto it = layers_.find(*key);
        layerBytes_ -= size_t(it->second.image.sizeInBytes());
        layers_.erase(it);
    }
}

// A layer is copied at whole device pixels; at a fractional scale where the element does not
// start on one, it is drawn in place instead.
void SurfaceWidget::paintElement(QPainter& p, const SurfacePainter& painter, const Entry& entry,
                                 double dpr) {
    const Element& e = *entry.element;
    const QPointF origin = QPointF(entry.area.topLeft()) * dpr;
    if (!drawnInLayer(e) || origin != origin.toPoint()) {
        painter.paintElement(p, e);
        return;
    }
    const QSize device(int(std::ceil(entry.area.width() * dpr)),
                       int(std::ceil(entry.area.height() * dpr)));
    auto [it, made] = layers_.try_emplace(layerKey(e, device, dpr));
    Layer& layer = it->second;
    if (made) {
        layer.image = QtFonts::makeImage(device.width(), device.height());
        layer.image.setDevicePixelRatio(dpr);
        QPainter lp(&layer.image);
        lp.translate(-entry.area.topLeft());
        painter.paintElement(lp, e);
        layerBytes_ += size_t(layer.image.sizeInBytes());
    }
    layer.lastUse = paints_;
    p.drawImage(entry.area.topLeft(), layer.image);
}

// ---- Rendering the damage ----

// Each damaged rectangle is painted through an image that shares the buffer's pixels of just
// that rectangle, so nothing an element draws can reach outside it, whatever clipping the
// painter sets for itself.
void SurfaceWidget::renderDamage(const QRegion& area) {
    QRegion todo = damage_ & area;
    if (todo.isEmpty()) return;
    damage_ -= todo;
    ++paints_;
    if (orderStale_) rememberAll();
    const double dpr = buffer_.devicePixelRatio();
    const QRect bufferRect = buffer_.rect();
    const QColor back = surface_ ? oleColor(surface_->backColor()) : QColor(Qt::white);

    // The elements over the damage, back to front.
    if (paintIndexStale_) {
        paintIndex_.clear();
        for (size_t i = 0; i < entries_.size(); ++i) {
            const QRect& box = entries_[i].box;
            paintIndex_.add(uint32_t(i), box.left(), double(box.right()) + 1);
        }
        // Damage comes in pieces about as wide as an item, so columns about as wide are few enough
        // that the wide elements (the background, the frames) are listed in only a few of those
        // one piece reaches.
        paintIndex_.build(PaintColumnPixels);
        paintIndexStale_ = false;
    }
    std::vector<const Entry*> over;
    const QRect bounds = todo.boundingRect();
    paintIndex_.overlapping(bounds.left(), double(bounds.right()) + 1, nearDamage_);
    for (uint32_t i : nearDamage_) {
        const Entry& entry = entries_[i];
        if (entry.area.intersects(bounds)) over.push_back(&entry);
    }

    for (const QRect& r : paintedRects(todo)) {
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
        // Painting starts with the frontmost element that hides the whole rectangle: nothing
        // behind it would show. At a fractional scale an element's edges may blend with what lies
        // behind, so there everything is painted.
        size_t first = 0;
        bool hidden = false;
        if (dpr == std::floor(dpr)) {
            for (size_t k = over.size(); k-- > 0 && !hidden;) {
                if (hides(*over[k], logical)) {
                    first = k;
                    hidden = true;
                }
            }
        }
        if (!hidden) p.fillRect(logical, back);
        if (!surface_) continue;
        SurfacePainter painter(*surface_);
        painter.setDrawFields(false);
        if (!hidden) painter.paintBackground(p);
        for (size_t k = first; k < over.size(); ++k) {
            if (over[k]->area.intersects(logical)) paintElement(p, painter, *over[k], dpr);
        }
    }
    trimLayers();
}

// Rectangles that lie close together, as the two buttons a hover moves between do, are painted as
// the one rectangle around them: each painted rectangle costs a painter and a pass over the
// elements, which is more than the few pixels between them.
std::vector<QRect> SurfaceWidget::paintedRects(const QRegion& damage) {
    const QRect around = damage.boundingRect();
    double pixels = 0;
    for (const QRect& r : damage) pixels += double(r.width()) * r.height();
    if (double(around.width()) * around.height() <= pixels * MergedRectOverhead) return {around};
    return {damage.begin(), damage.end()};
}

bool SurfaceWidget::hides(const Entry& entry, const QRect& logical) {
    if (!entry.area.contains(logical)) return false;
    const Element& e = *entry.element;
    if (e.kind() == ElementKind::Label) {
        return e.backStyle() != 0 && oleColor(e.backColor()).alpha() == 255;
    }
    if (e.kind() != ElementKind::Image) return false;
    const host::PictureRef& picture = e.picture();
    if (!picture || picture->hasTransparency()) return false;
    if (e.stretch()) return true;
    // A picture that does not stretch is drawn at its own size from the element's corner.
    return QRect(entry.area.topLeft(), QSize(picture->width(), picture->height()))
        .contains(logical);
}

// The scene is settled before the paint reads what it remembers of it, so that a layout put off
// does not change the entries while they are painted.
void SurfaceWidget::paintEvent(QPaintEvent* event) {
    if (surface_) surface_->settle();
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
        p.drawImage(QRectF(r), buffer_,
                    QRectF(r.x() * dpr, r.y() * dpr, r.width() * dpr, r.height() * dpr));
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

// ---- Keys ------------------------------------------------------------------------------------

void SurfaceWidget::fieldFocusRequested(const host::Element& e) {
    if (QWidget* w = fields_ ? fields_->widgetFor(e) : nullptr)
        w->setFocus(Qt::ShortcutFocusReason);
}

bool SurfaceWidget::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease &&
        type != QEvent::ShortcutOverride && type != QEvent::MouseButtonPress &&
        type != QEvent::WindowDeactivate) {
        return false;
    }
    if (!surface_ || !watched->isWidgetType()) return false;
    auto* target = static_cast<QWidget*>(watched);
    if (target->window() != window()) return false;
    switch (type) {
        case QEvent::WindowDeactivate:
            if (target == window()) surface_->activationLost();
            return false;
        case QEvent::MouseButtonPress:
            // A press on the surface itself tells it through the surface's own press.
            if (target != this) surface_->activationLost();
            return false;
        case QEvent::ShortcutOverride:
            // While key tips or the frame show, the window's shortcuts do not take the keys.
            if (!surface_->wantsKeys()) return false;
            event->accept();
            return true;
        default:
            break;
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    const host::KeyEvent k = hostKey(*key);
    if (isKeyTipKey(k)) {
        if (key->isAutoRepeat()) return surface_->wantsKeys();
        const QMenuBar* bar = window()->findChild<QMenuBar*>();
        if (k.key == host::Key::Alt && bar && bar->isVisible()) return false;
    }
    return type == QEvent::KeyPress ? surface_->keyDown(k) : surface_->keyUp(k);
}

}  // namespace corvane::views
