// The GDI view under Wine: fonts and metrics, painting of pictures and labels, a ribbon built
// through the dispatch table shown in a live window, hover repaints, field controls, mouse
// messages, the window-update lock, tooltips and keys.
//
// Sections: helpers; fonts and metrics; painting; the live ribbon; fields; mouse; lock and
// tooltips; keys.
#include <gtest/gtest.h>
#include <windows.h>

// After windows.h, which it needs.
#include <commctrl.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "host/Dates.h"
#include "host/Picture.h"
#include "host/Surface.h"
#include "host/WindowServices.h"
#include "tools/corvane/ScriptParser.h"
#include "tools/corvane/ScriptRunner.h"
#include "views/win/WinKeys.h"
#include "views/win/WinView.h"

namespace corvane::views::win {
namespace {

using host::Element;
using host::ElementKind;
using host::ElementProps;

// ---- Helpers ---------------------------------------------------------------------------------

// Handles every message waiting for this thread's windows.
void pump() {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

uint32_t rgb(uint32_t r, uint32_t g, uint32_t b) {
    return r << 16 | g << 8 | b;
}

LPARAM at(int x, int y) {
    return MAKELPARAM(x, y);
}

// The centre of an element in window pixels.
POINT centre(const Element& e) {
    const RECT r = GdiPainter::pixelRect(e);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

std::wstring classOf(HWND w) {
    wchar_t name[64] = {};
    ::GetClassNameW(w, name, 64);
    return name;
}

RECT rectInParent(HWND w) {
    RECT r{};
    ::GetWindowRect(w, &r);
    ::MapWindowPoints(nullptr, ::GetParent(w), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

bool sameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::string show(const RECT& r) {
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" +
           std::to_string(r.right) + "," + std::to_string(r.bottom) + ")";
}

// The fixed metrics, chosen the way a host chooses them: through the environment.
const host::TextMetrics& fixedMetrics() {
    setenv("CORVANE_METRICS", "fixed", 1);
    const host::TextMetrics& m = viewTextMetrics();
    unsetenv("CORVANE_METRICS");
    return m;
}

// A ribbon of the main control built by a script through the dispatch table, with fixed
// metrics, shown in a live 1920-pixel-wide window.
class LiveRibbon {
public:
    static constexpr const char* Script = R"(Host.FormSize 28800, 9000
Host.ImageList.Add "a", 32, 32
Host.ImageList.Add "b", 16, 16
ImageList = Host.ImageList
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
)";
    // The items in the order the script adds them.
    enum Item : int16_t { Due = 1, Words, Paste, Cut, Indent, FontName };

    LiveRibbon() : runner_(out_, fixedMetrics()), window_(nullptr, RECT{0, 0, 1920, 100}) {
        run(Script);
        window_.setSurface(&surface());
        pump();
        window_.repaintDamage();
    }

    void run(const std::string& text) { runner_.run(parser_.parse(text, "ribbon.script")); }
    std::string output() const { return out_.str(); }
    host::Surface& surface() { return runner_.control().surface(); }
    SurfaceWindow& window() { return window_; }
    Element& member(const char* name, int16_t k) { return surface().array(name)[k]; }

    void send(UINT message, WPARAM keys, POINT p) {
        ::SendMessageW(window_.hwnd(), message, keys, at(p.x, p.y));
    }
    // A click on tab k, as the user makes it.
    void clickTab(int16_t k) {
        surface().setDoubleClickMs(-1);
        const POINT p = centre(member("TabMouse", k));
        send(WM_MOUSEMOVE, 0, p);
        send(WM_LBUTTONDOWN, MK_LBUTTON, p);
        send(WM_LBUTTONUP, 0, p);
    }

private:
    std::ostringstream out_;
    cli::ScriptRunner runner_;
    cli::ScriptParser parser_;
    SurfaceWindow window_;
};

// ---- Fonts and metrics -----------------------------------------------------------------------

// The faces the controls name are the faces GDI draws, not Wine's stand-ins for them.
TEST(GdiFonts, NamedFacesAreTheFacesDrawn) {
    const std::wstring verdana = GdiFonts::installed(L"Verdana") ? L"Verdana" : L"DejaVu Sans";
    struct Case {
        const char* name;
        std::wstring drawn;
    } cases[] = {
        {"Tahoma", L"Tahoma"},
        {"tahoma", L"Tahoma"},
        {"MS Sans Serif", L"MS Sans Serif"},
        {"Verdana", verdana},
    };
    for (const Case& c : cases) {
        host::FontDesc desc;
        desc.name = c.name;
        for (bool bold : {false, true}) {
            desc.bold = bold;
            EXPECT_EQ(_wcsicmp(GdiFonts::drawnFace(GdiFonts::font(desc)).c_str(), c.drawn.c_str()),
                      0)
                << c.name << (bold ? " bold" : "");
        }
    }
}

TEST(GdiTextMetrics, MeasuresLinesInTheDrawnFont) {
    GdiTextMetrics metrics;
    host::FontDesc tahoma;
    HFONT font = GdiFonts::font(tahoma);
    const int line = GdiFonts::lineMetrics(font).height;
    ASSERT_GT(line, 0);
    auto extent = [&](const wchar_t* text) {
        HDC dc = GdiFonts::measureDC();
        HGDIOBJ old = ::SelectObject(dc, font);
        SIZE s{};
        ::GetTextExtentPoint32W(dc, text, int(wcslen(text)), &s);
        ::SelectObject(dc, old);
        return float(s.cx * 15);
    };
    EXPECT_EQ(metrics.measure("", tahoma), (host::TextSize{0, float(line * 15)}));
    EXPECT_EQ(metrics.measure("Paste", tahoma),
              (host::TextSize{extent(L"Paste"), float(line * 15)}));
    EXPECT_EQ(metrics.measure("ab\r\nlonger line\r\n", tahoma),
              (host::TextSize{extent(L"longer line"), float(3 * line * 15)}));
    EXPECT_EQ(metrics.measure("\xC3\xA9t\xC3\xA9", tahoma).width, extent(L"\u00E9t\u00E9"));
    host::FontDesc bold = tahoma;
    bold.bold = true;
    EXPECT_GT(metrics.measure("Paste Special", bold).width,
              metrics.measure("Paste Special", tahoma).width);
}

TEST(GdiTextMetrics, FixedMetricsChosenByTheEnvironment) {
    unsetenv("CORVANE_METRICS");
    EXPECT_NE(dynamic_cast<const GdiTextMetrics*>(&viewTextMetrics()), nullptr);
    const host::TextMetrics& fixed = fixedMetrics();
    host::FontDesc big;
    big.size = 30;
    EXPECT_EQ(fixed.measure("Paste\r\nit", big), (host::TextSize{300, 390}));
}

// ---- Painting --------------------------------------------------------------------------------

// A surface of our own, 200 x 60 pixels, blue.
struct SmallSurface {
    SmallSurface() : surface("Test", 3000, 900) { surface.setBackColor(0xFF0000); }
    Element& add(const char* name, ElementKind kind, ElementProps props) {
        return surface.addSingle(name, kind, std::move(props));
    }
    host::Surface surface;
};

TEST(GdiPainter, PicturesKeepTransparencyAndStretch) {
    SmallSurface s;
    // A 2 x 2 picture: opaque red, transparent, half-transparent white, opaque green.
    auto picture = std::make_shared<host::Picture>(
        2, 2, std::vector<uint32_t>{0xFFFF0000, 0x00000000, 0x80FFFFFF, 0xFF00FF00}, "test");
    ElementProps plain;
    plain.left = 150;
    plain.top = 150;
    plain.width = 75;
    plain.height = 75;
    plain.picture = picture;
    s.add("plain", ElementKind::Image, plain);
    ElementProps stretched = plain;
    stretched.left = 1500;
    stretched.width = 300;
    stretched.height = 300;
    stretched.stretch = true;
    s.add("stretched", ElementKind::Image, stretched);
    const RenderedSurface out = renderSurface(s.surface);
    ASSERT_EQ(out.width, 200);
    ASSERT_EQ(out.height, 60);
    const uint32_t blue = rgb(0, 0, 255);
    EXPECT_EQ(out.pixel(10, 10), rgb(255, 0, 0));
    EXPECT_EQ(out.pixel(11, 10), blue);
    EXPECT_EQ(out.pixel(11, 11), rgb(0, 255, 0));
    // Half white over blue.
    const uint32_t half = out.pixel(10, 11);
    EXPECT_NEAR(int(half >> 16), 128, 2);
    EXPECT_NEAR(int(half & 0xFF), 255, 1);
    // Just outside the picture's own size the element shows what lies behind.
    EXPECT_EQ(out.pixel(12, 10), blue);
    // Stretched to 20 x 20 pixels: the corners keep the corner colours.
    EXPECT_EQ(out.pixel(100, 10), rgb(255, 0, 0));
    EXPECT_EQ(out.pixel(119, 29), rgb(0, 255, 0));
    EXPECT_EQ(out.pixel(119, 10), blue);
    EXPECT_EQ(out.pixel(120, 10), blue);
}

// The columns and rows of a rectangle holding pixels other than back.
RECT inkBox(const RenderedSurface& out, const RECT& r, uint32_t back) {
    RECT box{r.right, r.bottom, r.left, r.top};
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            if (out.pixel(x, y) == back) continue;
            box.left = std::min<LONG>(box.left, x);
            box.top = std::min<LONG>(box.top, y);
            box.right = std::max<LONG>(box.right, x + 1);
            box.bottom = std::max<LONG>(box.bottom, y + 1);
        }
    }
    return box;
}

TEST(GdiPainter, LabelsDrawInTheirColourAlignmentAndLines) {
    SmallSurface s;
    ElementProps label;
    label.top = 0;
    label.width = 900;
    label.height = 300;
    label.caption = "HH";
    label.foreColor = 0x0000FF;  // red
    label.backColor = 0xFFFFFF;
    label.font.size = 12;
    label.font.bold = true;
    struct Case {
        const char* name;
        host::Alignment alignment;
        float left;
    } cases[] = {{"left", host::Alignment::Left, 0},
                 {"right", host::Alignment::Right, 975},
                 {"center", host::Alignment::Center, 1950}};
    for (const Case& c : cases) {
        ElementProps p = label;
        p.left = c.left;
        p.alignment = c.alignment;
        s.add(c.name, ElementKind::Label, p);
    }
    // Two lines, transparent, over the surface's blue.
    ElementProps lines = label;
    lines.caption = "H\r\nH";
    lines.backStyle = 0;
    lines.top = 300;
    lines.height = 600;
    s.add("lines", ElementKind::Label, lines);
    const RenderedSurface out = renderSurface(s.surface);
    const uint32_t white = rgb(255, 255, 255), red = rgb(255, 0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RECT r = GdiPainter::pixelRect(s.surface.single(c.name));
        EXPECT_EQ(out.pixel(r.left, r.bottom - 1), white);  // the back colour fills the label
        const RECT ink = inkBox(out, r, white);
        ASSERT_LT(ink.left, ink.right);
        const int before = ink.left - r.left, after = r.right - ink.right;
        if (c.alignment == host::Alignment::Left) {
            EXPECT_LE(before, 2);
        } else if (c.alignment == host::Alignment::Right) {
            EXPECT_LE(after, 2);
        } else {
            EXPECT_LE(std::abs(before - after), 2);
        }
        // Ink is the fore colour, blended with the back colour at the edges only.
        bool solid = false;
        for (int y = r.top; y < r.bottom; ++y) {
            for (int x = r.left; x < r.right; ++x) {
                const uint32_t p = out.pixel(x, y);
                solid = solid || p == red;
                ASSERT_EQ(p >> 16, 255u) << x << "," << y;
                ASSERT_EQ((p >> 8) & 0xFF, p & 0xFF) << x << "," << y;
            }
        }
        EXPECT_TRUE(solid);
    }
    // The second line starts one line height below the first.
    const RECT r = GdiPainter::pixelRect(s.surface.single("lines"));
    const int line = GdiFonts::lineMetrics(GdiFonts::font(lines.font)).height;
    const uint32_t blue = rgb(0, 0, 255);
    const RECT first = inkBox(out, RECT{r.left, r.top, r.right, r.top + line}, blue);
    const RECT second = inkBox(out, RECT{r.left, r.top + line, r.right, r.bottom}, blue);
    ASSERT_LT(first.top, first.bottom);
    ASSERT_LT(second.top, second.bottom);
    EXPECT_EQ(second.top - first.top, line);
    EXPECT_EQ(out.pixel(r.right - 1, r.top), blue);  // transparent back
}

// Labels show "&&" as one "&" and underline the character after a single "&", as the Qt view
// does: DrawText gets the shown text with all its "&" doubled and at most one marker, so that
// its own reading of odd markers cannot differ.
TEST(GdiPainter, CaptionsShowAmpersandsByTheAccessKeyRule) {
    const struct {
        const char* caption;
        const wchar_t* given;
    } cases[] = {{"Tools && Options", L"Tools && Options"},
                 {"&File", L"&File"},
                 {"&&x&", L"&&x&&"},
                 {"&a&b", L"a&b"},
                 {"&&&x", L"&&&x"}};
    for (const auto& c : cases) EXPECT_EQ(GdiPainter::captionText(c.caption), c.given) << c.caption;

    // The label's pixels are those of its shown text drawn with no marker at all.
    SmallSurface s;
    ElementProps label;
    label.left = 150;
    label.top = 150;
    label.width = 2400;
    label.height = 300;
    label.caption = "Tools && Options";
    label.foreColor = 0xFFFFFF;
    label.backStyle = 0;
    s.add("tools", ElementKind::Label, label);
    const RenderedSurface out = renderSurface(s.surface);
    auto drawnWithoutMarkers = [&](const wchar_t* text) {
        SmallSurface blank;
        RenderedSurface image = renderSurface(blank.surface);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = image.width;
        info.bmiHeader.biHeight = -image.height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        HBITMAP dib = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        std::copy(image.pixels.begin(), image.pixels.end(), static_cast<uint32_t*>(bits));
        HDC dc = ::CreateCompatibleDC(nullptr);
        HGDIOBJ oldBitmap = ::SelectObject(dc, dib);
        HGDIOBJ oldFont = ::SelectObject(dc, GdiFonts::font(label.font));
        ::SetTextColor(dc, colorRef(label.foreColor));
        ::SetBkMode(dc, TRANSPARENT);
        RECT r = GdiPainter::pixelRect(s.surface.single("tools"));
        ::DrawTextW(dc, text, -1, &r, GdiPainter::captionFormat(label.alignment) | DT_NOPREFIX);
        ::GdiFlush();
        const auto* p = static_cast<const uint32_t*>(bits);
        for (size_t i = 0; i < image.pixels.size(); ++i) image.pixels[i] = p[i] & 0xFFFFFF;
        ::SelectObject(dc, oldFont);
        ::SelectObject(dc, oldBitmap);
        ::DeleteDC(dc);
        ::DeleteObject(dib);
        return image.pixels;
    };
    EXPECT_EQ(out.pixels, drawnWithoutMarkers(L"Tools & Options"));
    EXPECT_NE(out.pixels, drawnWithoutMarkers(L"Tools && Options"));
}

// ---- The live ribbon -------------------------------------------------------------------------

// What the window shows equals a render of the whole scene wherever no field control lies.
void expectShowsScene(LiveRibbon& ribbon) {
    SurfaceWindow& w = ribbon.window();
    const RenderedSurface scene = renderSurface(ribbon.surface());
    ASSERT_GE(w.bufferWidth(), scene.width);
    ASSERT_EQ(w.bufferHeight(), scene.height);
    std::vector<RECT> fields;
    for (const Element* e : ribbon.surface().order()) {
        if (FieldControls::isFieldKind(e->kind()) && e->visible())
            fields.push_back(GdiPainter::pixelRect(*e));
    }
    int differing = 0;
    for (int y = 0; y < scene.height; ++y) {
        for (int x = 0; x < scene.width; ++x) {
            const POINT p{x, y};
            if (std::any_of(fields.begin(), fields.end(),
                            [&](const RECT& r) { return ::PtInRect(&r, p); }))
                continue;
            if ((w.pixels()[y * w.bufferWidth() + x] & 0xFFFFFF) != scene.pixel(x, y)) ++differing;
        }
    }
    EXPECT_EQ(differing, 0);
}

TEST(LiveRibbon, PicturesAtTheElementPositions) {
    LiveRibbon ribbon;
    SurfaceWindow& w = ribbon.window();
    EXPECT_EQ(w.bufferHeight(), 142);  // 2130 twips
    EXPECT_TRUE(w.damage().empty());
    // The icons of the two buttons: generated opaque pictures at their own size in pixels.
    for (int16_t k : {LiveRibbon::Paste, LiveRibbon::Cut}) {
        const Element& icon = ribbon.member("Button_Icon", k);
        const host::PictureRef& picture = icon.picture();
        ASSERT_TRUE(picture);
        ASSERT_FALSE(picture->hasTransparency());
        const RECT r = GdiPainter::pixelRect(icon);
        ASSERT_EQ(r.right - r.left, picture->width());
        int differing = 0;
        for (int y = 0; y < picture->height(); ++y) {
            for (int x = 0; x < picture->width(); ++x) {
                const uint32_t shown = w.pixels()[(r.top + y) * w.bufferWidth() + r.left + x];
                if ((shown & 0xFFFFFF) != (picture->pixel(x, y) & 0xFFFFFF)) ++differing;
            }
        }
        EXPECT_EQ(differing, 0) << "Button_Icon " << k;
    }
    expectShowsScene(ribbon);
}

// The elements shown, by address, with their pixel rectangles.
std::vector<std::pair<const Element*, RECT>> shownElements(host::Surface& s) {
    std::vector<std::pair<const Element*, RECT>> out;
    for (const Element* e : s.order()) {
        if (e->visible()) out.emplace_back(e, GdiPainter::pixelRect(*e));
    }
    return out;
}

TEST(LiveRibbon, HoverRepaintsOnlyItsDamage) {
    LiveRibbon ribbon;
    SurfaceWindow& w = ribbon.window();
    ribbon.send(WM_MOUSEMOVE, 0, centre(ribbon.member("ButMouse", LiveRibbon::Paste)));
    w.repaintDamage();
    const auto before = shownElements(ribbon.surface());
    ribbon.send(WM_MOUSEMOVE, 0, centre(ribbon.member("ButMouse", LiveRibbon::Cut)));
    const auto after = shownElements(ribbon.surface());

    // The damage is the area of what showed or hid, nothing more.
    DamageRegion expected;
    auto differ = [&](const auto& a, const auto& b) {
        for (const auto& [e, r] : a) {
            if (std::none_of(b.begin(), b.end(), [&](const auto& o) { return o.first == e; }))
                expected.add(r);
        }
    };
    differ(before, after);
    differ(after, before);
    ASSERT_FALSE(expected.empty());
    ASSERT_FALSE(w.damage().empty());
    EXPECT_TRUE(::EqualRgn(w.damage().handle(), expected.handle()))
        << show(w.damage().bounds()) << " vs " << show(expected.bounds());

    // Scribbled over, the buffer gets back exactly the damaged pixels.
    const DamageRegion damage = w.damage();
    uint32_t* buffer = const_cast<uint32_t*>(w.pixels());
    std::fill(buffer, buffer + size_t(w.bufferWidth()) * size_t(w.bufferHeight()), 0x123456);
    w.repaintDamage();
    EXPECT_TRUE(w.damage().empty());
    const RenderedSurface scene = renderSurface(ribbon.surface());
    int wrongInside = 0, touchedOutside = 0;
    for (int y = 0; y < scene.height; ++y) {
        for (int x = 0; x < scene.width; ++x) {
            const uint32_t p = buffer[y * w.bufferWidth() + x] & 0xFFFFFF;
            if (damage.contains(x, y)) {
                wrongInside += p != scene.pixel(x, y);
            } else {
                touchedOutside += p != 0x123456;
            }
        }
    }
    EXPECT_EQ(wrongInside, 0);
    EXPECT_EQ(touchedOutside, 0);
}

TEST(LiveRibbon, PaintMessagesShowTheSceneAfterChanges) {
    LiveRibbon ribbon;
    // A tab change rebuilds the body; the window's own paint messages bring it up to date.
    ribbon.clickTab(1);
    ribbon.clickTab(0);
    ribbon.run("AddButton \"copy\", \"clip\", \"Copy\", \"b\", False, \"\", False\n");
    pump();
    EXPECT_TRUE(ribbon.window().damage().empty());
    expectShowsScene(ribbon);
}

// ---- Fields ----------------------------------------------------------------------------------

TEST(LiveRibbon, FieldsAreWindowsControlsAtTheirRectangles) {
    LiveRibbon ribbon;
    FieldControls& fields = *ribbon.window().fields();
    struct Case {
        const char* array;
        const wchar_t* cls;
    } cases[] = {{"txtBox", L"Edit"},
                 {"cboBox", L"ComboBox"},
                 {"datePick", L"SysDateTimePick32"},
                 {"progBar", L"msctls_progress32"}};
    host::Surface& s = ribbon.surface();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.array);
        ASSERT_TRUE(s.hasArray(c.array));
        const Element* shown = nullptr;
        for (const Element* e : s.order()) {
            if (e->name() == c.array && e->visible()) shown = e;
        }
        ASSERT_NE(shown, nullptr);
        HWND w = fields.windowFor(*shown);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(_wcsicmp(classOf(w).c_str(), c.cls), 0) << classOf(w).c_str();
        EXPECT_EQ(::GetParent(w), ribbon.window().hwnd());
        EXPECT_TRUE(::GetWindowLongW(w, GWL_STYLE) & WS_VISIBLE);
        const RECT want = GdiPainter::pixelRect(*shown);
        EXPECT_TRUE(sameRect(rectInParent(w), want)) << show(rectInParent(w)) << " " << show(want);
        EXPECT_EQ(
            reinterpret_cast<HFONT>(::SendMessageW(w, WM_GETFONT, 0, 0)),
            shown->kind() == ElementKind::ProgressBar ? nullptr : GdiFonts::font(shown->font()));
    }
    // The hidden members made no controls.
    size_t shownFields = 0;
    for (const Element* e : s.order()) {
        shownFields += FieldControls::isFieldKind(e->kind()) && e->visible();
    }
    EXPECT_EQ(fields.count(), shownFields);
}

TEST(LiveRibbon, FieldsFollowTheScene) {
    LiveRibbon ribbon;
    FieldControls& fields = *ribbon.window().fields();
    HWND edit = fields.windowFor(ribbon.member("txtBox", LiveRibbon::Indent));
    HWND combo = fields.windowFor(ribbon.member("cboBox", LiveRibbon::FontName));
    HWND date = fields.windowFor(ribbon.member("datePick", LiveRibbon::Due));
    HWND bar = fields.windowFor(ribbon.member("progBar", LiveRibbon::Words));
    ASSERT_TRUE(edit && combo && date && bar);
    wchar_t text[64] = {};
    ::GetWindowTextW(edit, text, 64);
    EXPECT_STREQ(text, L"0 cm");
    EXPECT_EQ(::SendMessageW(combo, CB_GETCOUNT, 0, 0), 2);
    EXPECT_EQ(::SendMessageW(combo, CB_GETCURSEL, 0, 0), -1);  // "Combo1" is no entry
    SYSTEMTIME st{};
    ASSERT_EQ(::SendMessageW(date, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&st)), GDT_VALID);
    EXPECT_EQ(st.wYear, 2024);
    EXPECT_EQ(st.wMonth, 3);
    EXPECT_EQ(st.wDay, 29);
    ::GetWindowTextW(date, text, 64);
    EXPECT_STREQ(text, L"29.03.2024");
    PBRANGE range{};
    ::SendMessageW(bar, PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&range));
    EXPECT_EQ(range.iLow, 0);
    EXPECT_EQ(range.iHigh, 5000);
    EXPECT_EQ(::SendMessageW(bar, PBM_GETPOS, 0, 0), 3200);

    // The control's own calls reach the controls, and are not taken for the user's.
    ribbon.run(
        "TextBoxSetText \"txtIndent\", \"2 cm\"\nProgressBarUpdate \"progWords\", 4000\n"
        "DatePickerSetDate \"dpDue\", \"2025-01-02\"\n");
    ::GetWindowTextW(edit, text, 64);
    EXPECT_STREQ(text, L"2 cm");
    EXPECT_EQ(::SendMessageW(bar, PBM_GETPOS, 0, 0), 4000);
    ::GetWindowTextW(date, text, 64);
    EXPECT_STREQ(text, L"02.01.2025");
    EXPECT_EQ(ribbon.output().find("event"), std::string::npos) << ribbon.output();
}

// The visible controls are those of the visible field elements, each at its element's place.
void expectControlsMatchScene(LiveRibbon& ribbon) {
    pump();  // controls of unloaded elements go once the window handles its messages
    int visibleControls = 0, visibleFields = 0;
    for (HWND c = ::GetWindow(ribbon.window().hwnd(), GW_CHILD); c;
         c = ::GetWindow(c, GW_HWNDNEXT)) {
        visibleControls += ::IsWindowVisible(c) != FALSE;
    }
    for (const Element* e : ribbon.surface().order()) {
        if (!FieldControls::isFieldKind(e->kind()) || !e->visible()) continue;
        ++visibleFields;
        HWND w = ribbon.window().fields()->windowFor(*e);
        ASSERT_NE(w, nullptr) << e->name() << " " << e->index();
        EXPECT_TRUE(::IsWindowVisible(w));
        EXPECT_TRUE(sameRect(rectInParent(w), GdiPainter::pixelRect(*e))) << e->name();
    }
    EXPECT_EQ(visibleControls, visibleFields);
}

TEST(LiveRibbon, ControlsComeAndGoWithTheirElements) {
    LiveRibbon ribbon;
    expectControlsMatchScene(ribbon);
    ribbon.clickTab(1);
    EXPECT_NE(ribbon.output().find("event TabClick \"ins\""), std::string::npos) << ribbon.output();
    expectControlsMatchScene(ribbon);
    ribbon.clickTab(0);
    expectControlsMatchScene(ribbon);
    EXPECT_EQ(ribbon.output().find("error"), std::string::npos) << ribbon.output();
}

TEST(LiveRibbon, UserInputOnFieldsReachesTheControl) {
    LiveRibbon ribbon;
    FieldControls& fields = *ribbon.window().fields();
    Element& box = ribbon.member("txtBox", LiveRibbon::Indent);
    HWND edit = fields.windowFor(box);
    HWND combo = fields.windowFor(ribbon.member("cboBox", LiveRibbon::FontName));
    HWND date = fields.windowFor(ribbon.member("datePick", LiveRibbon::Due));
    ASSERT_TRUE(edit && combo && date);

    // Typing at the end of the text.
    ::SendMessageW(edit, EM_SETSEL, 4, 4);
    ::SendMessageW(edit, WM_CHAR, L'!', 1);
    EXPECT_EQ(box.text(), "0 cm!");

    // Choosing the next entry with the keyboard picks it.
    ::SendMessageW(combo, WM_KEYDOWN, VK_DOWN, 0);
    pump();
    EXPECT_EQ(::SendMessageW(combo, CB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(ribbon.member("cboBox", LiveRibbon::FontName).text(), "Tahoma");
    EXPECT_NE(ribbon.output().find("event ComboClick \"cboFont\" \"Tahoma\""), std::string::npos)
        << ribbon.output();

    // A day chosen in the calendar: the picker holds it when its calendar closes up.
    const SYSTEMTIME chosen{2024, 4, 0, 15, 0, 0, 0, 0};
    ::SendMessageW(date, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&chosen));
    NMHDR closeUp{date, UINT_PTR(::GetDlgCtrlID(date)), UINT(DTN_CLOSEUP)};
    ::SendMessageW(ribbon.window().hwnd(), WM_NOTIFY, closeUp.idFrom,
                   reinterpret_cast<LPARAM>(&closeUp));
    EXPECT_EQ(ribbon.member("datePick", LiveRibbon::Due).date(), host::makeDate(2024, 4, 15));
    EXPECT_NE(ribbon.output().find("event DatePickClick \"dpDue\""), std::string::npos)
        << ribbon.output();
}

// ---- Mouse -----------------------------------------------------------------------------------

TEST(LiveRibbon, ClicksOnItemsRaiseTheirEvents) {
    LiveRibbon ribbon;
    const POINT cut = centre(ribbon.member("ButMouse", LiveRibbon::Cut));
    ribbon.send(WM_MOUSEMOVE, 0, cut);
    ribbon.send(WM_LBUTTONDOWN, MK_LBUTTON, cut);
    EXPECT_EQ(::GetCapture(), ribbon.window().hwnd());
    ribbon.send(WM_LBUTTONUP, 0, cut);
    EXPECT_EQ(::GetCapture(), nullptr);
    EXPECT_NE(ribbon.output().find("event ButtonClick \"cut\" \"Cut\""), std::string::npos)
        << ribbon.output();
    // A press on one item released over another is no click.
    const std::string before = ribbon.output();
    ribbon.surface().setDoubleClickMs(-1);
    ribbon.send(WM_LBUTTONDOWN, MK_LBUTTON, cut);
    ribbon.send(WM_LBUTTONUP, 0, centre(ribbon.member("ButMouse", LiveRibbon::Paste)));
    EXPECT_EQ(ribbon.output().substr(before.size()).find("ButtonClick"), std::string::npos);
}

// Every mouse event a surface delivers, written "kind button shift x y".
struct MouseLog {
    explicit MouseLog(host::Surface& s) {
        s.onMouse("pad", [this](int16_t, const host::MouseEvent& e) {
            static const char* kinds[] = {"move", "down", "up", "click", "dblclick"};
            lines.push_back(std::string(kinds[int(e.kind)]) + " " + std::to_string(e.button) + " " +
                            std::to_string(e.shift) + " " + std::to_string(int(e.x)) + " " +
                            std::to_string(int(e.y)));
        });
    }
    std::vector<std::string> take() {
        std::vector<std::string> out;
        out.swap(lines);
        return out;
    }
    std::vector<std::string> lines;
};

TEST(SurfaceWindowMouse, MessagesBecomeSurfaceEventsInTwips) {
    host::Surface surface("Test", 3000, 900);
    ElementProps pad;
    pad.left = 150;
    pad.top = 150;
    pad.width = 1500;
    pad.height = 600;
    pad.backStyle = 0;
    surface.addSingle("pad", ElementKind::Label, pad);
    MouseLog log(surface);
    SurfaceWindow window(nullptr, RECT{0, 0, 200, 60});
    window.setSurface(&surface);
    HWND w = window.hwnd();
    using Lines = std::vector<std::string>;
    surface.setDoubleClickMs(-1);
    struct Step {
        UINT message;
        WPARAM keys;
        int x, y;
        Lines expected;
    } steps[] = {
        // Positions relative to the element, 15 twips a pixel; buttons held and shift state.
        {WM_MOUSEMOVE, MK_SHIFT, 20, 30, {"move 0 1 150 300"}},
        {WM_MOUSEMOVE, MK_LBUTTON | MK_CONTROL, 11, 11, {"move 1 2 15 15"}},
        {WM_LBUTTONDOWN, MK_LBUTTON, 20, 20, {"down 1 0 150 150"}},
        // Captured: the element that got the press gets the moves outside it, and the release.
        {WM_MOUSEMOVE, MK_LBUTTON, -10, 100, {"move 1 0 -300 1350"}},
        {WM_LBUTTONUP, 0, 30, 20, {"up 1 0 300 150", "click 1 0 300 150"}},
        {WM_RBUTTONDOWN, MK_RBUTTON | MK_SHIFT, 20, 20, {"down 2 1 150 150"}},
        {WM_RBUTTONUP, MK_SHIFT, 20, 20, {"up 2 1 150 150", "click 2 1 150 150"}},
        {WM_MBUTTONDOWN, MK_MBUTTON, 20, 20, {"down 4 0 150 150"}},
        {WM_MBUTTONUP, 0, 20, 20, {"up 4 0 150 150", "click 4 0 150 150"}},
        // Outside every element nothing is delivered.
        {WM_MOUSEMOVE, 0, 150, 5, {}},
    };
    for (const Step& s : steps) {
        ::SendMessageW(w, s.message, s.keys, at(s.x, s.y));
        EXPECT_EQ(log.take(), s.expected) << std::hex << s.message << " at " << s.x << "," << s.y;
        if (s.message == WM_LBUTTONDOWN) {
            EXPECT_EQ(::GetCapture(), w);
        } else if (s.message == WM_LBUTTONUP) {
            EXPECT_EQ(::GetCapture(), nullptr);
        }
    }
    // The system's double click message is a press; the surface makes it a double click when
    // it follows the first press closely on the same element.
    surface.setDoubleClickMs(500);
    ::PostMessageW(w, WM_LBUTTONDOWN, MK_LBUTTON, at(20, 20));
    ::PostMessageW(w, WM_LBUTTONUP, 0, at(20, 20));
    ::PostMessageW(w, WM_LBUTTONDBLCLK, MK_LBUTTON, at(20, 20));
    ::PostMessageW(w, WM_LBUTTONUP, 0, at(20, 20));
    pump();
    EXPECT_EQ(log.take(), (Lines{"down 1 0 150 150", "up 1 0 150 150", "click 1 0 150 150",
                                 "dblclick 1 0 150 150", "up 1 0 150 150"}));
    window.setSurface(nullptr);
}

// ---- Lock and tooltips -----------------------------------------------------------------------

TEST(LiveRibbon, NothingPaintsWhileTheWindowIsLocked) {
    LiveRibbon ribbon;
    SurfaceWindow& w = ribbon.window();
    host::WindowServices services;
    const host::WindowHandle form = services.createWindow();
    w.setLockWindow(&services, form);
    const std::vector<uint32_t> before(w.pixels(),
                                       w.pixels() + size_t(w.bufferWidth()) * w.bufferHeight());
    ASSERT_TRUE(services.lockWindowUpdate(form));
    ribbon.send(WM_MOUSEMOVE, 0, centre(ribbon.member("ButMouse", LiveRibbon::Paste)));
    ASSERT_FALSE(w.damage().empty());
    w.repaintDamage();
    pump();  // the window's own paint messages
    ::RedrawWindow(w.hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_FALSE(w.damage().empty());
    EXPECT_TRUE(std::equal(before.begin(), before.end(), w.pixels()));
    ASSERT_TRUE(services.lockWindowUpdate(0));
    w.repaintDamage();
    EXPECT_TRUE(w.damage().empty());
    EXPECT_FALSE(std::equal(before.begin(), before.end(), w.pixels()));
    expectShowsScene(ribbon);
}

// The platform's lock, taken through the services on a window of the platform, stops the painting
// of that window and of the windows inside it, whichever form the surface window follows.
TEST(SurfaceWindowLock, PlatformLockOfTheWindowOrOneItSitsInside) {
    auto topLevel = [] {
        return ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr,
                                 nullptr, nullptr);
    };
    HWND top = topLevel(), other = topLevel();
    ASSERT_TRUE(top && other);
    {
        SurfaceWindow inner(top, RECT{0, 0, 100, 50});
        host::WindowServices services;
        inner.setLockWindow(&services, 0);
        const struct {
            HWND locked;
            bool stops;
        } cases[] = {{top, true}, {inner.hwnd(), true}, {other, false}};
        for (const auto& c : cases) {
            const host::WindowHandle h = host::WindowHandle(HandleToLong(c.locked));
            ASSERT_TRUE(services.attachWindow(h));
            ASSERT_TRUE(services.lockWindowUpdate(h));
            EXPECT_EQ(inner.paintingLocked(), c.stops) << c.locked;
            HWND elsewhere = c.locked == other ? top : other;
            EXPECT_FALSE(::LockWindowUpdate(elsewhere)) << "the platform holds the lock";
            ASSERT_TRUE(services.lockWindowUpdate(0));
            EXPECT_FALSE(inner.paintingLocked());
            EXPECT_TRUE(::LockWindowUpdate(elsewhere)) << "the platform's lock is released";
            ::LockWindowUpdate(nullptr);
            services.destroyWindow(h);
        }
    }
    ::DestroyWindow(top);
    ::DestroyWindow(other);
}

TEST(LiveRibbon, ToolTipsOfTheElementUnderThePointer) {
    LiveRibbon ribbon;
    SurfaceWindow& w = ribbon.window();
    HWND tips = w.toolTipWindow();
    ASSERT_NE(tips, nullptr);
    EXPECT_EQ(_wcsicmp(classOf(tips).c_str(), TOOLTIPS_CLASSW), 0);
    auto toolText = [&](HWND owner, UINT_PTR id) {
        wchar_t text[80] = {};
        TTTOOLINFOW ti{};
        ti.cbSize = TTTOOLINFOW_V2_SIZE;
        ti.hwnd = owner;
        ti.uId = id;
        ti.lpszText = text;
        ::SendMessageW(tips, TTM_GETTEXTW, 80, reinterpret_cast<LPARAM>(&ti));
        return std::wstring(text);
    };
    const Element& paste = ribbon.member("ButMouse", LiveRibbon::Paste);
    ribbon.send(WM_MOUSEMOVE, 0, centre(paste));
    EXPECT_EQ(w.toolTipText(), L"Paste it");
    EXPECT_EQ(toolText(w.hwnd(), 1), L"Paste it");
    TTTOOLINFOW ti{};
    ti.cbSize = TTTOOLINFOW_V2_SIZE;
    ti.hwnd = w.hwnd();
    ti.uId = 1;
    ASSERT_TRUE(::SendMessageW(tips, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&ti)));
    EXPECT_TRUE(sameRect(ti.rect, GdiPainter::pixelRect(paste))) << show(ti.rect);
    // Over the background, which has none, the tool covers nothing.
    ribbon.send(WM_MOUSEMOVE, 0, POINT{1900, 130});
    EXPECT_EQ(w.toolTipText(), L"");
    ASSERT_TRUE(::SendMessageW(tips, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&ti)));
    EXPECT_TRUE(::IsRectEmpty(&ti.rect));
    // A field's control is a tool of its own.
    HWND edit = w.fields()->windowFor(ribbon.member("txtBox", LiveRibbon::Indent));
    EXPECT_EQ(toolText(w.hwnd(), reinterpret_cast<UINT_PTR>(edit)), L"Left indent");
}

// ---- Keys ------------------------------------------------------------------------------------

TEST(WinKeys, VirtualKeysAsSurfaceKeys) {
    using host::Key;
    struct Case {
        WPARAM vk;
        bool shift;
        host::KeyEvent expected;
    };
    const std::vector<Case> cases{
        {VK_MENU, false, {Key::Alt}},
        {VK_RMENU, false, {Key::Alt}},
        {VK_F10, false, {Key::F10}},
        {VK_ESCAPE, false, {Key::Escape}},
        {VK_RETURN, false, {Key::Enter}},
        {VK_SPACE, false, {Key::Space}},
        {VK_TAB, false, {Key::Tab}},
        {VK_TAB, true, {Key::Tab, 0, true}},
        {VK_LEFT, false, {Key::Left}},
        {VK_DOWN, false, {Key::Down}},
        {'Q', true, {Key::Character, 'Q'}},
        {'7', false, {Key::Character, '7'}},
        {VK_NUMPAD3, false, {Key::Character, '3'}},
        // Keys the tips read nowhere still come, with no character, to tell Alt of them.
        {VK_SHIFT, true, {Key::Character, 0}},
        {VK_F5, false, {Key::Character, 0}},
        {VK_OEM_1, false, {Key::Character, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hostKey(c.vk, c.shift), c.expected) << "virtual key " << c.vk;
    }
}

// Key messages posted to the window as the system makes them: context code for the Alt ones,
// the previous-state and transition bits on the releases.
void postKey(HWND w, WPARAM vk, LPARAM extra = 0) {
    const bool sys = vk == VK_MENU || vk == VK_F10;
    const LPARAM alt = vk == VK_MENU ? LPARAM(1) << 29 : 0;
    ::PostMessageW(w, sys ? WM_SYSKEYDOWN : WM_KEYDOWN, vk, 1 | alt | extra);
    ::PostMessageW(w, sys ? WM_SYSKEYUP : WM_KEYUP, vk, LPARAM(0xC0000001) | alt);
    pump();
}

// The captions of the key tips the scene shows.
std::set<std::string> shownTips(host::Surface& s) {
    std::set<std::string> out;
    if (!s.hasArray("KeyTip")) return out;
    const host::ElementArray& tips = s.array("KeyTip");
    for (int k = 0; k <= tips.ubound(); ++k) {
        if (tips.exists(k) && tips[k].visible()) out.insert(tips[k].caption());
    }
    return out;
}

TEST(LiveRibbon, AltShowsKeyTipsAndTheirKeysActAsClicks) {
    LiveRibbon ribbon;
    HWND w = ribbon.window().hwnd();
    host::Surface& s = ribbon.surface();
    const std::set<std::string> top{"F", "H", "I"};
    postKey(w, VK_MENU);
    EXPECT_EQ(shownTips(s), top);
    // Alt held down repeats without hiding them.
    ::PostMessageW(w, WM_SYSKEYDOWN, VK_MENU, 1 | LPARAM(1) << 29 | LPARAM(1) << 30);
    pump();
    EXPECT_EQ(shownTips(s), top);

    // Insert's key selects it as a click does; Escape goes back to the top tips.
    postKey(w, 'I');
    EXPECT_NE(ribbon.output().find("event TabClick \"ins\""), std::string::npos) << ribbon.output();
    EXPECT_NE(shownTips(s), top);
    postKey(w, VK_ESCAPE);
    EXPECT_EQ(shownTips(s), top);

    // Home's tips, then Cut's key clicks it and ends the tips.
    postKey(w, 'H');
    EXPECT_NE(ribbon.output().find("event TabClick \"home\""), std::string::npos);
    const std::set<std::string> body = shownTips(s);
    EXPECT_TRUE(body.count("C") && body.count("P")) << body.size();
    postKey(w, 'C');
    EXPECT_NE(ribbon.output().find("event ButtonClick \"cut\" \"Cut\""), std::string::npos)
        << ribbon.output();
    EXPECT_TRUE(shownTips(s).empty());
    EXPECT_EQ(ribbon.output().find("error"), std::string::npos) << ribbon.output();
}

TEST(LiveRibbon, FieldKeysFocusTheirControlAndLosingTheKeyboardEndsTheTips) {
    LiveRibbon ribbon;
    SurfaceWindow& window = ribbon.window();
    HWND w = window.hwnd();
    host::Surface& s = ribbon.surface();

    // Surface points on the screen, for a menu the keyboard opens below its item.
    ::SetWindowPos(w, nullptr, 100, 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    const host::ScreenPoint p = s.toScreen(150, 300);
    EXPECT_EQ(p.x, 110);
    EXPECT_EQ(p.y, 70);

    // F10, Home, then the text box's key: its EDIT has the keyboard.
    ::SetFocus(w);
    postKey(w, VK_F10);
    EXPECT_FALSE(shownTips(s).empty());
    postKey(w, 'H');
    postKey(w, 'I');
    EXPECT_TRUE(shownTips(s).empty());
    HWND edit = window.fields()->windowFor(ribbon.member("txtBox", LiveRibbon::Indent));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(::GetFocus(), edit);

    // The window losing the keyboard ends them, as a press elsewhere does.
    ::SetFocus(w);
    postKey(w, VK_F10);
    EXPECT_FALSE(shownTips(s).empty());
    ::SetFocus(edit);
    EXPECT_TRUE(shownTips(s).empty());
}

TEST(LiveRibbon, AWindowWithAMenuBarKeepsAltButF10StillShowsTheTips) {
    LiveRibbon ribbon;
    host::Surface& s = ribbon.surface();
    HWND frame = ::CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr,
                                   nullptr, nullptr, nullptr);
    ASSERT_NE(frame, nullptr);
    HMENU bar = ::CreateMenu();
    ::AppendMenuW(bar, MF_STRING, 1, L"File");
    ::SetMenu(frame, bar);
    auto press = [&](UINT down, UINT up, WPARAM vk) {
        const bool taken = deliverKey(s, frame, down, vk, 1);
        return deliverKey(s, frame, up, vk, LPARAM(0xC0000001)) || taken;
    };
    EXPECT_FALSE(press(WM_SYSKEYDOWN, WM_SYSKEYUP, VK_MENU));
    EXPECT_TRUE(shownTips(s).empty());
    EXPECT_TRUE(press(WM_SYSKEYDOWN, WM_SYSKEYUP, VK_F10));
    EXPECT_FALSE(shownTips(s).empty());
    // Other messages are not keys.
    EXPECT_FALSE(deliverKey(s, frame, WM_CHAR, 'h', 1));
    ::DestroyWindow(frame);
}

}  // namespace
}  // namespace corvane::views::win
