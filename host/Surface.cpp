// A control's drawing surface: the elements and their front-to-back order, the surface's own
// properties, observers, and the routing of mouse and field input to handlers by element name.
//
// Sections: creation and lookup; order; surface properties; observers and element notices; the
// update put off; mouse routing; field input.
//
// Handlers and observers may load and unload elements, replace handlers and feed input back into
// the surface while they run. Delivery therefore settles every piece of routing state before it
// calls out, never touches an element after a call that may have unloaded it, and calls a copy
// of the handler so that replacing it from inside does not destroy the running function.
#include "host/Surface.h"

#include <chrono>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "host/HostError.h"

namespace corvane::host {
namespace {

bool isField(const Element& e) {
    switch (e.kind()) {
        case ElementKind::TextBox:
        case ElementKind::ComboBox:
        case ElementKind::ProgressBar:
        case ElementKind::DatePicker:
            return true;
        default:
            return false;
    }
}

bool contains(const Element& e, float x, float y) {
    return x >= e.left() && x < e.left() + e.width() && y >= e.top() && y < e.top() + e.height();
}

// Hidden lists are stores and never take the mouse.
bool takesMouse(const Element& e) {
    return e.visible() && e.kind() != ElementKind::List;
}

// The element named so if it is still loaded, else null. Used after a handler has run, when the
// element that was being served may have been unloaded.
Element* findLoaded(Surface& s, const std::string& name, int16_t index) {
    if (index < 0) return s.hasSingle(name) ? &s.single(name) : nullptr;
    if (!s.hasArray(name)) return nullptr;
    ElementArray& a = s.array(name);
    return a.exists(index) ? &a[index] : nullptr;
}

[[noreturn, gnu::cold, gnu::noinline]] void notOnSurface(const Element& e) {
    throw std::logic_error("element not on the surface: " + e.name());
}

void requireKind(const Element& e, ElementKind kind) {
    if (e.kind() != kind) throw HostError(err::MemberNotSupported);
}

}  // namespace

// ---- Creation and lookup ----

Surface::Surface(std::string name, float width, float height, const TextMetrics& metrics)
    : name_(std::move(name)),
      width_(width),
      height_(height),
      font_(std::make_shared<Font>()),
      metrics_(&metrics),
      deferring_(deferringByDefault()) {}

Surface::~Surface() {
    // Nothing is made on the way out: the observers hear of the end, not of a waiting update.
    // Each leaves the list before it hears, so one that lets go of another (a view of its field
    // widgets) takes that one off the list before it would be told.
    while (!observers_.empty()) {
        SurfaceObserver* o = observers_.front();
        removeObserver(o);
        o->surfaceDestroyed();
    }
}

Element& Surface::addSingle(const std::string& name, ElementKind kind, ElementProps props) {
    if (hasSingle(name) || hasArray(name)) throw std::logic_error("duplicate element " + name);
    // The element keeps a reference to its name: the map's key, which never moves.
    auto slot = singles_.emplace(name, nullptr).first;
    slot->second = arena_.make(*this, slot->first, int16_t(-1), kind, props);
    Element& ref = *slot->second;
    place(ref, false);
    tell([&](SurfaceObserver& o) { o.elementLoaded(ref); });
    return ref;
}

ElementArray& Surface::addArray(const std::string& name, ElementKind kind, ElementProps props) {
    if (hasSingle(name) || hasArray(name)) throw std::logic_error("duplicate element " + name);
    auto a = std::make_unique<ElementArray>(*this, name, kind, std::move(props));
    ElementArray& ref = *a;
    arrays_.emplace(name, std::move(a));
    Element& first = ref[0];
    place(first, false);
    tell([&](SurfaceObserver& o) { o.elementLoaded(first); });
    return ref;
}

Element& Surface::single(std::string_view name) {
    auto it = singles_.find(name);
    if (it == singles_.end()) throw std::logic_error("no single element " + std::string(name));
    return *it->second;
}

ElementArray& Surface::array(std::string_view name) {
    auto it = arrays_.find(name);
    if (it == arrays_.end()) throw std::logic_error("no element array " + std::string(name));
    return *it->second;
}

bool Surface::hasSingle(std::string_view name) const {
    return singles_.find(name) != singles_.end();
}

bool Surface::hasArray(std::string_view name) const {
    return arrays_.find(name) != arrays_.end();
}

// ---- Order ----

void Surface::place(Element& e, bool atFront) {
    e.inOrder_ = true;
    if (atFront) {
        e.zBack_ = front_;
        e.zFront_ = nullptr;
        if (front_) front_->zFront_ = &e;
        front_ = &e;
        if (!back_) back_ = &e;
    } else {
        e.zFront_ = back_;
        e.zBack_ = nullptr;
        if (back_) back_->zBack_ = &e;
        back_ = &e;
        if (!front_) front_ = &e;
    }
    orderDirty_ = true;
    hitIndexStale_ = true;
}

void Surface::unlink(Element& e) {
    if (!e.inOrder_) return;
    if (e.zFront_)
        e.zFront_->zBack_ = e.zBack_;
    else
        front_ = e.zBack_;
    if (e.zBack_)
        e.zBack_->zFront_ = e.zFront_;
    else
        back_ = e.zFront_;
    e.zFront_ = e.zBack_ = nullptr;
    e.inOrder_ = false;
    orderDirty_ = true;
    hitIndexStale_ = true;
}

const std::vector<Element*>& Surface::order() const {
    settle();
    if (orderDirty_) {
        order_.clear();
        for (Element* e = front_; e; e = e->zBack_) order_.push_back(e);
        orderDirty_ = false;
    }
    return order_;
}

int Surface::zOrder(const Element& e) const {
    settle();
    int z = 0;
    for (const Element* x = front_; x; x = x->zBack_, ++z) {
        if (x == &e) return z;
    }
    return -1;
}

void Surface::bringToFront(Element& e) {
    settle();
    if (!e.inOrder_) notOnSurface(e);
    if (front_ == &e) return;
    unlink(e);
    place(e, true);
    tell([](SurfaceObserver& o) { o.orderChanged(); });
}

// ---- Surface properties ----

void Surface::setWidth(float w) {
    settle();
    if (requireFinite(w) < 0) throw HostError(err::InvalidPropertyValue);
    if (width_ == w) return;
    width_ = w;
    tell([](SurfaceObserver& o) { o.surfaceChanged(); });
}

void Surface::setHeight(float h) {
    settle();
    if (requireFinite(h) < 0) throw HostError(err::InvalidPropertyValue);
    if (height_ == h) return;
    height_ = h;
    tell([](SurfaceObserver& o) { o.surfaceChanged(); });
}

void Surface::setBackColor(int32_t c) {
    settle();
    if (backColor_ == c) return;
    backColor_ = c;
    tell([](SurfaceObserver& o) { o.surfaceChanged(); });
}

// The surface always has a font, so views and auto-size labels never meet a null one.
void Surface::setFont(FontRef f) {
    settle();
    if (!f) throw HostError(err::InvalidPropertyValue);
    if (font_ == f) return;
    font_ = std::move(f);
    tell([](SurfaceObserver& o) { o.surfaceChanged(); });
}

void Surface::setBackgroundPicture(PictureRef p) {
    settle();
    if (background_ == p) return;
    background_ = std::move(p);
    tell([](SurfaceObserver& o) { o.surfaceChanged(); });
}

void Surface::repaint() {
    settle();
    ++repaints_;
    tell([](SurfaceObserver& o) { o.surfaceChanged(); });
}

// ---- Observers and element notices ----

// Tells each observer that was registered when the notice began and is still registered when its
// turn comes; observers may add or remove themselves or others while being told, and may cause
// further notices. The list at the start is kept in a buffer per nesting depth whose capacity is
// reused, so a notice allocates nothing once the buffers have grown.
template <class F>
void Surface::tellAll(F& f) {
    if (telling_ == snapshots_.size()) snapshots_.emplace_back();
    const size_t depth = telling_++;
    struct Leave {
        size_t& telling;
        ~Leave() { --telling; }
    } leave{telling_};
    snapshots_[depth].assign(observers_.begin(), observers_.end());
    const size_t n = snapshots_[depth].size();
    for (size_t i = 0; i < n; ++i) {
        // Indexed afresh each time: a nested notice may have grown the list of buffers. The first
        // is still registered, as nothing has run yet.
        SurfaceObserver* o = snapshots_[depth][i];
        if (i == 0 || std::find(observers_.begin(), observers_.end(), o) != observers_.end()) {
            f(*o);
        }
    }
}

void Surface::addObserver(SurfaceObserver* o) {
    settle();
    if (std::find(observers_.begin(), observers_.end(), o) == observers_.end()) {
        observers_.push_back(o);
        if (o->followsEveryChange()) ++eagerObservers_;
    }
}

void Surface::removeObserver(SurfaceObserver* o) {
    auto gone = std::remove(observers_.begin(), observers_.end(), o);
    if (gone == observers_.end()) return;
    observers_.erase(gone, observers_.end());
    if (o->followsEveryChange()) --eagerObservers_;
}

void Surface::tellChanged(const Element& e) {
    tell([&](SurfaceObserver& o) { o.elementChanged(e); });
}

void Surface::notifyLoaded(Element& e) {
    place(e, true);
    tell([&](SurfaceObserver& o) { o.elementLoaded(e); });
}

// The element is still alive here but about to go: nothing may keep pointing at it.
void Surface::notifyUnloaded(Element& e) {
    unlink(e);
    if (captured_ == &e) {
        captured_ = nullptr;
        capturedButton_ = 0;
    }
    if (lastPress_ == &e) {
        lastPress_ = nullptr;
        lastPressValid_ = false;
    }
    tell([&](SurfaceObserver& o) { o.elementUnloaded(e); });
}

// ---- The update put off ----

void SurfaceUpdates::runPending() const {
    pending_ = false;
    ++settled_;
    update_();
}

void Surface::setDeferredUpdate(std::function<void()> update) {
    settle();
    update_ = std::move(update);
}

void Surface::dropDeferredUpdate() {
    pending_ = false;
    update_ = nullptr;
}

// Observers that do not follow every change are told once, when the update starts to wait.
bool Surface::deferUpdate() {
    if (!update_ || !deferring_ || eagerObservers_ > 0) return false;
    if (!pending_) {
        pending_ = true;
        tell([](SurfaceObserver& o) { o.updateDeferred(); });
    }
    return true;
}

void Surface::setDeferring(bool on) {
    if (!on) settle();
    deferring_ = on;
}

namespace {

bool& processDeferring() {
    static bool on = [] {
        const char* v = std::getenv("CORVANE_DEFER_UPDATES");
        return !(v && std::strcmp(v, "0") == 0);
    }();
    return on;
}

}  // namespace

void Surface::setDeferringByDefault(bool on) {
    processDeferring() = on;
}

bool Surface::deferringByDefault() {
    return processDeferring();
}

// ---- Mouse routing ----

// Field elements are windows of their own and lie above every picture and label whatever the
// order, so they are looked for first.
// One walk of the order: a field under the point wins wherever it lies; otherwise the frontmost
// other element under it.
Element* Surface::hitTest(float x, float y) const {
    settle();
    if (hitIndexStale_) refreshHitIndex();
    Element* frontmostOther = nullptr;
    for (uint32_t at : hitIndex_.at(x)) {
        Element* e = order_[at];
        if (!takesMouse(*e) || !contains(*e, x, y)) continue;
        if (isField(*e)) return e;
        if (!frontmostOther) frontmostOther = e;
    }
    return frontmostOther;
}

// Lists and overlays never take the mouse and are left out; everything else goes in whether
// shown or not.
// The right edge is the sum contains() compares with, in the same float arithmetic.
void Surface::refreshHitIndex() const {
    const std::vector<Element*>& elements = order();
    hitIndex_.clear();
    for (size_t i = 0; i < elements.size(); ++i) {
        const Element& e = *elements[i];
        if (e.kind() == ElementKind::List || e.overlay() != Overlay::None) continue;
        hitIndex_.add(uint32_t(i), double(e.left()), double(e.left() + e.width()));
    }
    hitIndex_.build();
    hitIndexStale_ = false;
}

void Surface::onMouse(const std::string& elementName, MouseHandler h) {
    mouseHandlers_.erase(elementName);
    addMouseHandler(elementName, std::move(h));
}

void Surface::onField(const std::string& elementName, FieldHandler h) {
    fieldHandlers_.erase(elementName);
    addFieldHandler(elementName, std::move(h));
}

void Surface::addMouseHandler(const std::string& elementName, MouseHandler h) {
    if (h) mouseHandlers_[elementName].push_back(std::move(h));
}

void Surface::addFieldHandler(const std::string& elementName, FieldHandler h) {
    if (h) fieldHandlers_[elementName].push_back(std::move(h));
}

// Reads all it needs from the element before the handler runs; the element may be gone after.
void Surface::deliver(Element& e, MouseEventKind kind, float x, float y, int16_t button,
                      int16_t shift) {
    auto it = mouseHandlers_.find(e.name());
    if (it == mouseHandlers_.end()) return;
    // A copy, so that a handler may register more handlers while it runs.
    const std::vector<MouseHandler> handlers = it->second;
    const MouseEvent event{kind, button, shift, x - e.left(), y - e.top()};
    const int16_t index = e.index();
    for (const MouseHandler& h : handlers) h(index, event);
}

void Surface::mouseMove(float x, float y, int16_t button, int16_t shift) {
    settle();
    Element* target = captured_ ? captured_ : hitTest(x, y);
    if (target) deliver(*target, MouseEventKind::Move, x, y, button, shift);
}

// A press while another button is held goes to the element that has the mouse already. A double
// click takes the same element and button within the double-click time; the press after a double
// click starts afresh.
void Surface::mouseDown(float x, float y, int16_t button, int16_t shift, int64_t timeMs) {
    settle();
    if (keyboard_) keyboard_->pointerPressed();
    Element* target = captured_ ? captured_ : hitTest(x, y);
    if (!target) {
        lastPressValid_ = false;
        return;
    }
    if (timeMs < 0) {
        timeMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                     std::chrono::steady_clock::now().time_since_epoch())
                     .count();
    }
    const int64_t since = timeMs - lastPressMs_;
    const bool doubleClick = lastPressValid_ && lastPress_ == target &&
                             lastPressButton_ == button && since >= 0 && since <= doubleClickMs_;
    if (doubleClick) {
        lastPressValid_ = false;
    } else {
        lastPress_ = target;
        lastPressButton_ = button;
        lastPressMs_ = timeMs;
        lastPressValid_ = true;
    }
    if (!captured_) doubleClickPress_ = doubleClick;
    captured_ = target;
    capturedButton_ = int16_t(capturedButton_ | button);
    deliver(*target, doubleClick ? MouseEventKind::DblClick : MouseEventKind::Down, x, y, button,
            shift);
}

// The release that lets the last held button go ends the capture; it is a click when it happens
// over the pressed element, judged as the release arrives, and when the element is still
// loaded once the release handler has run.
void Surface::mouseUp(float x, float y, int16_t button, int16_t shift) {
    settle();
    if (!captured_) {
        if (Element* target = hitTest(x, y))
            deliver(*target, MouseEventKind::Up, x, y, button, shift);
        return;
    }
    Element* target = captured_;
    capturedButton_ = int16_t(capturedButton_ & ~button);
    const bool ends = capturedButton_ == 0;
    if (ends) captured_ = nullptr;
    // The release of a double click's second press is no click of its own.
    const bool over = ends && !doubleClickPress_ && hitTest(x, y) == target;
    const std::string name = target->name();
    const int16_t index = target->index();
    deliver(*target, MouseEventKind::Up, x, y, button, shift);
    if (!over) return;
    if (Element* still = findLoaded(*this, name, index)) {
        deliver(*still, MouseEventKind::Click, x, y, button, shift);
    }
}

// ---- Keyboard ----

bool Surface::keyDown(const KeyEvent& key) {
    settle();
    return keyboard_ && keyboard_->keyDown(key);
}

bool Surface::keyUp(const KeyEvent& key) {
    settle();
    return keyboard_ && keyboard_->keyUp(key);
}

void Surface::activationLost() {
    settle();
    if (keyboard_) keyboard_->activationLost();
}

void Surface::requestFieldFocus(const Element& field) {
    tell([&](SurfaceObserver& o) { o.fieldFocusRequested(field); });
}

ScreenPoint Surface::toScreen(float x, float y) const {
    if (screenMapper_) return screenMapper_(x, y);
    return {int32_t(std::lround(x / 15)), int32_t(std::lround(y / 15))};
}

// ---- Field input ----

namespace {

void runField(const std::map<std::string, std::vector<FieldHandler>>& handlers,
              const std::string& name, int16_t index, FieldEventKind kind) {
    auto it = handlers.find(name);
    if (it == handlers.end()) return;
    const std::vector<FieldHandler> copy = it->second;
    for (const FieldHandler& h : copy) h(index, kind);
}

}  // namespace

void Surface::userType(Element& textBox, std::string text) {
    settle();
    requireKind(textBox, ElementKind::TextBox);
    const std::string name = textBox.name();
    const int16_t index = textBox.index();
    textBox.setText(std::move(text));
    runField(fieldHandlers_, name, index, FieldEventKind::Change);
}

void Surface::userPick(Element& comboBox, int entry) {
    settle();
    requireKind(comboBox, ElementKind::ComboBox);
    const std::string name = comboBox.name();
    const int16_t index = comboBox.index();
    comboBox.setText(comboBox.item(entry));
    runField(fieldHandlers_, name, index, FieldEventKind::Click);
}

void Surface::userCloseUp(Element& datePicker, DateValue date) {
    settle();
    requireKind(datePicker, ElementKind::DatePicker);
    const std::string name = datePicker.name();
    const int16_t index = datePicker.index();
    datePicker.setDate(date);
    runField(fieldHandlers_, name, index, FieldEventKind::CloseUp);
}

}  // namespace corvane::host
