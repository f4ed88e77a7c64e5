// The main ribbon widget: its events as signals and its members as value-taking methods, each
// called through the control's dispatch table so that conversions, defaults, write-back and the
// layout a call may put off are those every other caller gets.
//
// Sections: lifecycle and window; events; properties; methods.
#include "corvane/qt/Ribbon.h"

#include <QEvent>
#include <QStringList>

#include "host/Font.h"
#include "views/qt/widgets/WidgetHost.h"

namespace corvane::qt {

using host::Variant;
using views::WidgetHost;
using Kind = host::MemberKind;

// Forwards typed Qt calls to the hosted control by member name: arguments are packed in the order
// the list needs, the host looks the member up and invokes it, and the result is unpacked. Methods
// that return Written keep their list in a local and read caption and tool tip back from it by
// position, since the control may have changed them. Events come the other way through a sink that
// emits a specific signal and then a general one. attachToWindow builds on two of those signals to
// minimize and maximize the window. The host exists from the constructor to the start of the
// destructor.
struct Ribbon::Private {
    std::unique_ptr<WidgetHost> host;

    // Takes the caller's list itself and not a copy, which is what lets written see the control's
    // changes after the call.
    Variant call(std::string_view name, host::Args& args) {
        return host->invoke(name, Kind::Method, args);
    }
    // Lets a braced list be passed directly where the written-back values are not wanted. The
    // named parameter counts as an lvalue, so the call resolves to the overload above.
    Variant call(std::string_view name, host::Args&& args) { return call(name, args); }
};

namespace {

Variant str(const QString& s) {
    return Variant(s.toStdString());
}
Variant flag(bool b) {
    return Variant::boolean(b);
}
// A Long: a member that takes a 16-bit number converts it, and a value beyond 16 bits fails as
// an overflow.
Variant num(int n) {
    return Variant(int32_t(n));
}
QString text(const Variant& v) {
    return WidgetHost::text(v);
}
// Both positions are zero-based places in the list the caller built. Inserting an argument ahead
// of one of them means changing the number passed here too, and the compiler will not notice if it
// is forgotten.
Written written(const host::Args& a, size_t caption, size_t toolTip) {
    return {text(a[caption]), text(a[toolTip])};
}

}  // namespace

// ---- Lifecycle and window --------------------------------------------------------------------

Ribbon::Ribbon(QWidget* parent) : QWidget(parent), d_(std::make_unique<Private>()) {
    // The height stays at sizeHint, which comes from the surface, while the width follows the
    // layout.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The control is initialized inside this call, before either sink is set, so property changes
    // made while it starts up are not signalled.
    d_->host = std::make_unique<WidgetHost>(*this, WidgetHost::Kind::Main);
    d_->host->setNoticeSink(
        [this](std::string_view key) { emit propertyChanged(QString::fromUtf8(key)); });
    d_->host->setEventSink([this](std::string_view name, const host::Args& args) {
        QStringList a;
        for (const Variant& v : args) a << text(v);
        // Guards the index, so an event that carries one argument still emits its two-argument
        // signal, with an empty second string.
        const auto arg = [&](int i) { return i < a.size() ? a[i] : QString(); };
        if (host::sameName(name, "MainMenuClick")) emit mainMenuClicked();
        if (host::sameName(name, "MenuClick")) emit menuClicked(arg(0), arg(1));
        if (host::sameName(name, "TabClick")) emit tabClicked(arg(0), arg(1));
        if (host::sameName(name, "CatClick")) emit catClicked(arg(0), arg(1));
        if (host::sameName(name, "ButtonClick")) emit buttonClicked(arg(0), arg(1));
        if (host::sameName(name, "ComboClick")) emit comboClicked(arg(0), arg(1));
        if (host::sameName(name, "DatePickClick")) emit datePickClicked(arg(0), arg(1));
        if (host::sameName(name, "CustomClick")) emit customClicked();
        if (host::sameName(name, "CloseForm")) emit closeFormClicked();
        if (host::sameName(name, "MaxForm")) emit maxFormClicked();
        if (host::sameName(name, "MinForm")) emit minFormClicked();
        // Sent for events with a signal of their own too: a listener connected to both hears a
        // ButtonClick first as buttonClicked and then here.
        emit eventRaised(QString::fromUtf8(name), a);
    });
}

// The host goes while the widget is whole, whether the window is going too or not.
Ribbon::~Ribbon() {
    // reset empties the pointer before it deletes the host, so an event filtered during the
    // teardown finds no host and goes straight to the base class.
    d_->host.reset();
}

// The close button needs no connection: the control unloads its form, closing the window, itself.
void Ribbon::attachToWindow(QWidget* window) {
    // The host returns the window it really bound, which is the ribbon's own when null was passed.
    // Binding comes before the early return below, so a window that was attached earlier is bound
    // again if another took its place.
    QWidget* target = d_->host->attachFrameless(window);
    // Connected once per window: the connections go with the window or the ribbon.
    if (target->property("corvaneRibbonAttached").toBool()) return;
    target->setProperty("corvaneRibbonAttached", true);
    // Becomes null when the window is destroyed, which the handlers check before using it.
    const QPointer<QWidget> w(target);
    connect(this, &Ribbon::minFormClicked, target, [w] {
        if (w) w->showMinimized();
    });
    connect(this, &Ribbon::maxFormClicked, target, [w] {
        if (!w) return;
        // The same event serves both ways: a maximized window goes back to its normal size, and
        // one in another state is maximized.
        if (w->isMaximized()) {
            w->showNormal();
        } else {
            w->showMaximized();
        }
    });
}

// The control's properties are collected first, so a failure there leaves the device untouched. A
// device not open for writing, or one that takes fewer bytes than given, fails with a qt::Error.
void Ribbon::save(QIODevice& device) const {
    d_->host->save(device);
}

// Reads the device to its end and takes all of it as one document, so nothing else may follow the
// saved properties. A ribbon that has been shown is laid out again afterwards.
void Ribbon::load(QIODevice& device) {
    d_->host->load(device);
}

ImageList Ribbon::imageList() const {
    return d_->host->imageList();
}

void Ribbon::setImageList(const ImageList& list) {
    // The host keeps a copy that shares the caller's data and passes the list inside it to the
    // control as its ImageList property.
    d_->host->setImageList(list);
}

QSize Ribbon::sizeHint() const {
    return d_->host->surfaceWidget().sizeHint();
}

void Ribbon::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Only the first show has an effect: it binds the ribbon's window if none is bound yet and
    // then runs the control's Show. Later ones return at once.
    d_->host->showing();
}

bool Ribbon::eventFilter(QObject* watched, QEvent* event) {
    // Only moves, resizes and state changes of the bound window count, and the control is told to
    // resize only if the form's width differs. Going from 800 by 600 to 800 by 700 leaves its
    // layout alone.
    if (d_ && d_->host) d_->host->windowEvent(watched, event);
    return QWidget::eventFilter(watched, event);
}

// ---- Properties ------------------------------------------------------------------------------

int Ribbon::imageSize() const {
    return d_->host->get("ImageSize").toLong();
}
void Ribbon::setImageSize(int size) {
    d_->host->put("ImageSize", num(size));
}
bool Ribbon::usePermissions() const {
    return d_->host->get("UsePermissions").toBool();
}
void Ribbon::setUsePermissions(bool use) {
    d_->host->put("UsePermissions", flag(use));
}
QString Ribbon::caption() const {
    return text(d_->host->get("Caption"));
}
void Ribbon::setCaption(const QString& caption) {
    d_->host->put("Caption", str(caption));
}
QString Ribbon::permissions() const {
    return text(d_->host->get("Permissions"));
}
void Ribbon::setPermissions(const QString& permissions) {
    d_->host->put("Permissions", str(permissions));
}
bool Ribbon::showCustomMenu() const {
    return d_->host->get("ShowCustomMenu").toBool();
}
void Ribbon::setShowCustomMenu(bool show) {
    d_->host->put("ShowCustomMenu", flag(show));
}
void Ribbon::setTheme(int theme) {
    d_->host->put("Theme", num(theme));
}
void Ribbon::setIcon(const ImageChoice& picture) {
    // A position such as 3 becomes a 16-bit Integer, a key becomes a string and no choice becomes
    // Empty. Position 40000 is beyond 16 bits and fails as an overflow before the property is
    // touched.
    d_->host->put("Icon", WidgetHost::pictureArgument(picture));
}
void Ribbon::setParentForm(QWidget* window) {
    // Null stands for the window the ribbon is in. Binding a different window moves the event
    // filter and the menu presenter over to it, and a ribbon already shown is laid out for its
    // width.
    d_->host->bindWindow(window ? *window : *this->window());
}

QFont Ribbon::controlFont() const {
    const std::shared_ptr<host::Font> font = d_->host->get("Font").as<host::Font>();
    // A property that holds no font object gives a default QFont.
    if (!font) return {};
    QFont f(QString::fromStdString(font->desc().name));
    // Sizes are fractional points, so 8.25 is kept and not rounded.
    f.setPointSizeF(font->desc().size);
    f.setBold(font->desc().bold);
    f.setItalic(font->desc().italic);
    return f;
}
// The control's Font copies only name, size and character set from the font it is given; bold
// and italic go into its own font object directly, as a script sets them on the font it reads,
// before that copy so the repaint it ends with shows them.
void Ribbon::setControlFont(const QFont& font) {
    host::FontDesc desc;
    desc.name = font.family().toStdString();
    // A QFont sized in pixels reports -1 points. The description's default size is kept then, as a
    // negative size means nothing to the host.
    desc.size = font.pointSizeF() > 0 ? font.pointSizeF() : desc.size;
    desc.bold = font.bold();
    desc.italic = font.italic();
    if (const std::shared_ptr<host::Font> own = d_->host->get("Font").as<host::Font>()) {
        own->put("Bold", Variant::boolean(desc.bold));
        own->put("Italic", Variant::boolean(desc.italic));
    }
    // The font travels as an object, so the member is looked up by the kind for assigning a
    // reference and not through put.
    host::Args args{Variant(std::make_shared<host::Font>(desc))};
    d_->host->invoke("Font", Kind::PropertyPutRef, args);
}

// ---- Methods ---------------------------------------------------------------------------------

void Ribbon::freezeWindow(bool lock) {
    // The window whose painting is locked is the form's; before the ribbon shows it has none.
    const std::shared_ptr<views::QtForm>& form = d_->host->form();
    // Without a form the first argument is Nothing, which is still an object argument, and not
    // Empty.
    d_->call("FreezeWindow",
             {form ? Variant(host::ObjectRef(form)) : Variant::nothing(), flag(lock)});
}
void Ribbon::refresh() {
    d_->call("Refresh", {});
}
TabAdded Ribbon::addTab(const QString& id, const QString& caption, bool visible) {
    host::Args a{str(id), str(caption), flag(visible)};
    const Variant index = d_->call("AddTab", a);
    // The call returns the new tab's number, and the caption is read from position 1 of the list
    // as the control left it.
    return {index.toLong(), text(a[1])};
}
void Ribbon::editTab(int position, const QString& caption) {
    d_->call("EditTab", {num(position), str(caption)});
}
void Ribbon::renameTab(const QString& id, const QString& caption) {
    d_->call("RenameTab", {str(id), str(caption)});
}
Written Ribbon::addCat(const QString& id, const QString& tab, const QString& caption,
                       bool dialogButton, const QString& toolTip) {
    host::Args a{str(id), str(tab), str(caption), flag(dialogButton), str(toolTip)};
    d_->call("AddCat", a);
    // Caption at 2, behind id and tab, and tool tip at 4, behind the dialog button flag.
    return written(a, 2, 4);
}
Written Ribbon::addTopButton(const QString& id, const QString& caption, const ImageChoice& picture,
                             const QString& toolTip) {
    host::Args a{str(id), str(caption), WidgetHost::pictureArgument(picture), str(toolTip)};
    d_->call("AddTopButton", a);
    // A top button has no category, so the caption moves up to 1 and the tool tip to 3.
    return written(a, 1, 3);
}
void Ribbon::resizeLogo(int size) {
    d_->call("ResizeLogo", {num(size)});
}
Written Ribbon::addButton(const QString& id, const QString& category, const QString& caption,
                          const ImageChoice& picture, bool more, const QString& toolTip,
                          bool splitCaption) {
    host::Args a{str(id),    str(category), str(caption),      WidgetHost::pictureArgument(picture),
                 flag(more), str(toolTip),  flag(splitCaption)};
    d_->call("AddButton", a);
    // The tool tip is at 5 because the picture and the more flag stand between it and the caption.
    return written(a, 2, 5);
}
Written Ribbon::addComboBox(const QString& id, const QString& category, const QString& caption,
                            const QString& toolTip, const QString& comboName, int width) {
    host::Args a{str(id), str(category), str(caption), str(toolTip), str(comboName), num(width)};
    d_->call("AddComboBox", a);
    // No picture or flag comes between the two texts here, so they are neighbours at 2 and 3. The
    // text box, progress bar and date picker lists begin the same way.
    return written(a, 2, 3);
}
void Ribbon::tabShow(const QString& id) {
    d_->call("TabShow", {str(id)});
}
void Ribbon::tabHide(const QString& id) {
    d_->call("TabHide", {str(id)});
}
void Ribbon::loadTheme(int theme) {
    d_->call("LoadTheme", {num(theme)});
}
QImage Ribbon::loadResourcePicture(int id, const QString& format) {
    // The number is sent as a Long and the overload below sends a string, so 7 and "7" reach the
    // control as different types. The image is the caller's own copy, or null if no picture came
    // back.
    return WidgetHost::image(d_->call("LoadResourcePicture", {num(id), str(format)}));
}
QImage Ribbon::loadResourcePicture(const QString& id, const QString& format) {
    return WidgetHost::image(d_->call("LoadResourcePicture", {str(id), str(format)}));
}
void Ribbon::resizeControl() {
    d_->call("Resize", {});
}
void Ribbon::tabSelect(int position) {
    d_->call("TabSelect", {num(position)});
}
void Ribbon::clear() {
    d_->call("Clear", {});
}
int Ribbon::tabSearch(const QString& id) {
    return d_->call("TabSearch", {str(id)}).toLong();
}
// The parameter text hides the helper of that name inside this method, so a read-back added here
// has to go through written.
Written Ribbon::editButton(const QString& id, const QString& caption, const ImageChoice& picture,
                           bool more, const QString& toolTip, bool splitCaption,
                           const QString& text, const QString& newId) {
    host::Args a{str(id),    str(caption), WidgetHost::pictureArgument(picture),
                 flag(more), str(toolTip), flag(splitCaption),
                 str(text),  str(newId)};
    d_->call("EditButton", a);
    return written(a, 1, 4);
}
void Ribbon::addButtonMenu(const QString& id, const QString& menuId, const QString& menuCaption,
                           bool hasSubMenus) {
    // The list is a temporary, so a caption the control changes in it is not reported to the
    // caller.
    d_->call("AddButtonMenu", {str(id), str(menuId), str(menuCaption), flag(hasSubMenus)});
}
void Ribbon::editLabel(const QString& id, const QString& caption, const QString& text,
                       const QString& toolTip, bool splitCaption) {
    d_->call("EditLabel", {str(id), str(caption), str(text), str(toolTip), flag(splitCaption)});
}
Written Ribbon::editTopButton(const QString& id, const QString& newId, const QString& caption,
                              const ImageChoice& picture, const QString& toolTip,
                              bool splitCaption) {
    // The new id comes second here, whereas EditButton takes it last. Both are strings, so a
    // mix-up would compile and only show at run time.
    host::Args a{str(id),      str(newId),
                 str(caption), WidgetHost::pictureArgument(picture),
                 str(toolTip), flag(splitCaption)};
    d_->call("EditTopButton", a);
    return written(a, 2, 4);
}
Written Ribbon::addTextBox(const QString& id, const QString& category, const QString& caption,
                           const QString& toolTip, const QString& textBoxName, int width) {
    host::Args a{str(id), str(category), str(caption), str(toolTip), str(textBoxName), num(width)};
    d_->call("AddTextBox", a);
    return written(a, 2, 3);
}
Written Ribbon::addProgressBar(const QString& id, const QString& category, const QString& caption,
                               const QString& toolTip, const QString& progressBarName, int width,
                               int minValue, int maxValue) {
    // The minimum goes before the maximum here, the reverse of ProgressBarReset.
    host::Args a{str(id),    str(category), str(caption), str(toolTip), str(progressBarName),
                 num(width), num(minValue), num(maxValue)};
    d_->call("AddProgressBar", a);
    return written(a, 2, 3);
}
void Ribbon::addComboBoxItem(const QString& comboName, const QString& item) {
    d_->call("AddComboBoxItem", {str(comboName), str(item)});
}
void Ribbon::textBoxSetText(const QString& textBoxName, const QString& text) {
    d_->call("TextBoxSetText", {str(textBoxName), str(text)});
}
void Ribbon::datePickerSetDate(const QString& datePickerName, const QString& date) {
    // The date is passed on as text, with no parsing on this side, and datePickerGetDate likewise
    // returns the control's text as it is.
    d_->call("DatePickerSetDate", {str(datePickerName), str(date)});
}
QString Ribbon::datePickerGetDate(const QString& datePickerName) {
    return text(d_->call("DatePickerGetDate", {str(datePickerName)}));
}
QString Ribbon::comboBoxGetText(const QString& comboName) {
    return text(d_->call("ComboBoxGetText", {str(comboName)}));
}
QString Ribbon::textBoxGetText(const QString& textBoxName) {
    return text(d_->call("TextBoxGetText", {str(textBoxName)}));
}
void Ribbon::progressBarReset(const QString& progressBarName, int maxValue, int minValue) {
    // The maximum comes first, in the signature as well as in the list. Resetting a bar to the
    // range 0 to 100 is progressBarReset(name, 100, 0), and swapped numbers would compile
    // unnoticed.
    d_->call("ProgressBarReset", {str(progressBarName), num(maxValue), num(minValue)});
}
void Ribbon::progressBarUpdate(const QString& progressBarName, int value) {
    d_->call("ProgressBarUpdate", {str(progressBarName), num(value)});
}
void Ribbon::labelUpdate(const QString& labelName, const QString& value) {
    d_->call("LabelUpdate", {str(labelName), str(value)});
}
void Ribbon::comboBoxRefresh() {
    d_->call("ComboBoxRefresh", {});
}
Written Ribbon::addDatePicker(const QString& id, const QString& category, const QString& caption,
                              const QString& toolTip, const QString& datePickerName, int width,
                              const QString& format) {
    // The format is added at the end, after the width, which leaves the caption and tool tip at
    // the positions the other input controls use.
    host::Args a{str(id),    str(category), str(caption), str(toolTip), str(datePickerName),
                 num(width), str(format)};
    d_->call("AddDatePicker", a);
    return written(a, 2, 3);
}
void Ribbon::comboBoxClear(const QString& comboName) {
    d_->call("ComboBoxClear", {str(comboName)});
}
Written Ribbon::addLabel(const QString& id, const QString& category, const QString& caption,
                         bool more, const QString& toolTip, bool splitCaption,
                         const QString& label) {
    host::Args a{str(id),      str(category),      str(caption), flag(more),
                 str(toolTip), flag(splitCaption), str(label)};
    d_->call("AddLabel", a);
    // The more flag sits at 3 in this list, so the tool tip is at 4 and not at 3 as for a combo
    // box.
    return written(a, 2, 4);
}

}  // namespace corvane::qt
