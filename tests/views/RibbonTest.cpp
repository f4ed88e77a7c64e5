// The ribbon widgets as an application embeds them: typed members that give back what the control
// wrote back, every member of both dispatch tables reachable as a method, events as signals from
// real clicks and menu choices, the property bag through a device, the window the chrome acts on,
// and the widget and its window destroyed in either order.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QMainWindow>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "classic/ClassicInterface.h"
#include "core/ControlInterface.h"
#include "corvane/qt/ClassicRibbon.h"
#include "corvane/qt/Ribbon.h"
#include "host/Font.h"
#include "host/WindowServices.h"
#include "views/qt/SurfacePainter.h"
#include "views/qt/SurfaceWidget.h"

namespace corvane::qt {
namespace {

using views::SurfacePainter;
using views::SurfaceWidget;

// The scene a widget shows, which the tests click on.
host::Surface& sceneOf(QWidget& ribbon) {
    // findChild looks through the ribbon's descendants by type, so this relies on the ribbon
    // holding its surface widget somewhere below it. The checks are EXPECT and not ASSERT because
    // an ASSERT macro returns without a value, which a function returning a reference does not
    // allow.
    auto* canvas = ribbon.findChild<SurfaceWidget*>();
    EXPECT_NE(canvas, nullptr);
    EXPECT_NE(canvas->surface(), nullptr);
    return *canvas->surface();
}

// Input is sent to this child and not to the ribbon: sendEvent and the QTest mouse calls deliver
// to exactly the widget they are given and do not look for the child under the point.
SurfaceWidget& canvasOf(QWidget& ribbon) {
    return *ribbon.findChild<SurfaceWidget*>();
}

// The hit area of the member of an array whose tag is the identifier.
const host::Element* tagged(host::Surface& s, const char* array, const QString& id) {
    // ubound is the last index and not a count, hence the <= in the loop. An array may have gaps,
    // so exists is asked before a member is read.
    host::ElementArray& hits = s.array(array);
    for (int k = 0; k <= hits.ubound(); ++k) {
        if (hits.exists(k) && hits[k].tag() == id.toStdString()) return &hits[k];
    }
    // Null means that no loaded member carries the tag. The click tests dereference the result at
    // once, so they may only ask for identifiers they have added themselves.
    return nullptr;
}

// Clicks the middle of an element the way a pointer would: first a move with no button held, so
// that the scene sees the hover, then a press and release at the same point.
void clickOn(QWidget& ribbon, const host::Element& e) {
    SurfaceWidget& canvas = canvasOf(ribbon);
    // Elements are measured in twips and Qt events in pixels; pixelRect does the conversion, and
    // the centre keeps the point clear of the element's edges.
    const QPoint at = SurfacePainter::pixelRect(e).center();
    QMouseEvent move(QEvent::MouseMove, at, canvas.mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&canvas, &move);
    QTest::mouseClick(&canvas, Qt::LeftButton, Qt::NoModifier, at);
}

// A main window of 700 x 400 pixels with a ribbon on top of a plain body, shown.
struct Window {
    // The window member has a default initializer, so it already exists when this body runs. The
    // widgets made here are freed through Qt's parent chain: the window takes over the body, and
    // the body owns the ribbon.
    Window() {
        auto* body = new QWidget;
        auto* layout = new QVBoxLayout(body);
        layout->setContentsMargins(0, 0, 0, 0);
        ribbon = new Ribbon(body);
        layout->addWidget(ribbon);
        // The stretch takes the height left over, which keeps the ribbon at the top of the body.
        layout->addStretch(1);
        window->setCentralWidget(body);
        window->resize(700, 400);
    }
    // Call this after the ribbon is set up and before sending mouse input or reading window
    // geometry. Events still queued once the window is exposed, such as layout and resize, are
    // handled before it returns.
    void show() {
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        QCoreApplication::processEvents();
    }
    std::unique_ptr<QMainWindow> window = std::make_unique<QMainWindow>();
    // Not owned here: the pointer dangles once the window is destroyed, and also after a test
    // deletes the ribbon itself. The implicit destructor does not touch it, so both are allowed.
    Ribbon* ribbon;
};

// ---- Typed members -----------------------------------------------------------------------------

TEST(RibbonTest, MembersGiveBackWhatTheControlWroteBack) {
    Ribbon ribbon;
    const TabAdded home = ribbon.addTab("home", "Home");
    const TabAdded layout = ribbon.addTab("layout", "page layout");
    EXPECT_EQ(home.index, 0);
    EXPECT_EQ(layout.index, 1);
    // The caption comes back as the control rewrote it, with each word capitalised: "page layout"
    // becomes "Page Layout".
    EXPECT_EQ(layout.caption, "Page Layout");
    EXPECT_EQ(ribbon.tabSearch("layout"), 1);
    // A search that finds nothing gives -1, which cannot be mistaken for a position because
    // positions start at 0.
    EXPECT_EQ(ribbon.tabSearch("none"), -1);

    ribbon.addCat("clip", "home", "Clipboard");
    // A split caption breaks at its spaces, and the tooltip takes no line breaks.
    const Written paste =
        ribbon.addButton("paste", "clip", "paste special", {}, false, "Paste\r\nit", true);
    // Both rewrites show here: "special" gains its capital, and the space between the words
    // becomes the line break.
    EXPECT_EQ(paste.caption, "Paste\r\nSpecial");
    EXPECT_EQ(paste.toolTip, "Paste it");

    // The text box has two names. The calls below that set and read its text find it by
    // "txtIndent", not by the item identifier "indent".
    ribbon.addTextBox("indent", "clip", "Indent", "", "txtIndent", 900);
    ribbon.refresh();
    ribbon.textBoxSetText("txtIndent", "2 cm");
    EXPECT_EQ(ribbon.textBoxGetText("txtIndent"), "2 cm");
    ribbon.setCaption("Report");
    EXPECT_EQ(ribbon.caption(), "Report");
}

TEST(RibbonTest, ArgumentsTheMemberCannotTakeThrowTheConversionError) {
    Ribbon ribbon;
    ribbon.addTab("home", "Home");
    // The position is a 16-bit number.
    try {
        // 70000 is beyond 32767, the largest signed 16-bit value, so it must be refused and not
        // wrapped round to some other position. The try block is spelled out because the error's
        // number is checked as well as its type.
        ribbon.tabSelect(70000);
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), 6);
    }
    EXPECT_THROW(ribbon.setIcon(ImageChoice(40000)), Error);
}

// Family, point size, bold and italic go into the control's own font and come back out of it.
TEST(RibbonTest, ControlFontCarriesFamilySizeBoldAndItalic) {
    Ribbon ribbon;
    // The reference is taken once and read after every change below, so the checks depend on
    // setControlFont writing into this same font object.
    const host::Font& own = *sceneOf(ribbon).font();
    // The order matters: the last pair follows one with both flags set, so it shows that
    // setControlFont also switches bold and italic off.
    const struct {
        bool bold, italic;
    } cases[] = {{true, false}, {false, true}, {true, true}, {false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "bold " << c.bold << ", italic " << c.italic);
        QFont font("Verdana", 11);
        font.setBold(c.bold);
        font.setItalic(c.italic);
        ribbon.setControlFont(font);
        EXPECT_EQ(own.desc().name, "Verdana");
        EXPECT_EQ(own.desc().bold, c.bold);
        EXPECT_EQ(own.desc().italic, c.italic);
        const QFont back = ribbon.controlFont();
        EXPECT_EQ(back.family(), "Verdana");
        EXPECT_EQ(back.pointSizeF(), 11.0);
        EXPECT_EQ(back.bold(), c.bold);
        EXPECT_EQ(back.italic(), c.italic);
    }
    // Bold and italic set on the font object itself, as a script sets them, read back too.
    sceneOf(ribbon).font()->put("Bold", host::Variant::boolean(true));
    sceneOf(ribbon).font()->put("Italic", host::Variant::boolean(true));
    // The last case of the loop left both flags off, so a true here can only come from the two put
    // calls.
    EXPECT_TRUE(ribbon.controlFont().bold());
    EXPECT_TRUE(ribbon.controlFont().italic());
}

TEST(RibbonTest, PicturesComeFromTheImageListByKeyOrPosition) {
    Ribbon ribbon;
    QImage red(16, 16, QImage::Format_ARGB32);
    red.fill(Qt::red);
    ImageList list = ribbon.imageList();
    // Positions in the image list start at 1, and add returns the one it gave to the new picture.
    EXPECT_EQ(list.add("red", red), 1);
    EXPECT_THROW(list.add("red", red), Error);  // keys are unique
    EXPECT_THROW(list.addFile("x", "/nonexistent/picture.png"), Error);
    EXPECT_EQ(list.image(1).pixel(3, 3), QColor(Qt::red).rgba());
    // Reading a position past the end gives a null image, unlike the two failed additions above,
    // which throw.
    EXPECT_TRUE(list.image(2).isNull());

    // Both buttons ask for the same picture, this one by its key and the next one by its position,
    // so both must end up showing red.
    ribbon.addTopButton("qa", "Quick", "red");
    ribbon.addTopButton("qb", "Other", 1);
    host::Surface& s = sceneOf(ribbon);
    s.settle();
    // Counting keeps the loop from passing without having compared anything: the pixel check runs
    // only for members that are loaded and have a picture, and exactly two are expected.
    int shown = 0;
    host::ElementArray& pictures = s.array("RibbonTopImage");
    for (int k = 0; k <= pictures.ubound(); ++k) {
        if (pictures.exists(k) && pictures[k].picture()) {
            EXPECT_EQ(pictures[k].picture()->pixel(3, 3), 0xFFFF0000u);
            ++shown;
        }
    }
    EXPECT_EQ(shown, 2);
}

// Each member of each dispatch table, by name and kind, with a call of the widget's method that
// reaches it. A member added to a table without a method fails here.
using Calls = std::vector<std::pair<std::string, std::function<void(QWidget&)>>>;

// The name alone does not identify a member, since a property can appear once for each kind:
// "Caption get" and "Caption put" are separate entries. The kinds array is indexed by the enum's
// numeric value, so its order must follow the enum's.
std::string key(const host::MemberInfo& m) {
    static const char* kinds[] = {"method", "get", "put", "putref"};
    return m.name + " " + kinds[int(m.kind)];
}

// Compares the table with the list in both directions, so a table member without a call fails and
// so does a call whose member has left the table. Then it makes the calls in list order. The sets
// ignore order and repeats; only the second loop depends on the order.
template <class W>
void expectEveryMemberCalled(const host::InterfaceInfo& table, const Calls& calls) {
    std::set<std::string> members, typed;
    for (const host::MemberInfo& m : table.members) members.insert(key(m));
    for (const auto& [name, call] : calls) typed.insert(name);
    EXPECT_EQ(typed, members);
    // One widget serves all the calls, so whatever an earlier call adds or clears is what the
    // later ones find.
    W widget;
    for (const auto& [name, call] : calls) {
        SCOPED_TRACE(name);
        // The trace names the member, and a call that throws is recorded without stopping the
        // calls after it.
        EXPECT_NO_THROW(call(widget));
    }
}

TEST(RibbonTest, EveryMemberOfTheMainControlHasAMethod) {
    // Wraps a lambda that takes a Ribbon into one that takes a QWidget, so that one Calls type
    // serves both controls. The static_cast checks nothing: the list must be run with the matching
    // widget type, as the last line of the test does. The lambda is captured by value because it
    // outlives the call to r.
    const auto r = [](auto f) { return [f](QWidget& w) { f(static_cast<Ribbon&>(w)); }; };
    // In table order, on one ribbon: the tab, category and fields the later calls name exist by
    // the time they run.
    const Calls calls = {
        {"FreezeWindow method", r([](Ribbon& x) { x.freezeWindow(false); })},
        {"ImageSize get", r([](Ribbon& x) { EXPECT_EQ(x.imageSize(), 0); })},
        {"ImageSize put", r([](Ribbon& x) { x.setImageSize(Ribbon::ImageSize::Normal); })},
        {"UsePermissions get", r([](Ribbon& x) { x.usePermissions(); })},
        {"UsePermissions put", r([](Ribbon& x) { x.setUsePermissions(false); })},
        {"Caption get", r([](Ribbon& x) { x.caption(); })},
        {"Caption put", r([](Ribbon& x) { x.setCaption("Title"); })},
        {"Permissions get", r([](Ribbon& x) { x.permissions(); })},
        {"Permissions put", r([](Ribbon& x) { x.setPermissions(""); })},
        {"Refresh method", r([](Ribbon& x) { x.refresh(); })},
        {"AddTab method", r([](Ribbon& x) { x.addTab("t", "T"); })},
        {"EditTab method", r([](Ribbon& x) { x.editTab(0, "Tab"); })},
        {"RenameTab method", r([](Ribbon& x) { x.renameTab("t", "Tab"); })},
        {"AddCat method", r([](Ribbon& x) { x.addCat("c", "t", "Cat"); })},
        {"AddTopButton method", r([](Ribbon& x) { x.addTopButton("q", "Q", {}); })},
        {"ResizeLogo method", r([](Ribbon& x) { x.resizeLogo(600); })},
        {"ShowCustomMenu get", r([](Ribbon& x) { x.showCustomMenu(); })},
        {"ShowCustomMenu put", r([](Ribbon& x) { x.setShowCustomMenu(true); })},
        {"AddButton method", r([](Ribbon& x) { x.addButton("b", "c", "B", {}); })},
        {"AddComboBox method", r([](Ribbon& x) { x.addComboBox("k", "c", "K", "", "cbo", 900); })},
        {"TabShow method", r([](Ribbon& x) { x.tabShow("t"); })},
        {"TabHide method", r([](Ribbon& x) { x.tabHide("t"); })},
        {"Theme put", r([](Ribbon& x) { x.setTheme(Ribbon::Theme::Silver); })},
        {"LoadTheme method", r([](Ribbon& x) { x.loadTheme(Ribbon::Theme::Black); })},
        {"LoadResourcePicture method",
         r([](Ribbon& x) { EXPECT_FALSE(x.loadResourcePicture(104, "BLUE").isNull()); })},
        {"Resize method", r([](Ribbon& x) { x.resizeControl(); })},
        {"ImageList put", r([](Ribbon& x) { x.setImageList(ImageList()); })},
        {"Icon put", r([](Ribbon& x) { x.setIcon(1); })},
        {"ParentForm putref", r([](Ribbon& x) { x.setParentForm(nullptr); })},
        {"Font get", r([](Ribbon& x) { EXPECT_EQ(x.controlFont().family(), "Tahoma"); })},
        {"Font putref", r([](Ribbon& x) { x.setControlFont(QFont("Verdana", 9)); })},
        {"TabSelect method", r([](Ribbon& x) { x.tabSelect(0); })},
        {"Clear method", r([](Ribbon& x) { x.clear(); })},
        {"TabSearch method", r([](Ribbon& x) { x.tabSearch("t"); })},
        {"EditButton method", r([](Ribbon& x) { x.editButton("b", "B2", {}); })},
        {"AddButtonMenu method", r([](Ribbon& x) { x.addButtonMenu("b", "m", "M"); })},
        {"EditLabel method", r([](Ribbon& x) { x.editLabel("l", "L", "", ""); })},
        {"EditTopButton method", r([](Ribbon& x) { x.editTopButton("q", "q", "Q", {}, ""); })},
        {"AddTextBox method", r([](Ribbon& x) { x.addTextBox("x", "c", "X", "", "txt", 900); })},
        {"AddProgressBar method",
         r([](Ribbon& x) { x.addProgressBar("p", "c", "P", "", "prog", 900, 0, 10); })},
        {"AddComboBoxItem method", r([](Ribbon& x) { x.addComboBoxItem("cbo", "one"); })},
        {"TextBoxSetText method", r([](Ribbon& x) { x.textBoxSetText("txt", "a"); })},
        {"DatePickerSetDate method", r([](Ribbon& x) { x.datePickerSetDate("dp", "2024-05-06"); })},
        {"DatePickerGetDate method", r([](Ribbon& x) { x.datePickerGetDate("dp"); })},
        {"ComboBoxGetText method", r([](Ribbon& x) { x.comboBoxGetText("cbo"); })},
        {"TextBoxGetText method", r([](Ribbon& x) { x.textBoxGetText("txt"); })},
        {"ProgressBarReset method", r([](Ribbon& x) { x.progressBarReset("prog", 20); })},
        {"ProgressBarUpdate method", r([](Ribbon& x) { x.progressBarUpdate("prog", 5); })},
        {"LabelUpdate method", r([](Ribbon& x) { x.labelUpdate("l", "v"); })},
        {"ComboBoxRefresh method", r([](Ribbon& x) { x.comboBoxRefresh(); })},
        {"AddDatePicker method", r([](Ribbon& x) { x.addDatePicker("d", "c", "D", "", "dp"); })},
        {"ComboBoxClear method", r([](Ribbon& x) { x.comboBoxClear("cbo"); })},
        {"AddLabel method",
         r([](Ribbon& x) { x.addLabel("l", "c", "L", false, "", false, "text"); })},
    };
    // EditLabel, LabelUpdate and the two DatePicker calls come before AddLabel and AddDatePicker
    // in the list, so these members are also expected not to throw for a name that has not been
    // added yet.
    expectEveryMemberCalled<Ribbon>(core::controlInterface(), calls);
}

TEST(RibbonTest, EveryMemberOfTheClassicControlHasAMethod) {
    // The same wrapping as for the main control, with the cast to ClassicRibbon; it must go with
    // the ClassicRibbon template argument below.
    const auto r = [](auto f) { return [f](QWidget& w) { f(static_cast<ClassicRibbon&>(w)); }; };
    const Calls calls = {
        {"Caption get", r([](ClassicRibbon& x) { x.caption(); })},
        {"Caption put", r([](ClassicRibbon& x) { x.setCaption("Title"); })},
        {"Refresh method", r([](ClassicRibbon& x) { x.refresh(); })},
        {"AddTab method", r([](ClassicRibbon& x) { EXPECT_FALSE(x.addTab("t", "T").result); })},
        {"AddCat method", r([](ClassicRibbon& x) { x.addCat("c", "t", "C"); })},
        {"AddTopButton method", r([](ClassicRibbon& x) {
             // This control throws when the picture asked for is not in its list, so one is added
             // first. The later AddButton and Icon calls use the same position 1 and need this
             // entry to run before them.
             x.imageList().add("p", QImage(16, 16, QImage::Format_ARGB32));
             x.addTopButton("q", "Q", 1);
         })},
        {"ShowCustomMenu get", r([](ClassicRibbon& x) { x.showCustomMenu(); })},
        {"ShowCustomMenu put", r([](ClassicRibbon& x) { x.setShowCustomMenu(true); })},
        {"AddButton method", r([](ClassicRibbon& x) { x.addButton("b", "c", "B", 1); })},
        {"Theme get", r([](ClassicRibbon& x) { x.theme(); })},
        {"Theme put", r([](ClassicRibbon& x) { x.setTheme(ClassicRibbon::Theme::Black); })},
        {"LoadTheme method", r([](ClassicRibbon& x) { x.loadTheme(2); })},
        {"LoadResPicture get",
         r([](ClassicRibbon& x) { EXPECT_FALSE(x.loadResPicture(104, "BLUE").isNull()); })},
        {"Resize method", r([](ClassicRibbon& x) { x.resizeControl(); })},
        {"ImageList put", r([](ClassicRibbon& x) { x.setImageList(x.imageList()); })},
        {"Icon put", r([](ClassicRibbon& x) { x.setIcon(1); })},
    };
    expectEveryMemberCalled<ClassicRibbon>(classic::classicInterface(), calls);
}

TEST(RibbonTest, ClassicFailuresReachTheCaller) {
    ClassicRibbon ribbon;
    // An empty image list has no picture 1.
    EXPECT_THROW(ribbon.addTopButton("q", "Q", 1), Error);
    const ClassicWritten tab = ribbon.addTab("home", "Home");
    // The result is false for a call that did not throw and that wrote its caption back, so it
    // must not be read as a sign of failure.
    EXPECT_FALSE(tab.result);
    EXPECT_EQ(tab.caption, "Home");
    ribbon.setTheme(ClassicRibbon::Theme::Silver);
    // The theme reads back as a variant holding a number and not as the enum; Silver is 2.
    EXPECT_EQ(ribbon.theme(), QVariant(2));
}

// ---- Properties through a device
// -----------------------------------------------------------------

TEST(RibbonTest, SavedPropertiesLoadIntoAnotherRibbon) {
    // Declared outside the block because the buffer writes straight into it. The first ribbon and
    // its buffer are gone before loading starts, so the bytes are all that the two ribbons share.
    QByteArray saved;
    {
        Ribbon ribbon;
        ribbon.setCaption("Report.docx");
        ribbon.setShowCustomMenu(true);
        // The theme is set but not compared after loading: the main control's table has a put for
        // Theme and no get.
        ribbon.setTheme(Ribbon::Theme::Silver);
        QBuffer out(&saved);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        ribbon.save(out);
    }
    Ribbon other;
    QBuffer in(&saved);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    other.load(in);
    EXPECT_EQ(other.caption(), "Report.docx");
    EXPECT_TRUE(other.showCustomMenu());

    // A device that cannot be read or a document cut short loads nothing.
    QBuffer closed(&saved);
    EXPECT_THROW(other.load(closed), Error);
    QByteArray cut = saved.left(saved.size() / 2);
    QBuffer truncated(&cut);
    ASSERT_TRUE(truncated.open(QIODevice::ReadOnly));
    // A new ribbon is needed here, since the other one already holds "Report.docx" and could not
    // show whether half a document had left something behind.
    Ribbon fresh;
    EXPECT_THROW(fresh.load(truncated), Error);
    EXPECT_EQ(fresh.caption(), "");
    // The same unopened buffer serves for writing: saving must report a device it cannot write to.
    EXPECT_THROW(fresh.save(closed), Error);
}

// ---- Events from real input ------------------------------------------------------------------

TEST(RibbonTest, ClicksAndMenuChoicesArriveAsSignals) {
    Window w;
    Ribbon& ribbon = *w.ribbon;
    ribbon.addTab("home", "Home");
    ribbon.addTab("layout", "page layout");
    ribbon.addCat("clip", "home", "Clipboard");
    ribbon.addButton("paste", "clip", "Paste", {}, true);
    ribbon.addButtonMenu("paste", "keep", "Keep Formatting");
    ribbon.addButtonMenu("paste", "text", "Text Only");
    ribbon.addButton("cut", "clip", "Cut", {});
    ribbon.refresh();
    w.show();

    // The spies are made after the setup, so their counts start at 0 and cover only the clicks
    // below.
    QSignalSpy tabs(&ribbon, &Ribbon::tabClicked);
    QSignalSpy buttons(&ribbon, &Ribbon::buttonClicked);
    QSignalSpy all(&ribbon, &Ribbon::eventRaised);
    host::Surface& s = sceneOf(ribbon);

    // The cut button has no menu entries, so its click raises the signal directly, with the
    // button's identifier and caption.
    clickOn(ribbon, *tagged(s, "ButMouse", "cut"));
    ASSERT_EQ(buttons.count(), 1);
    EXPECT_EQ(buttons[0], (QList<QVariant>{"cut", "Cut"}));

    // The menu opens inside the click; the keys reach it once its loop runs.
    QMetaObject::invokeMethod(
        qApp,
        [] {
            QWidget* menu = QApplication::activePopupWidget();
            // An ASSERT in a lambda returns from the lambda only, so without a menu no keys are
            // sent, and the test goes on to the count check below.
            ASSERT_NE(qobject_cast<QMenu*>(menu), nullptr);
            // With nothing highlighted at first, the first Down goes to "keep" and the second to
            // "text"; Return chooses it, which is why "text" is the identifier expected below.
            QTest::keyClick(menu, Qt::Key_Down);
            QTest::keyClick(menu, Qt::Key_Down);
            QTest::keyClick(menu, Qt::Key_Return);
        },
        Qt::QueuedConnection);
    clickOn(ribbon, *tagged(s, "ButMouse", "paste"));
    // The count rises by one only: the choice from the menu is reported, and the paste button
    // raises no click of its own. The choice carries its identifier and an empty second argument,
    // not the caption "Text Only".
    ASSERT_EQ(buttons.count(), 2);
    EXPECT_EQ(buttons[1], (QList<QVariant>{"text", ""}));

    // The hit areas of the tabs are indexed from 0 in the order the tabs were added, so 1 is the
    // "layout" tab.
    const host::Element& layoutTab = s.array("TabMouse")[1];
    clickOn(ribbon, layoutTab);
    ASSERT_EQ(tabs.count(), 1);
    EXPECT_EQ(tabs[0], (QList<QVariant>{"layout", "Page Layout"}));
    // Three events for three actions: cut, the menu choice and the tab. The general signal is
    // raised beside the typed ones and carries the event's name with its arguments as a list of
    // strings.
    ASSERT_EQ(all.count(), 3);
    EXPECT_EQ(all[2], (QList<QVariant>{"TabClick", QStringList{"layout", "Page Layout"}}));
}

TEST(RibbonTest, AttachedWindowIsFramelessAndTheChromeActsOnIt) {
    Window w;
    // Attaching comes before showing because Qt hides a widget whose window flags are changed, and
    // this call makes the window frameless.
    w.ribbon->attachToWindow();
    w.show();
    EXPECT_TRUE(w.window->windowFlags() & Qt::FramelessWindowHint);
    Ribbon& ribbon = *w.ribbon;
    host::Surface& s = sceneOf(ribbon);
    // The control lays its chrome out across the window.
    EXPECT_EQ(s.width(), float(w.window->width() * 15));

    const QPoint start = w.window->pos();
    SurfaceWidget& canvas = canvasOf(ribbon);
    const QPoint at = SurfacePainter::pixelRect(s.single("Barra")).center();
    // Dragging this element moves the window. The move and the release name the same point of the
    // canvas, and the window must end up shifted by that offset once, 30 pixels right and 10 down.
    QTest::mousePress(&canvas, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseMove(&canvas, at + QPoint(30, 10));
    QTest::mouseRelease(&canvas, Qt::LeftButton, Qt::NoModifier, at + QPoint(30, 10));
    QCoreApplication::processEvents();
    EXPECT_EQ(w.window->pos(), start + QPoint(30, 10));

    QSignalSpy max(&ribbon, &Ribbon::maxFormClicked);
    // One click must do two things: raise the signal for the application and maximize the window.
    clickOn(ribbon, s.single("Maxoff"));
    QCoreApplication::processEvents();
    EXPECT_EQ(max.count(), 1);
    EXPECT_TRUE(w.window->isMaximized());
    // The new width is read from the window, since the screen decides how wide a maximized window
    // is.
    EXPECT_EQ(s.width(), float(w.window->width() * 15));

    clickOn(ribbon, s.single("Endoff"));
    // The window is only closed, not destroyed; the unique_ptr still owns it and frees it at the
    // end of the test.
    EXPECT_FALSE(w.window->isVisible());
}

// The classic control's chrome spans the window it shows in, whatever the window's width was
// when the ribbon was made or attached, and follows the window's later resizes.
TEST(RibbonTest, ClassicChromeSpansItsWindowBeforeAndAfterShowing) {
    for (bool attached : {true, false}) {
        SCOPED_TRACE(attached ? "attached" : "not attached");
        QMainWindow window;
        auto* classic = new ClassicRibbon(&window);
        // A main window lays its menu widget out across its full width, so the classic ribbon gets
        // a resize whenever the window does.
        window.setMenuWidget(classic);
        // At this point the window still has its default width. A control that kept the width it
        // saw here would fail the check for 700 pixels below.
        if (attached) classic->attachToWindow();
        classic->setCaption("Report");
        window.resize(700, 400);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QCoreApplication::processEvents();
        host::Surface& s = sceneOf(*classic);
        EXPECT_EQ(s.width(), float(700 * 15));
        EXPECT_EQ(s.single("Barra2").width(), s.width());

        window.resize(820, 400);
        QCoreApplication::processEvents();
        // 820 pixels make 12300 twips, up from 10500, and the title element must grow with the
        // surface.
        EXPECT_EQ(s.width(), float(820 * 15));
        EXPECT_EQ(s.single("Barra2").width(), s.width());
    }
}

// ---- Going away --------------------------------------------------------------------------------

// The ribbon's window owns a handle in the window services, with the ribbon's menu presenter, for
// as long as the ribbon lives; both go with the ribbon whichever goes first.
TEST(RibbonTest, RibbonAndWindowGoInEitherOrder) {
    // The services are shared by the whole process, so a handle left behind by one round would
    // still be there in the next.
    host::WindowServices& services = host::WindowServices::shared();
    for (bool windowFirst : {true, false}) {
        SCOPED_TRACE(windowFirst ? "window first" : "ribbon first");
        Window w;
        w.ribbon->addTab("home", "Home");
        w.ribbon->addCat("c", "home", "Cat");
        w.ribbon->addTextBox("x", "c", "Text", "", "txt", 900);
        w.ribbon->attachToWindow();
        w.show();
        // Taking the first top-level window as this ribbon's own relies on no earlier ribbon
        // having left its handle behind. It is read while the ribbon lives and kept as a value, so
        // it can still be asked about afterwards.
        const host::WindowHandle handle = services.firstTopLevelWindow();
        ASSERT_TRUE(services.isWindow(handle));
        QSignalSpy closed(w.ribbon, &Ribbon::closeFormClicked);
        if (windowFirst) {
            // Destroying the window deletes the body and with it the ribbon, so the ribbon's
            // destructor runs while its window is already being torn down.
            w.window.reset();
        } else {
            // Deleting a child takes it out of its parent's list, so the window does not delete
            // the ribbon a second time later.
            delete w.ribbon;
            // The window lives on and takes events the ribbon once watched.
            w.window->resize(500, 300);
            w.window->move(10, 10);
            QCoreApplication::processEvents();
        }
        EXPECT_FALSE(services.isWindow(handle));
        // Runs whatever the destruction left queued, so that a late call into a destroyed object
        // happens in this round and not in a later test.
        QCoreApplication::processEvents();
    }
}

TEST(RibbonTest, ClassicRibbonAndWindowGoInEitherOrder) {
    for (bool windowFirst : {true, false}) {
        SCOPED_TRACE(windowFirst ? "window first" : "ribbon first");
        // The parent is a plain widget and the ribbon is never attached, so this covers the ties
        // that a ribbon makes merely by living in a window. There are no values to compare; the
        // test passes by getting through both orders.
        auto window = std::make_unique<QWidget>();
        auto* ribbon = new ClassicRibbon(window.get());
        ribbon->addTab("home", "Home");
        window->resize(600, 300);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        if (windowFirst) {
            window.reset();
        } else {
            delete ribbon;
            // The resize sends the window an event after the ribbon is gone, which would reach
            // anything of the ribbon's still watching the window.
            window->resize(400, 200);
            QCoreApplication::processEvents();
        }
    }
}

}  // namespace
}  // namespace corvane::qt
