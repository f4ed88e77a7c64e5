// The cost of building a ribbon through the public calls, whose layout passes wait for the first
// read of the scene; of the one pass that read makes, the layout-once figure a build is held to;
// of one Refresh; and the memory a built ribbon holds. Each shape is measured with the fixed
// metrics and, in builds with the Qt view, with real font metrics.
//
// Sections: metrics; the ribbon shapes and their calls; build; one pass; the calls alone;
// Refresh; memory; main.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/DEREdededUriderav.h"
#include "host/InMemoryImageList.h"
#include "host/TextMetrics.h"

#ifdef CORVANE_BENCH_QT
#include "views/qt/QtTextMetrics.h"
#endif

namespace corvane {
namespace {

// ---- Metrics -------------------------------------------------------------------------------

enum MetricsKind : int64_t { Fixed = 0, Font = 1 };

const host::TextMetrics* metricsFor(int64_t kind) {
    if (kind == Fixed) return &host::fixedTextMetrics();
#ifdef CORVANE_BENCH_QT
    static const views::QtTextMetrics font;
    return &font;
#else
    return nullptr;
#endif
}

const char* metricsName(int64_t kind) {
    return kind == Fixed ? "fixed" : "font";
}

// ---- The ribbon shapes and their calls -----------------------------------------------------

constexpr int PictureCount = 16;

// Sixteen different 32 x 32 pictures, made once.
const std::shared_ptr<host::InMemoryImageList>& imageList() {
    static const std::shared_ptr<host::InMemoryImageList> list = [] {
        auto l = std::make_shared<host::InMemoryImageList>();
        for (int i = 0; i < PictureCount; ++i) l->add("pic" + std::to_string(i), 32, 32);
        return l;
    }();
    return list;
}

struct Call {
    enum Kind { Tab, Category, Button } kind;
    std::string id, parent, caption;
    int16_t picture = 0;
};

// The calls that build T tabs of P categories of B buttons: the tabs first, then each category
// followed by its buttons, the buttons cycling through the sixteen pictures.
std::vector<Call> ribbonCalls(int tabs, int categories, int buttons) {
    std::vector<Call> calls;
    int button = 0;
    for (int t = 0; t < tabs; ++t) {
        calls.push_back({Call::Tab, "tab" + std::to_string(t), "", "Tab " + std::to_string(t)});
    }
    for (int t = 0; t < tabs; ++t) {
        for (int p = 0; p < categories; ++p) {
            const std::string cat = "cat" + std::to_string(t) + "_" + std::to_string(p);
            calls.push_back(
                {Call::Category, cat, "tab" + std::to_string(t), "Group " + std::to_string(p)});
            for (int b = 0; b < buttons; ++b, ++button) {
                calls.push_back({Call::Button, "btn" + std::to_string(button), cat,
                                 "Paste " + std::to_string(b), int16_t(1 + button % PictureCount)});
            }
        }
    }
    return calls;
}

// One public call, with the caller's own variables as the interface passes them.
void run(core::DEREdededUriderav& c, const Call& call) {
    std::string id = call.id, parent = call.parent, caption = call.caption;
    host::Flag yes = host::True, no = host::False;
    switch (call.kind) {
        case Call::Tab:
            c.AddTab(id, caption, yes);
            break;
        case Call::Category:
            c.AddCat(id, parent, caption, no, "");
            break;
        case Call::Button: {
            host::Variant picture(call.picture);
            std::string toolTip;
            host::Flag split = host::False;
            c.AddButton(id, parent, caption, picture, no, toolTip, split);
            break;
        }
    }
}

// An initialised control with the standard theme and the image list, nothing added yet.
std::unique_ptr<core::DEREdededUriderav> emptyControl(const host::TextMetrics& metrics) {
    auto c = std::make_unique<core::DEREdededUriderav>(nullptr, metrics);
    c->Initialize();
    c->ImageList(host::Variant(imageList()));
    return c;
}

// ---- Build ---------------------------------------------------------------------------------

// Makes the calls of the shape the arguments give on a new control each iteration, timing the
// calls and, when readScene is set, a read of the scene after them.
void timeCalls(benchmark::State& state, bool readScene) {
    const host::TextMetrics* metrics = metricsFor(state.range(3));
    if (!metrics) {
        state.SkipWithError("real font metrics need the Qt view");
        return;
    }
    const std::vector<Call> calls =
        ribbonCalls(int(state.range(0)), int(state.range(1)), int(state.range(2)));
    for (auto _ : state) {
        state.PauseTiming();
        auto c = emptyControl(*metrics);
        state.ResumeTiming();
        for (const Call& call : calls) run(*c, call);
        if (readScene) benchmark::DoNotOptimize(c->surface().order().size());
        state.PauseTiming();
        c.reset();
        state.ResumeTiming();
    }
    state.SetLabel(metricsName(state.range(3)));
    state.counters["calls"] = double(calls.size());
    state.counters["seconds_per_call"] =
        benchmark::Counter(double(calls.size()), benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert);
}

// Arguments: tabs, categories per tab, buttons per category, metrics. The build ends with a read
// of the scene, which makes the pass the calls put off, as a host's first paint does.
void BM_BuildRibbon(benchmark::State& state) {
    timeCalls(state, true);
}

void buildShapes(benchmark::internal::Benchmark* b) {
    for (int64_t metrics : {Fixed, Font}) {
        for (auto shape : {std::vector<int64_t>{1, 1, 10},
                           {1, 1, 100},
                           {1, 1, 1000},
                           {1, 1, 5000},
                           {5, 6, 8},
                           {10, 10, 10}}) {
            b->Args({shape[0], shape[1], shape[2], metrics});
        }
    }
    b->ArgNames({"T", "P", "B", "font"})->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_BuildRibbon)->Apply(buildShapes);

// ---- One pass ------------------------------------------------------------------------------

// The layout-once figure: the one pass over a ribbon whose calls were all made, as the build above
// ends with it, from a control that has never laid out (every member made for the first time).
// Arguments as for the build.
void BM_OnePass(benchmark::State& state) {
    const host::TextMetrics* metrics = metricsFor(state.range(3));
    if (!metrics) {
        state.SkipWithError("real font metrics need the Qt view");
        return;
    }
    const std::vector<Call> calls =
        ribbonCalls(int(state.range(0)), int(state.range(1)), int(state.range(2)));
    for (auto _ : state) {
        state.PauseTiming();
        auto c = emptyControl(*metrics);
        for (const Call& call : calls) run(*c, call);
        if (!c->surface().updatePending()) {
            state.SkipWithError("the calls left no pass waiting");
            return;
        }
        state.ResumeTiming();
        c->surface().settle();
        state.PauseTiming();
        c.reset();
        state.ResumeTiming();
    }
    state.SetLabel(metricsName(state.range(3)));
}

BENCHMARK(BM_OnePass)->Apply(buildShapes);

// ---- The calls alone ----------------------------------------------------------------------

// The calls alone, with the pass they ask for left waiting: what the build costs beyond its
// one pass. Arguments as for the build.
void BM_CallsOnly(benchmark::State& state) {
    timeCalls(state, false);
}

BENCHMARK(BM_CallsOnly)->Apply(buildShapes);

// ---- Refresh -------------------------------------------------------------------------------

void BM_RefreshRibbon(benchmark::State& state) {
    const host::TextMetrics* metrics = metricsFor(state.range(3));
    if (!metrics) {
        state.SkipWithError("real font metrics need the Qt view");
        return;
    }
    auto c = emptyControl(*metrics);
    for (const Call& call :
         ribbonCalls(int(state.range(0)), int(state.range(1)), int(state.range(2)))) {
        run(*c, call);
    }
    for (auto _ : state) c->Refresh();
    state.SetLabel(metricsName(state.range(3)));
}

BENCHMARK(BM_RefreshRibbon)
    ->Args({10, 10, 10, Fixed})
    ->Args({10, 10, 10, Font})
    ->Args({1, 1, 1000, Fixed})
    ->Args({1, 1, 5000, Fixed})
    ->ArgNames({"T", "P", "B", "font"})
    ->Unit(benchmark::kMillisecond);

// ---- Memory --------------------------------------------------------------------------------

// A "Vm..." line of /proc/self/status in bytes, or -1.
double statusBytes(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(key) + ":";
    while (std::getline(status, line)) {
        if (line.rfind(prefix, 0) == 0) return std::atof(line.c_str() + prefix.size()) * 1024;
    }
    return -1;
}

// Lets the peak resident size start again from the current one.
bool resetPeakResident() {
    std::FILE* f = std::fopen("/proc/self/clear_refs", "w");
    if (!f) return false;
    const bool ok = std::fputs("5", f) >= 0;
    return std::fclose(f) == 0 && ok;
}

// What building the ribbon adds to an empty control: the peak resident size reached while
// building, and the heap still in use once it is built and read (the read makes the pass the
// calls put off, so the elements it loads are counted). One iteration; the time is not the point.
void BM_RibbonMemory(benchmark::State& state) {
    const host::TextMetrics* metrics = metricsFor(state.range(3));
    if (!metrics) {
        state.SkipWithError("real font metrics need the Qt view");
        return;
    }
    const std::vector<Call> calls =
        ribbonCalls(int(state.range(0)), int(state.range(1)), int(state.range(2)));
    double peak = 0, heap = 0;
    for (auto _ : state) {
        auto c = emptyControl(*metrics);
        malloc_trim(0);
        const bool reset = resetPeakResident();
        const double residentBefore = statusBytes("VmRSS");
        const size_t heapBefore = mallinfo2().uordblks;
        for (const Call& call : calls) run(*c, call);
        c->surface().settle();
        const size_t heapAfter = mallinfo2().uordblks;
        if (!reset) {
            state.SkipWithError("cannot reset the peak resident size");
            return;
        }
        peak = statusBytes("VmHWM") - residentBefore;
        heap = double(heapAfter) - double(heapBefore);
    }
    state.SetLabel(metricsName(state.range(3)));
    state.counters["peak_rss_bytes"] = peak;
    state.counters["heap_bytes"] = heap;
    const double items = double(state.range(0) * state.range(1) * state.range(2));
    state.counters["heap_bytes_per_item"] = heap / items;
}

BENCHMARK(BM_RibbonMemory)
    ->Args({10, 10, 10, Fixed})
    ->Args({10, 10, 10, Font})
    ->Args({1, 1, 1000, Fixed})
    ->Args({1, 1, 5000, Fixed})
    ->ArgNames({"T", "P", "B", "font"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace corvane

// ---- main ----------------------------------------------------------------------------------

// Real font metrics need a GUI application; the offscreen platform needs no display.
int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
