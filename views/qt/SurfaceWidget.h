// A widget that shows one surface live: it repaints only what the scene changed, stops painting
// while the window-update lock holds its window, feeds Qt's mouse events into the surface,
// shows the tooltips of the elements under the pointer and carries the field widgets. The keys
// of its window go to the surface's keyboard (key tips and focus) while the window is active.
#pragma once

#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/ColumnIndex.h"
#include "host/Font.h"
#include "host/Surface.h"
#include "host/WindowServices.h"
#include "views/qt/FieldWidgets.h"
#include "views/qt/SurfacePainter.h"

namespace corvane::views {

// Geometry stays in twips in the scene, 15 to a logical pixel; the widget paints into a back
// buffer at its device pixel ratio, at the 96 dpi the scene's fonts are measured at, so text and
// edges are crisp on a 200 % screen and take the room layout gave them.
//
// Damage: every element's area is remembered as it was last shown; a change to an element damages
// its old and its new area, a load or unload the area it covers, and a change to the surface or to
// the stacking order the whole widget. Only damaged areas are repainted, with the elements that
// lie over them, back to front. The widget is as high as the surface.
//
// Captions and stretched pictures cost far more to draw than to copy, so each is kept drawn in a
// layer and copied into place. Layers are found by what they show (caption, font, colours,
// alignment, size; picture and size), not by element, so the members a layout pass loads anew
// find the layers of the ones it unloaded. The least recently used go when they hold more than
// a few megabytes.
class SurfaceWidget : public QWidget, public host::SurfaceObserver {
    Q_OBJECT

public:
    explicit SurfaceWidget(QWidget* parent = nullptr);
    ~SurfaceWidget() override;

    // Shows the surface, or nothing; the widget lets go of the surface it showed before, and of
    // a surface that is destroyed while it shows it, showing nothing from then on.
    void setSurface(host::Surface* surface);
    host::Surface* surface() const { return surface_; }

    // The window whose window-update lock stops painting, and the services that hold the lock
    // and are told the cursor position; window 0 for none.
    void setLockWindow(host::WindowServices* services, host::WindowHandle window);
    bool paintingLocked() const;

    // What is damaged and not yet painted, in logical pixels.
    const QRegion& damage() const { return damage_; }
    // Paints the damage now instead of at the next turn of the event loop; nothing while the
    // lock holds.
    void repaintDamage();

    FieldWidgets* fields() const { return fields_.get(); }

    // Lets go of the drawn layers (they are made again as they are needed), to give back their
    // memory or to have the next repaint draw everything afresh.
    void clearCaches();

    QSize sizeHint() const override;

    // Scene notices.
    void elementChanged(const host::Element& e) override;
    void elementLoaded(const host::Element& e) override;
    void elementUnloaded(const host::Element& e) override;
    void orderChanged() override;
    void surfaceChanged() override;
    void surfaceDestroyed() override { setSurface(nullptr); }
    void fieldFocusRequested(const host::Element& e) override;
    // The widget paints the scene as it stands when it paints, so a layout the control puts off
    // is made when the paint it schedules comes (or when the pointer or a tooltip reads the scene
    // first).
    bool followsEveryChange() const override { return false; }
    void updateDeferred() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;
    // Watches the whole application for the keys, presses and deactivation of this window:
    // Alt and F10 show key tips wherever the keyboard is in the window (Alt only when the window
    // has no menu bar of its own, which owns Alt then), every key goes to the surface while they
    // or the focus frame show, and a press elsewhere or the window going inactive ends them.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // An element, the area it showed when last told of and its pixels whether shown or not, in
    // the back-to-front order of the surface unless orderStale_.
    struct Entry {
        const host::Element* element;
        QRect area;
        QRect box;
    };
    // What a layer shows. The key holds its picture, so a picture's address is never reused
    // while a layer is found by it.
    struct LayerKey {
        host::ElementKind kind = host::ElementKind::Image;
        std::string caption;
        host::FontDesc font;
        int32_t foreColor = 0, backColor = 0;
        int16_t backStyle = 0;
        host::Alignment alignment = host::Alignment::Left;
        float width = 0;
        host::PictureRef picture;
        QSize size;
        double dpr = 1;
        bool operator==(const LayerKey&) const = default;
    };
    struct LayerKeyHash {
        size_t operator()(const LayerKey& k) const;
    };
    struct Layer {
        QImage image;
        uint64_t lastUse = 0;
    };

    // The area an element paints: its pixels when it is visible and draws something, else
    // nothing. Field widgets paint themselves.
    static QRect shownArea(const host::Element& e);
    // Whether the entry, painted, covers all of the logical rectangle with opaque pixels.
    static bool hides(const Entry& entry, const QRect& logical);
    // The rectangles a paint of the damage paints.
    static std::vector<QRect> paintedRects(const QRegion& damage);
    static bool drawnInLayer(const host::Element& e);
    static LayerKey layerKey(const host::Element& e, QSize size, double dpr);
    void paintElement(QPainter& p, const SurfacePainter& painter, const Entry& entry, double dpr);
    void trimLayers();
    void addDamage(const QRect& area);
    void damageAll();
    void scheduleUpdate();
    void flushDamage();
    // Paints the damage inside area into the buffer.
    void renderDamage(const QRegion& area);
    void ensureBuffer();
    void followSurfaceHeight();
    void rememberAll();
    void press(QMouseEvent* event);
    void trackCursor(QMouseEvent* event);

    host::Surface* surface_ = nullptr;
    std::unique_ptr<FieldWidgets> fields_;
    std::vector<Entry> entries_;
    std::unordered_map<const host::Element*, size_t> slot_;
    bool orderStale_ = false;
    // The entries by column of their boxes, holding positions in entries_, so that painting a
    // small damage looks at the elements near it only. Made again before a paint after entries
    // come, go or move; showing and hiding leave it as it is.
    host::ColumnIndex paintIndex_;
    bool paintIndexStale_ = true;
    std::vector<uint32_t> nearDamage_;
    std::unordered_map<LayerKey, Layer, LayerKeyHash> layers_;
    size_t layerBytes_ = 0;
    uint64_t paints_ = 0;
    QRegion damage_;
    QImage buffer_;
    bool updateScheduled_ = false;
    // Polls the lock while damage waits for it: releasing the lock tells no one.
    QTimer lockPoll_;
    host::WindowServices* services_ = nullptr;
    host::WindowHandle lockWindow_ = 0;
    // The mouse buttons Qt reported pressed, to tell a double click's own press from its echo.
    Qt::MouseButtons held_;
};

}  // namespace corvane::views
