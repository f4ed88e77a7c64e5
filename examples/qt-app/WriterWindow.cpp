// The ribbon's tabs, categories and buttons, and what the editor does when they are used.
#include "WriterWindow.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTextEdit>
#include <QVBoxLayout>

using corvane::qt::Ribbon;

namespace {

// The pictures come from the desktop's icon theme; a missing one leaves its button without one.
void addIcons(corvane::qt::ImageList list) {
    // The folder is fixed, so where Adwaita isn't installed under it every exists() test below
    // fails and the image list gets no pictures.
    const QString theme = "/usr/share/icons/Adwaita/";
    // The keys are the picture names that buildRibbon passes to setIcon, addTopButton and
    // addButton, so renaming one here means renaming it there too.
    const struct {
        const char* key;
        const char* file;
    } icons[] = {
        {"logo", "32x32/mimetypes/x-office-document.png"},
        {"save", "24x24/legacy/document-save.png"},
        {"undo", "24x24/legacy/edit-undo.png"},
        {"redo", "24x24/legacy/edit-redo.png"},
        {"paste", "24x24/legacy/edit-paste.png"},
        {"cut", "24x24/legacy/edit-cut.png"},
        {"copy", "24x24/legacy/edit-copy.png"},
        {"bold", "24x24/legacy/format-text-bold.png"},
        {"italic", "24x24/legacy/format-text-italic.png"},
        {"underline", "24x24/legacy/format-text-underline.png"},
        {"left", "24x24/legacy/format-justify-left.png"},
        {"center", "24x24/legacy/format-justify-center.png"},
        {"find", "24x24/legacy/edit-find.png"},
        {"zoomin", "24x24/legacy/zoom-in.png"},
        {"zoom100", "24x24/legacy/zoom-original.png"},
    };
    for (const auto& icon : icons) {
        const QString path = theme + icon.file;
        if (!QFile::exists(path)) continue;
        try {
            list.addFile(icon.key, path);
        } catch (const corvane::qt::Error&) {
            // An unreadable picture costs its button the picture, nothing more.
        }
    }
}

}  // namespace

// The widgets are created without a parent and get one on the way: the layout gives ribbon_ and
// editor_ to body, setCentralWidget gives body to the window, and the status bar takes status_. Qt
// then deletes them all with the window.
WriterWindow::WriterWindow(QWidget* parent)
    : QMainWindow(parent), ribbon_(new Ribbon), editor_(new QTextEdit), status_(new QLabel) {
    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ribbon_);
    // Only the editor has a stretch factor, so it takes the extra height when the window grows.
    layout->addWidget(editor_, 1);
    setCentralWidget(body);
    // The status bar's size grip sizes the window, which has no frame to pull at.
    statusBar()->addWidget(status_, 1);
    resize(1100, 600);
    // Set before buildRibbon, which copies the title into the ribbon's caption. The " - " matters
    // as well: the "save" branch of onButton shows what stands before it, here "Report.txt".
    setWindowTitle("Report.txt - Corvane Writer");

    editor_->setFrameShape(QFrame::NoFrame);
    editor_->setPlainText(
        "Quarterly report\n\nSales rose in every region this quarter. Select some text and use "
        "the Home tab to format it; Paste offers its formats in a menu.");
    buildRibbon();
    ribbon_->attachToWindow(this);

    connect(ribbon_, &Ribbon::buttonClicked, this,
            [this](const QString& id, const QString&) { onButton(id); });
    // The quick-access bar raises MenuClick for its buttons.
    connect(ribbon_, &Ribbon::menuClicked, this,
            [this](const QString& id, const QString&) { onButton(id); });
    connect(ribbon_, &Ribbon::comboClicked, this, &WriterWindow::onCombo);
    // The tab's name replaces the counts in status_ until the next textChanged brings them back.
    connect(ribbon_, &Ribbon::tabClicked, this,
            [this](const QString&, const QString& caption) { status_->setText(caption + " tab"); });
    connect(editor_, &QTextEdit::textChanged, this, &WriterWindow::showCounts);
    // The opening text was set before textChanged was connected, so the first count is made by
    // hand. It must follow buildRibbon, which adds the "words" label it fills.
    showCounts();
}

// Items name their parent by an id added earlier: "cut" goes into "clip", which goes into the tab
// "home". The button ids are also the strings onButton compares, so the two must change together.
void WriterWindow::buildRibbon() {
    addIcons(ribbon_->imageList());
    ribbon_->setCaption(windowTitle());
    ribbon_->setIcon("logo");
    ribbon_->addTopButton("save", "Save", "save", "Save (Ctrl+S)");
    ribbon_->addTopButton("undo", "Undo", "undo", "Undo typing");
    ribbon_->addTopButton("redo", "Redo", "redo", "Redo");

    ribbon_->addTab("home", "Home");
    ribbon_->addTab("view", "View");

    ribbon_->addCat("clip", "home", "Clipboard");
    ribbon_->addButton("paste", "clip", "Paste", "paste", true, "Paste (Ctrl+V)");
    // This entry shares the button's key, so choosing it takes the same onButton branch as the
    // button itself; "plain" has a branch of its own.
    ribbon_->addButtonMenu("paste", "paste", "Keep Source Formatting");
    ribbon_->addButtonMenu("paste", "plain", "Keep Text Only");
    ribbon_->addButton("cut", "clip", "Cut", "cut", false, "Cut (Ctrl+X)");
    ribbon_->addButton("copy", "clip", "Copy", "copy", false, "Copy (Ctrl+C)");

    ribbon_->addCat("font", "home", "Font");
    // "cboFont" is the name that ties things together: the items are added under it and onCombo
    // tests for it.
    ribbon_->addComboBox("family", "font", "Font", "Font name", "cboFont", 1800);
    for (const char* family : {"DejaVu Sans", "DejaVu Serif", "DejaVu Sans Mono"}) {
        ribbon_->addComboBoxItem("cboFont", family);
    }
    ribbon_->addComboBox("size", "font", "Size", "Font size", "cboSize", 750);
    for (const char* size : {"9", "10", "12", "14", "18"})
        ribbon_->addComboBoxItem("cboSize", size);
    ribbon_->addButton("bold", "font", "Bold", "bold", false, "Bold (Ctrl+B)");
    ribbon_->addButton("italic", "font", "Italic", "italic", false, "Italic (Ctrl+I)");
    ribbon_->addButton("underline", "font", "Underline", "underline", false, "Underline (Ctrl+U)");

    ribbon_->addCat("paragraph", "home", "Paragraph");
    ribbon_->addButton("left", "paragraph", "Align Left", "left", false, "Align left", true);
    ribbon_->addButton("center", "paragraph", "Center", "center", false, "Centre the lines");

    ribbon_->addCat("count", "home", "Document");
    // The "0" lasts only until the constructor's first showCounts.
    ribbon_->addLabel("words", "count", "Words", false, "Words in the document", false, "0");

    ribbon_->addCat("zoom", "view", "Zoom");
    ribbon_->addButton("zoomin", "zoom", "Zoom In", "zoomin", false, "Larger text");
    ribbon_->addButton("zoom100", "zoom", "100%", "zoom100", false, "Text at its size");
    ribbon_->refresh();
    ribbon_->comboBoxRefresh();
}

// Buttons, quick-access buttons and menu entries all end here. The ids tested are distinct, so at
// most one branch runs, and an unknown id does nothing.
void WriterWindow::onButton(const QString& id) {
    if (id == "cut") editor_->cut();
    if (id == "copy") editor_->copy();
    if (id == "paste") editor_->paste();
    // A menu choice comes as its entry's key; an empty key is a dismissed menu.
    if (id == "plain") editor_->insertPlainText(QGuiApplication::clipboard()->text());
    if (id == "undo") editor_->undo();
    if (id == "redo") editor_->redo();
    if (id == "bold") {
        // Any weight above Normal counts as bold, so DemiBold text goes back to Normal, while
        // Normal or lighter text becomes Bold.
        editor_->setFontWeight(editor_->fontWeight() > QFont::Normal ? QFont::Normal : QFont::Bold);
    }
    if (id == "italic") editor_->setFontItalic(!editor_->fontItalic());
    if (id == "underline") editor_->setFontUnderline(!editor_->fontUnderline());
    if (id == "left") editor_->setAlignment(Qt::AlignLeft);
    if (id == "center") editor_->setAlignment(Qt::AlignHCenter);
    // Steps add up: from 10 points, two clicks give 14.
    if (id == "zoomin") editor_->zoomIn(2);
    if (id == "zoom100") editor_->setFont(QFont());
    if (id == "save") status_->setText("Saved " + windowTitle().section(" - ", 0, 0));
}

void WriterWindow::onCombo(const QString& comboName, const QString& text) {
    if (comboName == "cboFont") editor_->setFontFamily(text);
    // The items are plain numbers, so "12" becomes 12.0 points.
    if (comboName == "cboSize") editor_->setFontPointSize(text.toDouble());
}

void WriterWindow::showCounts() {
    const QString text = editor_->toPlainText();
    // Runs of white space separate words and empty parts are dropped, so " a  b" gives 2 and an
    // empty document 0. Punctuation standing alone counts: "a - b" gives 3.
    const int words = text.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts).size();
    ribbon_->labelUpdate("words", QString::number(words));
    // The size is in UTF-16 units and includes line breaks: "ab" and "cd" on two lines make 5, and
    // an emoji outside the basic plane adds 2.
    status_->setText(QString("%1 words, %2 characters").arg(words).arg(text.size()));
}
