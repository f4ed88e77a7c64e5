// The cost of what a user's pointer does to a live ribbon in a window painted with GDI: a mouse
// move that carries the hover from one button to the next with the repaint of what changed, and
// a full repaint of a 1920-pixel-wide ribbon. The ribbons are built by the script runner through
// the dispatch table, with the view's text metrics. Each figure is the median over many runs of
// the mean time of one step in a run, with the fastest and slowest runs beside it; nothing passes
// or fails.
//
//   win_view_bench [--runs N] [--shot FOLDER]
//
// --shot also writes FOLDER/ribbon-568.bmp (the measured ribbon, hovered) and
// FOLDER/ribbon-fields.bmp (a ribbon with field controls), as the windows show them.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "tools/corvane/ScriptParser.h"
#include "tools/corvane/ScriptRunner.h"
#include "views/win/WinView.h"

namespace {

using corvane::views::win::GdiPainter;
using corvane::views::win::SurfaceWindow;

void pump() {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

double nowUs() {
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        ::QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER t;
    ::QueryPerformanceCounter(&t);
    return double(t.QuadPart) * 1e6 / double(frequency.QuadPart);
}

// T tabs of P categories of B buttons, each button with one of sixteen 32 x 32 pictures and a
// caption like "Paste 3", as a script.
std::string ribbonScript(int tabs, int categories, int buttons) {
    std::ostringstream s;
    s << "Host.FormSize 28800, 9000\n";
    for (int i = 0; i < 16; ++i) s << "Host.ImageList.Add \"pic" << i << "\", 32, 32\n";
    s << "ImageList = Host.ImageList\n";
    for (int t = 0; t < tabs; ++t) s << "AddTab \"tab" << t << "\", \"Tab " << t << "\", True\n";
    int button = 0;
    for (int t = 0; t < tabs; ++t) {
        for (int p = 0; p < categories; ++p) {
            s << "AddCat \"cat" << t << "_" << p << "\", \"tab" << t << "\", \"Group " << p
              << "\", False, \"\"\n";
            for (int b = 0; b < buttons; ++b, ++button) {
                s << "AddButton \"btn" << button << "\", \"cat" << t << "_" << p << "\", \"Paste "
                  << b << "\", \"pic" << button % 16 << "\", False, \"\", False\n";
            }
        }
    }
    return s.str();
}

const char* fieldsScript = R"(Host.FormSize 28800, 9000
Host.ImageList.Add "a", 32, 32
Host.ImageList.Add "b", 16, 16
ImageList = Host.ImageList
Caption = "Report - Writer"
AddTab "home", "Home", True
AddTab "ins", "Insert", True
AddCat "doc", "home", "Document", False, ""
AddDatePicker "due", "doc", "Due Date", "The due date", "dpDue", 1355, "dd.mm.yyyy"
AddProgressBar "words", "doc", "Words", "Words written", "progWords", 1500, 0, 5000
AddCat "clip", "home", "Clipboard", True, "Clip tip"
AddButton "paste", "clip", "Paste", "a", True, "Paste it", False
AddButton "cut", "clip", "Cut", "b", False, "Cut it", False
AddCat "para", "home", "Paragraph", False, ""
AddTextBox "indent", "para", "Indent", "Left indent", "txtIndent", 750
AddCat "font", "home", "Font", False, ""
AddComboBox "fontname", "font", "Font", "Font name", "cboFont", 1800
AddComboBoxItem "cboFont", "Tahoma"
AddComboBoxItem "cboFont", "Verdana"
TextBoxSetText "txtIndent", "0 cm"
DatePickerSetDate "dpDue", "2024-03-29"
ProgressBarUpdate "progWords", 3200
ComboBoxRefresh
Resize
Host.Pick "cboBox", 6, 0
)";

// A ribbon built by a script in a shown 1920-pixel-wide window.
struct LiveRibbon {
    explicit LiveRibbon(const std::string& script)
        : runner(out, corvane::views::win::viewTextMetrics()),
          window(nullptr, RECT{0, 0, 1920, 100}) {
        runner.run(parser.parse(script, "bench.script"));
        window.setSurface(&runner.control().surface());
        pump();
        window.repaintDamage();
    }
    POINT itemCentre(int k) {
        const RECT r = GdiPainter::pixelRect(runner.control().surface().array("ButMouse")[k]);
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    void moveTo(POINT p) { ::SendMessageW(window.hwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y)); }
    std::ostringstream out;
    corvane::cli::ScriptRunner runner;
    corvane::cli::ScriptParser parser;
    SurfaceWindow window;
};

// Runs step `iterations` times per run, `runs` runs, and prints the median, fastest and slowest
// mean time of one step in microseconds.
void measure(const char* name, int runs, int iterations, const std::function<void()>& step) {
    step();  // warm: pictures converted, fonts made
    std::vector<double> means;
    for (int r = 0; r < runs; ++r) {
        const double start = nowUs();
        for (int i = 0; i < iterations; ++i) step();
        means.push_back((nowUs() - start) / iterations);
    }
    std::sort(means.begin(), means.end());
    std::printf("%-40s median %9.1f us   min %9.1f   max %9.1f   (%d runs of %d)\n", name,
                means[means.size() / 2], means.front(), means.back(), runs, iterations);
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 21;
    std::string shot;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--shot") == 0 && i + 1 < argc)
            shot = argv[++i];
    }
    const char* metrics = std::getenv("CORVANE_METRICS");
    std::printf("metrics: %s\n", metrics && std::strcmp(metrics, "fixed") == 0 ? "fixed" : "GDI");

    LiveRibbon ribbon(ribbonScript(5, 6, 8));
    SurfaceWindow& w = ribbon.window;
    std::printf("ribbon (5, 6, 8): %d x %d pixels, %zu elements, %d items\n", w.bufferWidth(),
                w.bufferHeight(), ribbon.runner.control().surface().order().size(),
                int(ribbon.runner.control().surface().array("ButMouse").count()) - 1);

    const POINT first = ribbon.itemCentre(1), second = ribbon.itemCentre(2);
    ribbon.moveTo(first);
    w.repaintDamage();
    ribbon.moveTo(second);
    std::printf("hover damage: %.0f pixels\n", w.damage().area());
    w.repaintDamage();
    bool onFirst = false;
    auto hover = [&] {
        ribbon.moveTo(onFirst ? second : first);
        onFirst = !onFirst;
        w.repaintDamage();
    };
    measure("hover to the next button + repaint", runs, 200, hover);
    auto sceneOnly = [&] {
        ribbon.moveTo(onFirst ? second : first);
        onFirst = !onFirst;
    };
    // The same moves with no repaint: the share of the control's own hover handling. The damage
    // they leave is the same two buttons' areas however many moves there are.
    measure("hover to the next button, no repaint", runs, 200, sceneOnly);
    w.repaintDamage();
    measure("full repaint, pictures kept", runs, 20, [&] {
        ribbon.runner.control().surface().repaint();
        w.repaintDamage();
    });
    measure("full repaint, pictures converted again", runs, 10, [&] {
        w.clearCaches();
        ribbon.runner.control().surface().repaint();
        w.repaintDamage();
    });

    if (!shot.empty()) {
        ribbon.moveTo(first);
        w.repaintDamage();
        corvane::views::win::writeBmp(w.grab(), shot + "/ribbon-568.bmp");
        LiveRibbon fields(fieldsScript);
        fields.moveTo(fields.itemCentre(3));
        fields.window.repaintDamage();
        corvane::views::win::writeBmp(fields.window.grab(), shot + "/ribbon-fields.bmp");
        std::printf("wrote %s/ribbon-568.bmp and %s/ribbon-fields.bmp\n", shot.c_str(),
                    shot.c_str());
    }
    return 0;
}
