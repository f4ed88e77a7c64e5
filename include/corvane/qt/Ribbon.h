// The ribbon command bar as a Qt widget: a QWidget that holds the control and everything it needs
// of a host (its site, the form of the window it sits in, text metrics, menus, fonts, pictures),
// runs the control's lifecycle with the widget's own, raises each event of the control as a
// typed signal and offers each member as a method that takes and returns values.
//
//     auto* ribbon = new corvane::qt::Ribbon(window);
//     ribbon->attachToWindow();  // a frameless window that the ribbon's title bar moves
//     ribbon->addTab("home", "Home", true);
//     QObject::connect(ribbon, &corvane::qt::Ribbon::buttonClicked, ...);
#pragma once

#include <QFont>
#include <QImage>
#include <QString>
#include <QWidget>

#include <memory>

#include "corvane/qt/Error.h"
#include "corvane/qt/ImageList.h"

class QIODevice;

namespace corvane::qt {

// What a member gives back besides its result: the caption and tooltip as the control stored
// them ("page layout" comes back as "Page Layout"). A member that takes either one as it is
// gives it back unchanged.
struct Written {
    QString caption;
    QString toolTip;
};

struct TabAdded {
    int index = -1;   // the tab's position
    QString caption;  // the caption as shown
};

// The lifecycle: the control is created and given its defaults with the widget, shown and laid
// out when the widget first shows, told of every change of its window's width, saved and loaded
// on request, and terminated when the widget goes, before or after its window. The form the
// control moves, sizes and closes is the widget's top-level window.
//
// Failures: the control deals with most failures of its own steps itself; a call whose arguments
// do not fit the member (a number beyond 16 bits where it takes one, say) throws Error.
class CORVANE_EXPORT Ribbon : public QWidget {
    Q_OBJECT

public:
    enum class Theme { Black = 0, Blue = 1, Silver = 2 };
    enum class ImageSize { Normal = 0, Size160 = 1, Size240 = 2, Size320 = 3 };

    explicit Ribbon(QWidget* parent = nullptr);
    ~Ribbon() override;

    // Makes the top-level window frameless and lets the ribbon's title bar act on it: dragging
    // moves it, double-clicking and the maximise button maximise or restore it, the minimise
    // button minimises it and the close button closes it. The window is the ribbon's own
    // top-level window unless another is given.
    void attachToWindow(QWidget* window = nullptr);

    // The persisted properties (caption, theme, font, custom-menu button, picture size,
    // permission use) as a property bag document. load reads one into the control as a saved
    // control is loaded; both throw Error when the device cannot be written or read, or the
    // document is malformed (naming the position).
    void save(QIODevice& device) const;
    void load(QIODevice& device);

    // The pictures the control's members pick by key or position. The ribbon starts with an
    // empty list of its own.
    ImageList imageList() const;
    void setImageList(const ImageList& list);

    // ---- Properties.
    int imageSize() const;
    void setImageSize(int size);
    void setImageSize(ImageSize size) { setImageSize(int(size)); }
    bool usePermissions() const;
    void setUsePermissions(bool use);
    QString caption() const;
    void setCaption(const QString& caption);
    QString permissions() const;
    void setPermissions(const QString& permissions);
    bool showCustomMenu() const;
    void setShowCustomMenu(bool show);
    void setTheme(int theme);
    void setTheme(Theme theme) { setTheme(int(theme)); }
    // The logo: a picture of the image list.
    void setIcon(const ImageChoice& picture);
    // The window the control moves, sizes and closes; by default the ribbon's top-level window.
    void setParentForm(QWidget* window);
    // The control's own font (family, point size, bold, italic); QWidget::font is the widget's.
    QFont controlFont() const;
    void setControlFont(const QFont& font);

    // ---- Methods.
    // Locks (true) or unlocks (false) the painting of the ribbon's window around bulk updates.
    void freezeWindow(bool lock = true);
    void refresh();
    TabAdded addTab(const QString& id, const QString& caption, bool visible = true);
    void editTab(int position, const QString& caption);
    void renameTab(const QString& id, const QString& caption);
    Written addCat(const QString& id, const QString& tab, const QString& caption,
                   bool dialogButton = false, const QString& toolTip = {});
    Written addTopButton(const QString& id, const QString& caption, const ImageChoice& picture,
                         const QString& toolTip = {});
    void resizeLogo(int size);
    Written addButton(const QString& id, const QString& category, const QString& caption,
                      const ImageChoice& picture, bool more = false, const QString& toolTip = {},
                      bool splitCaption = false);
    Written addComboBox(const QString& id, const QString& category, const QString& caption,
                        const QString& toolTip, const QString& comboName, int width);
    void tabShow(const QString& id);
    void tabHide(const QString& id);
    void loadTheme(int theme);
    void loadTheme(Theme theme) { loadTheme(int(theme)); }
    // A picture made from one of the library's resources, by number or name; a null image when
    // there is none.
    QImage loadResourcePicture(int id, const QString& format = {});
    QImage loadResourcePicture(const QString& id, const QString& format = {});
    // Places the chrome for the window's width, as the widget does itself when the window is
    // shown or resized.
    void resizeControl();
    void tabSelect(int position);
    void clear();
    int tabSearch(const QString& id);
    Written editButton(const QString& id, const QString& caption, const ImageChoice& picture,
                       bool more = false, const QString& toolTip = {}, bool splitCaption = false,
                       const QString& text = {}, const QString& newId = {});
    void addButtonMenu(const QString& id, const QString& menuId, const QString& menuCaption,
                       bool hasSubMenus = false);
    void editLabel(const QString& id, const QString& caption, const QString& text,
                   const QString& toolTip, bool splitCaption = false);
    Written editTopButton(const QString& id, const QString& newId, const QString& caption,
                          const ImageChoice& picture, const QString& toolTip,
                          bool splitCaption = false);
    Written addTextBox(const QString& id, const QString& category, const QString& caption,
                       const QString& toolTip, const QString& textBoxName, int width);
    Written addProgressBar(const QString& id, const QString& category, const QString& caption,
                           const QString& toolTip, const QString& progressBarName, int width,
                           int minValue, int maxValue);
    void addComboBoxItem(const QString& comboName, const QString& item);
    void textBoxSetText(const QString& textBoxName, const QString& text);
    void datePickerSetDate(const QString& datePickerName, const QString& date);
    QString datePickerGetDate(const QString& datePickerName);
    QString comboBoxGetText(const QString& comboName);
    QString textBoxGetText(const QString& textBoxName);
    void progressBarReset(const QString& progressBarName, int maxValue, int minValue = 0);
    void progressBarUpdate(const QString& progressBarName, int value);
    void labelUpdate(const QString& labelName, const QString& value);
    void comboBoxRefresh();
    Written addDatePicker(const QString& id, const QString& category, const QString& caption,
                          const QString& toolTip, const QString& datePickerName, int width = 1355,
                          const QString& format = QStringLiteral("yyyy-mm-dd"));
    void comboBoxClear(const QString& comboName);
    Written addLabel(const QString& id, const QString& category, const QString& caption, bool more,
                     const QString& toolTip, bool splitCaption, const QString& label);

    QSize sizeHint() const override;

signals:
    // The control's events, with their arguments. A choice from a button's drop-down menu comes
    // as buttonClicked with the entry's key and an empty caption; a dismissed menu as an empty
    // key.
    void mainMenuClicked();
    void menuClicked(const QString& id, const QString& caption);
    void tabClicked(const QString& id, const QString& caption);
    void catClicked(const QString& id, const QString& caption);
    void buttonClicked(const QString& id, const QString& caption);
    void comboClicked(const QString& comboName, const QString& text);
    void datePickClicked(const QString& datePickName, const QString& datePicked);
    void customClicked();
    // The title bar's close, maximise and minimise buttons. The control closes the window after
    // closeFormClicked itself; attachToWindow acts on the other two.
    void closeFormClicked();
    void maxFormClicked();
    void minFormClicked();
    // Every event as above, by its name in the control's interface ("TabClick"), after its own
    // signal.
    void eventRaised(const QString& name, const QStringList& args);
    // A persisted property changed ("Caption", "Theme", ...).
    void propertyChanged(const QString& key);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Private;
    std::unique_ptr<Private> d_;
};

}  // namespace corvane::qt
