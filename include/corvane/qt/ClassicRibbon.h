// The classic ribbon command bar as a Qt widget: a QWidget that holds the classic control and
// everything it needs of a host, runs its lifecycle with the widget's own, raises each of its
// events as a typed signal and offers each member as a method that takes and returns values.
#pragma once

#include <QImage>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <memory>

#include "corvane/qt/Error.h"
#include "corvane/qt/ImageList.h"

class QIODevice;

namespace corvane::qt {

// What an adding member gives back: its result (the classic control's adding members always
// return false) and the caption and tooltip as the control stored them.
struct ClassicWritten {
    bool result = false;
    QString caption;
    QString toolTip;
};

// The lifecycle is the main ribbon's (Ribbon.h). Unlike the main ribbon, the classic control
// reports the failures of its members to its caller: they throw Error (9 when a list is full, 91
// when there is no image list to take a picture from, ...).
class CORVANE_EXPORT ClassicRibbon : public QWidget {
    Q_OBJECT

public:
    enum class Theme { Black = 0, Blue = 1, Silver = 2 };

    explicit ClassicRibbon(QWidget* parent = nullptr);
    ~ClassicRibbon() override;

    // Makes the top-level window (the ribbon's own unless another is given) frameless; the
    // classic control moves, maximises, minimises and closes it itself.
    void attachToWindow(QWidget* window = nullptr);

    // The persisted properties as a property bag document; both throw Error as Ribbon's do.
    void save(QIODevice& device) const;
    void load(QIODevice& device);

    // The pictures button, top-button and logo members pick by position; an empty list of its
    // own to begin with.
    ImageList imageList() const;
    void setImageList(const ImageList& list);

    // ---- Properties.
    QString caption() const;
    void setCaption(const QString& caption);
    bool showCustomMenu() const;
    void setShowCustomMenu(bool show);
    // The theme as it was given (an invalid QVariant before any).
    QVariant theme() const;
    void setTheme(int theme);
    void setTheme(Theme theme) { setTheme(int(theme)); }
    // The logo: the picture at a position of the image list.
    void setIcon(int position);

    // ---- Methods.
    void refresh();
    ClassicWritten addTab(const QString& id, const QString& caption);
    ClassicWritten addCat(const QString& id, const QString& tab, const QString& caption,
                          bool dialogButton = false);
    ClassicWritten addTopButton(const QString& id, const QString& caption, int picture);
    ClassicWritten addButton(const QString& id, const QString& category, const QString& caption,
                             int picture, bool more = false, const QString& toolTip = {});
    void loadTheme(int theme);
    void loadTheme(Theme theme) { loadTheme(int(theme)); }
    QImage loadResPicture(int id, const QString& format = {});
    QImage loadResPicture(const QString& id, const QString& format = {});
    // Places the chrome, as the widget does itself when its window is shown or resized.
    void resizeControl();

    QSize sizeHint() const override;

signals:
    void mainMenuClicked();
    void menuClicked(const QString& id, const QString& caption);
    void tabClicked(const QString& id, const QString& caption);
    void catClicked(const QString& id, const QString& caption);
    void buttonClicked(const QString& id, const QString& caption);
    void customClicked();
    // Every event as above, by its name in the control's interface, after its own signal.
    void eventRaised(const QString& name, const QStringList& args);
    void propertyChanged(const QString& key);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Private;
    std::unique_ptr<Private> d_;
};

}  // namespace corvane::qt
