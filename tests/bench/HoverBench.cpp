// The cost of what a user's pointer does to a live ribbon on the offscreen platform: a mouse move
// that carries the hover from one button to the next, with the repaint of what changed, and a
// full repaint of a 1920-pixel-wide ribbon. The ribbons are built through the public calls with
// real font metrics, as a host builds them.
//
// Sections: the widget application; ribbons; the live ribbon; hover; full repaint.
#include <benchmark/benchmark.h>

#ifdef CORVANE_BENCH_QT

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "core/DEREdededUriderav.h"
#include "host/InMemoryContainer.h"
#include "host/InMemoryForm.h"
#include "host/InMemoryImageList.h"
#include "views/qt/DesktopHost.h"
#include "views/qt/QtTextMetrics.h"
#include "views/qt/SurfaceWidget.h"

namespace corvane {
namespace {

// ---- The widget application ----------------------------------------------------------------

// Widgets need a QApplication, made before anything else in the program makes the plain GUI
// application that font metrics want, so it is made while the program starts.
const bool haveWidgets = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    return views::ensureWidgetApplication();
}();

// ---- Ribbons -------------------------------------------------------------------------------

constexpr int PictureCount = 16;
constexpr float RibbonWidthTwips = 1920 * 15;

const std::shared_ptr<host::InMemoryImageList>& imageList() {
    static const std::shared_ptr<host::InMemoryImageList> list = [] {
        auto l = std::make_shared<host::InMemoryImageList>();
        for (int i = 0; i < PictureCount; ++i) l->add("pic" + std::to_string(i), 32, 32);
        return l;
    }();
    return list;
}

// T tabs of P categories of B buttons, each button with one of the sixteen pictures and a
// caption like "Paste 3".
void buildRibbon(core::DEREdededUriderav& c, int tabs, int categories, int buttons) {
    host::Flag yes = host::True, no = host::False;
    int button = 0;
    for (int t = 0; t < tabs; ++t) {
        std::string id = "tab" + std::to_string(t), caption = "Tab " + std::to_string(t);
        c.AddTab(id, caption, yes);
    }
    for (int t = 0; t < tabs; ++t) {
        for (int p = 0; p < categories; ++p) {
            std::string cat = "cat" + std::to_string(t) + "_" + std::to_string(p);
            std::string tab = "tab" + std::to_string(t), caption = "Group " + std::to_string(p);
            c.AddCat(cat, tab, caption, no, "");
            for (int b = 0; b < buttons; ++b, ++button) {
                std::string id = "btn" + std::to_string(button), parent = cat;
                std::string label = "Paste " + std::to_string(b), tip;
                host::Variant picture(int16_t(1 + button % PictureCount));
                host::Flag split = host::False;
                c.AddButton(id, parent, label, picture, no, tip, split);
            }
        }
    }
}

// ---- The live ribbon -----------------------------------------------------------------------

// A ribbon in a shown 1920-pixel-wide surface widget, its form as wide.
struct LiveRibbon {
    LiveRibbon(int tabs, int categories, int buttons)
        : container(std::make_shared<host::InMemoryForm>(RibbonWidthTwips, 9000)),
          control(std::make_shared<core::DEREdededUriderav>(&container, metrics())) {
        control->Initialize();
        control->InitProperties();
        control->ImageList(host::Variant(imageList()));
        control->Show();
        buildRibbon(*control, tabs, categories, buttons);
        control->Resize();
        widget.setSurface(&control->surface());
        widget.resize(1920, widget.sizeHint().height());
        widget.show();
        exposed = QTest::qWaitForWindowExposed(&widget);
        widget.repaint();
    }
    ~LiveRibbon() { widget.setSurface(nullptr); }

    static const host::TextMetrics& metrics() {
        static const views::QtTextMetrics font;
        return font;
    }

    // The middle of member k of ButMouse, the hit area over item k, in widget pixels.
    QPointF itemCentre(int k) {
        const host::Element& hit = control->surface().array("ButMouse")[k];
        return QPointF((hit.left() + hit.width() / 2) / 15, (hit.top() + hit.height() / 2) / 15);
    }

    void moveTo(QPointF at) {
        QMouseEvent move(QEvent::MouseMove, at, widget.mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(&widget, &move);
    }

    host::InMemoryContainer container;
    std::shared_ptr<core::DEREdededUriderav> control;
    views::SurfaceWidget widget;
    bool exposed = false;
};

// Building a ribbon of a thousand buttons one call at a time takes long, and a benchmark's
// function runs several times while its iterations are fitted: each shape is built once. The
// ribbons are left to the process's end unreleased, since their widgets cannot be destroyed
// once the toolkit's statics are going.
LiveRibbon& liveRibbon(int tabs, int categories, int buttons) {
    static auto* built = new std::map<std::tuple<int, int, int>, std::unique_ptr<LiveRibbon>>;
    std::unique_ptr<LiveRibbon>& r = (*built)[{tabs, categories, buttons}];
    if (!r) r = std::make_unique<LiveRibbon>(tabs, categories, buttons);
    return *r;
}

// ---- Hover ---------------------------------------------------------------------------------

// Arguments: tabs, categories per tab, buttons per category. Each iteration moves the pointer
// onto the other of the first two buttons and repaints what the move changed.
void BM_HoverNextButton(benchmark::State& state) {
    if (!haveWidgets) {
        state.SkipWithError("no widget application");
        return;
    }
    LiveRibbon& ribbon = liveRibbon(int(state.range(0)), int(state.range(1)), int(state.range(2)));
    if (!ribbon.exposed) {
        state.SkipWithError("the ribbon's window was never shown");
        return;
    }
    const QPointF first = ribbon.itemCentre(1), second = ribbon.itemCentre(2);
    ribbon.moveTo(first);
    ribbon.widget.repaintDamage();
    ribbon.moveTo(second);
    const QRegion damage = ribbon.widget.damage();
    if (damage.isEmpty()) {
        state.SkipWithError("moving onto the next button changed nothing on the ribbon");
        return;
    }
    double damaged = 0;
    for (const QRect& r : damage) damaged += double(r.width()) * r.height();
    ribbon.widget.repaintDamage();

    bool onFirst = false;
    for (auto _ : state) {
        ribbon.moveTo(onFirst ? second : first);
        onFirst = !onFirst;
        ribbon.widget.repaintDamage();
    }
    if (!ribbon.widget.damage().isEmpty()) state.SkipWithError("the damage was not repainted");
    QCoreApplication::processEvents();
    state.counters["items"] = double(ribbon.control->surface().array("ButMouse").count() - 1);
    state.counters["repainted_px"] = damaged;
    state.counters["ribbon_px"] = 1920.0 * ribbon.widget.height();
}

// The same moves without the repaint, which is left out of the timing: the share of the
// control's own hover handling in the figure above.
void BM_HoverNextButtonSceneOnly(benchmark::State& state) {
    if (!haveWidgets) {
        state.SkipWithError("no widget application");
        return;
    }
    LiveRibbon& ribbon = liveRibbon(int(state.range(0)), int(state.range(1)), int(state.range(2)));
    const QPointF first = ribbon.itemCentre(1), second = ribbon.itemCentre(2);
    bool onFirst = false;
    for (auto _ : state) {
        ribbon.moveTo(onFirst ? second : first);
        onFirst = !onFirst;
        state.PauseTiming();
        ribbon.widget.repaintDamage();
        state.ResumeTiming();
    }
    QCoreApplication::processEvents();
}

BENCHMARK(BM_HoverNextButtonSceneOnly)
    ->Args({5, 6, 8})
    ->Args({1, 1, 1000})
    ->ArgNames({"T", "P", "B"})
    ->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_HoverNextButton)
    ->Args({5, 6, 8})
    ->Args({1, 1, 1000})
    ->ArgNames({"T", "P", "B"})
    ->Unit(benchmark::kMicrosecond);

// ---- Full repaint --------------------------------------------------------------------------

// Arguments: tabs, categories per tab, buttons per category, and whether the drawn layers of
// captions and stretched pictures are kept from one repaint to the next (1) or dropped before
// each, so every caption is laid out and drawn again (0).
void BM_FullRepaint(benchmark::State& state) {
    if (!haveWidgets) {
        state.SkipWithError("no widget application");
        return;
    }
    LiveRibbon& ribbon = liveRibbon(int(state.range(0)), int(state.range(1)), int(state.range(2)));
    if (!ribbon.exposed) {
        state.SkipWithError("the ribbon's window was never shown");
        return;
    }
    const bool keepLayers = state.range(3) != 0;
    for (auto _ : state) {
        if (!keepLayers) ribbon.widget.clearCaches();
        ribbon.control->surface().repaint();
        ribbon.widget.repaintDamage();
    }
    if (!ribbon.widget.damage().isEmpty()) state.SkipWithError("the damage was not repainted");
    QCoreApplication::processEvents();
    state.counters["ribbon_px"] = 1920.0 * ribbon.widget.height();
    state.counters["elements"] = double(ribbon.control->surface().order().size());
}

BENCHMARK(BM_FullRepaint)
    ->Args({5, 6, 8, 1})
    ->Args({5, 6, 8, 0})
    ->ArgNames({"T", "P", "B", "layers"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace corvane

#endif  // CORVANE_BENCH_QT
