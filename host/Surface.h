// One control's drawing surface: its size, back colour, font and background picture, its single
// elements and element arrays, their front-to-back order, and the routing of mouse and field
// events to handlers registered by element name. Views paint from it and feed input into it.
//
// The surface's owner may put one update off (the main control's layout pass, which its adding
// calls ask for one after the other): it is made the moment anything reads or changes the scene
// (an element, an array, the order, a hit test, mouse or field input, a new observer), so that no
// one can tell that it waited, and a pass that nothing looked at before the next one is never
// made at all.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "host/ColumnIndex.h"
#include "host/Element.h"
#include "host/ElementArena.h"
#include "host/ElementArray.h"
#include "host/Font.h"
#include "host/Keys.h"
#include "host/SurfaceUpdates.h"
#include "host/TextMetrics.h"
#include "host/WindowServices.h"

namespace corvane::host {

// Told of every change so a view can repaint or keep its widgets in step.
class SurfaceObserver {
public:
    virtual ~SurfaceObserver() = default;
    virtual void elementChanged(const Element&) {}
    virtual void elementLoaded(const Element&) {}
    virtual void elementUnloaded(const Element&) {}
    virtual void orderChanged() {}
    virtual void surfaceChanged() {}  // size, back colour, font, background picture, repaint
    // The surface is being destroyed: an observer still registered lets go of it and of its
    // elements, which go with it. It is off the list already and reads nothing more of them.
    virtual void surfaceDestroyed() {}
    // The control asks for the keyboard to go into a field element, as a click into it would.
    virtual void fieldFocusRequested(const Element&) {}

    // Whether the observer must hear of each change as it is made. While one that must is
    // registered, nothing is put off: it would hear of fewer changes, or later. A view, which
    // only needs the scene as it stands when it next paints, answers false.
    virtual bool followsEveryChange() const { return true; }
    // An update was put off; it is made when the scene is next read (Surface::settle), which an
    // observer that answers false above arranges for, as a view does by scheduling its paint.
    virtual void updateDeferred() {}
};

enum class MouseEventKind { Move, Down, Up, Click, DblClick };

struct MouseEvent {
    MouseEventKind kind = MouseEventKind::Move;
    int16_t button = 0;  // 1 left, 2 right, 4 middle; 0 for a move with no button held
    int16_t shift = 0;
    float x = 0;  // twips, relative to the element that receives the event
    float y = 0;
};

// Receives the member index (-1 for a single element) and the event.
using MouseHandler = std::function<void(int16_t index, const MouseEvent&)>;

enum class FieldEventKind { Change, Click, CloseUp };
// A user action on a field element: text typed (Change), an entry picked (Click), a date
// chosen in a date picker's calendar (CloseUp).
using FieldHandler = std::function<void(int16_t index, FieldEventKind)>;

// Where a surface's keys go: the keyboard access of the control that owns it. Views hand it
// every key while wantsKeys() says so, and otherwise only Alt and F10, so that typing in the
// rest of the window is left alone.
class KeyboardSink {
public:
    virtual ~KeyboardSink() = default;
    // A key went down or up; true when the sink used it, so the view lets it go no further.
    virtual bool keyDown(const KeyEvent& key) = 0;
    virtual bool keyUp(const KeyEvent& key) = 0;
    // Whether key tips or the focus frame are shown, so that every key is the sink's.
    virtual bool wantsKeys() const = 0;
    // A mouse press on the surface, which comes before the press is delivered, and the window
    // losing activation; each ends keyboard access.
    virtual void pointerPressed() = 0;
    virtual void activationLost() = 0;
};

// Surface points in screen pixels, as a view knows them; without a view, surface pixels.
using ScreenMapper = std::function<ScreenPoint(float x, float y)>;

class Surface : public SurfaceUpdates {
public:
    Surface(std::string name, float width, float height,
            const TextMetrics& metrics = fixedTextMetrics());
    // The surface measures with the metrics for as long as it lives: a temporary will not do.
    Surface(std::string name, float width, float height, const TextMetrics&& metrics) = delete;
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
    // Tells the observers still registered that it goes.
    ~Surface();

    const std::string& name() const { return name_; }

    // Creating the design: each new element goes behind those created before it, so elements
    // are created frontmost first.
    Element& addSingle(const std::string& name, ElementKind kind, ElementProps props);
    ElementArray& addArray(const std::string& name, ElementKind kind, ElementProps props);

    // Lookups by name; an unknown name is a programming fault (std::logic_error). Names are
    // taken as views so that looking up a literal builds no string.
    Element& single(std::string_view name);
    ElementArray& array(std::string_view name);
    bool hasSingle(std::string_view name) const;
    bool hasArray(std::string_view name) const;

    // Every loaded element, frontmost first.
    const std::vector<Element*>& order() const;
    int zOrder(const Element& e) const;  // 0 = frontmost
    void bringToFront(Element& e);

    // The surface itself.
    float width() const { return width_; }
    float height() const { return height_; }
    // Error 6 for a size that is infinite or not a number, 380 for a negative one.
    void setWidth(float w);
    void setHeight(float h);
    int32_t backColor() const { return backColor_; }
    void setBackColor(int32_t c);
    const FontRef& font() const { return font_; }
    void setFont(FontRef f);
    const PictureRef& backgroundPicture() const { return background_; }
    void setBackgroundPicture(PictureRef p);
    void repaint();
    int repaintCount() const { return repaints_; }

    const TextMetrics& metrics() const { return *metrics_; }

    // A new observer hears of the changes from its registration on: an update that waits is
    // made before it is registered.
    void addObserver(SurfaceObserver* o);
    void removeObserver(SurfaceObserver* o);

    // ---- An update put off (see the top of this file) ----
    // The owner registers its update once; the update must bring the scene to what it would be
    // had it been made when last asked for.
    void setDeferredUpdate(std::function<void()> update);
    // Forgets the update and any wait for it without making it: for an owner that goes.
    void dropDeferredUpdate();
    // Asks for the update: puts it off and returns true when the surface may put it off (it then
    // runs at the next read or change of the scene, however many times it was asked for in
    // between), else returns false and the owner makes it now. Nothing is put off while putting
    // off is turned off or an observer that follows every change is registered.
    bool deferUpdate();
    // Whether this surface may put the update off; turning it off makes a waiting update now. A
    // surface starts with the process's setting.
    void setDeferring(bool on);
    bool deferring() const { return deferring_; }
    // The process's setting for surfaces made from now on: on unless the environment variable
    // CORVANE_DEFER_UPDATES is "0" when it is first asked for. Tests compare runs with it off.
    static void setDeferringByDefault(bool on);
    static bool deferringByDefault();

    // Mouse input in twips on the surface. Goes to the frontmost visible element under the point
    // (fields lie in front of pictures and labels); the element that got a press gets the moves
    // and the release until the release; a release over that element gives a click; a second
    // press on the same element within doubleClickMs of the first gives a double click instead
    // of a press, and its release gives no second click. Times are in milliseconds from any fixed
    // start; a negative time means now, read from the monotonic clock.
    void mouseMove(float x, float y, int16_t button = 0, int16_t shift = 0);
    void mouseDown(float x, float y, int16_t button, int16_t shift = 0, int64_t timeMs = -1);
    void mouseUp(float x, float y, int16_t button, int16_t shift = 0);
    void setDoubleClickMs(int64_t ms) { doubleClickMs_ = ms; }
    // The element that would get a press at the point, or null.
    Element* hitTest(float x, float y) const;

    // Keyboard input, for the sink the owner registered (not owned); without one keys do
    // nothing and return false. A mouse press tells the sink first.
    void setKeyboard(KeyboardSink* sink) { keyboard_ = sink; }
    KeyboardSink* keyboard() const { return keyboard_; }
    bool keyDown(const KeyEvent& key);
    bool keyUp(const KeyEvent& key);
    bool wantsKeys() const { return keyboard_ && keyboard_->wantsKeys(); }
    void activationLost();
    // Asks the views to put the keyboard into a field element.
    void requestFieldFocus(const Element& field);

    // Where a point of the surface is on the screen: a view that shows the surface sets the
    // mapping (null goes back to surface pixels).
    void setScreenMapper(ScreenMapper mapper) { screenMapper_ = std::move(mapper); }
    ScreenPoint toScreen(float x, float y) const;

    // onMouse and onField replace every handler of the element; addMouseHandler and
    // addFieldHandler add one, so that each part of a control can register what it needs on an
    // element. Handlers run in the order they were registered.
    void onMouse(const std::string& elementName, MouseHandler h);
    void onField(const std::string& elementName, FieldHandler h);
    void addMouseHandler(const std::string& elementName, MouseHandler h);
    void addFieldHandler(const std::string& elementName, FieldHandler h);

    // What a user does to a field element: the element's value changes, then its handler runs.
    void userType(Element& textBox, std::string text);
    void userPick(Element& comboBox, int entry);
    void userCloseUp(Element& datePicker, DateValue date);

    // Called by elements.
    // Inline, as setters call it all the time and usually nobody is watching.
    void notifyChanged(const Element& e) {
        if (!observers_.empty()) tellChanged(e);
    }
    void notifyLoaded(Element& e);
    void notifyUnloaded(Element& e);
    // An element's left edge or width changed: the index of hit areas is made again when next
    // asked.
    void notifyHitAreaMoved() { hitIndexStale_ = true; }

private:
    friend class ElementArray;
    void deliver(Element& e, MouseEventKind kind, float x, float y, int16_t button, int16_t shift);
    void place(Element& e, bool atFront);
    void refreshHitIndex() const;
    void unlink(Element& e);
    template <class F>
    void tell(F&& f) {
        if (!observers_.empty()) tellAll(f);
    }
    // Out of line, so that the callers, which usually find nobody watching, stay small.
    template <class F>
    [[gnu::noinline]] void tellAll(F& f);
    void tellChanged(const Element& e);

    std::string name_;
    float width_, height_;
    int32_t backColor_ = int32_t(0x8000000F);
    FontRef font_;
    PictureRef background_;
    int repaints_ = 0;
    const TextMetrics* metrics_;
    // Declared before the elements, so that it outlives them.
    ElementArena arena_;
    // Every rebuild looks up its arrays by name, and many names share long prefixes, so the
    // lookups hash the name once instead of comparing it along a tree path.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, ElementArena::Ptr, NameHash, std::equal_to<>> singles_;
    std::unordered_map<std::string, std::unique_ptr<ElementArray>, NameHash, std::equal_to<>>
        arrays_;
    // The order is a list linked through the elements, so that loading at the front, unloading
    // and bringing to the front cost the same however many elements there are; order() copies it
    // into a vector only when asked after a change.
    Element* front_ = nullptr;
    Element* back_ = nullptr;
    mutable std::vector<Element*> order_;
    mutable bool orderDirty_ = false;
    // The hit areas by column over the x axis, holding positions in order_; made again on the
    // first hit test after any change of order or of an element's left edge or width. Showing and
    // hiding, which is all a hover does, leaves it as it is: visibility is checked as it is used.
    mutable ColumnIndex hitIndex_;
    mutable bool hitIndexStale_ = true;
    std::vector<SurfaceObserver*> observers_;
    int eagerObservers_ = 0;  // those that follow every change
    bool deferring_;
    std::vector<std::vector<SurfaceObserver*>> snapshots_;  // one per notice under way
    size_t telling_ = 0;                                    // notices under way
    std::map<std::string, std::vector<MouseHandler>> mouseHandlers_;
    std::map<std::string, std::vector<FieldHandler>> fieldHandlers_;
    Element* captured_ = nullptr;
    int16_t capturedButton_ = 0;
    Element* lastPress_ = nullptr;
    int16_t lastPressButton_ = 0;
    int64_t lastPressMs_ = 0;
    bool lastPressValid_ = false;
    bool doubleClickPress_ = false;  // the held press was a double click
    int64_t doubleClickMs_ = 500;
    KeyboardSink* keyboard_ = nullptr;
    ScreenMapper screenMapper_;
};

}  // namespace corvane::host
