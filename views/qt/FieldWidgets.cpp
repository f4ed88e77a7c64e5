// Field widgets: creation by kind, copying the scene into them, and the user's input back.
//
// Sections: conversions; creation and the user's input; keeping in step; observer notices.
#include "views/qt/FieldWidgets.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>

#include <cmath>
#include <vector>

#include "host/Dates.h"
#include "host/HostError.h"
#include "views/qt/QtFonts.h"
#include "views/qt/SurfacePainter.h"

namespace corvane::views {

using host::Element;
using host::ElementKind;

namespace {

// A progress bar drawn as a rendered picture of the surface draws it, not in the style's colours,
// so the window and its PNG show the same bar.
class ProgressField : public QProgressBar {
public:
    using QProgressBar::QProgressBar;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        SurfacePainter::paintProgressBar(p, rect(), minimum(), maximum(), value());
    }
};

// ---- Conversions -----------------------------------------------------------------------------

QString fromUtf8(const std::string& s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

std::string toUtf8(const QString& s) {
    const QByteArray bytes = s.toUtf8();
    return std::string(bytes.constData(), size_t(bytes.size()));
}

QDate toQDate(host::DateValue d) {
    int year = 0, month = 0, day = 0;
    host::splitDate(d, year, month, day);
    return QDate(year, month, day);
}

host::DateValue fromQDate(const QDate& d) {
    return host::makeDate(d.year(), d.month(), d.day());
}

// The element's date pattern in Qt's display format codes: d and dd the day, m and mm the month
// (either case), yy and yyyy the year, matched longest first as the scene writes its text;
// everything else is quoted as literal text.
QString displayFormat(const Element& e) {
    if (e.format() != 3) return QStringLiteral("yyyy-MM-dd");
    const std::string& pattern = e.customFormat();
    QString out;
    QString literal;
    auto flushLiteral = [&] {
        if (literal.isEmpty()) return;
        out += QLatin1Char('\'') + literal.replace(QLatin1Char('\''), QLatin1String("''")) +
               QLatin1Char('\'');
        literal.clear();
    };
    auto runOf = [&](size_t at, char lower) {
        size_t n = 0;
        while (at + n < pattern.size() && char(pattern[at + n] | 0x20) == lower) ++n;
        return n;
    };
    size_t i = 0;
    while (i < pattern.size()) {
        const char c = char(pattern[i] | 0x20);
        if (c == 'y' && runOf(i, 'y') >= 2) {
            flushLiteral();
            const size_t n = runOf(i, 'y') >= 4 ? 4 : 2;
            out += n == 4 ? QStringLiteral("yyyy") : QStringLiteral("yy");
            i += n;
        } else if (c == 'm' || c == 'd') {
            flushLiteral();
            const size_t n = runOf(i, c) >= 2 ? 2 : 1;
            out += QString(int(n), c == 'm' ? QLatin1Char('M') : QLatin1Char('d'));
            i += n;
        } else {
            // The pattern is UTF-8; a multi-byte character is copied whole.
            size_t n = 1;
            while (i + n < pattern.size() && (uint8_t(pattern[i + n]) & 0xC0) == 0x80) ++n;
            literal += QString::fromUtf8(pattern.data() + i, qsizetype(n));
            i += n;
        }
    }
    flushLiteral();
    return out;
}

// Widgets lay text out at the screen's resolution; the size in pixels keeps fields the size
// they have at the scene's 96 dpi.
QFont fieldFont(const Element& e) {
    QFont f = QtFonts::font(e.font());
    f.setPixelSize(std::max(1, int(std::lround(f.pointSizeF() * QtFonts::Dpi / 72.0))));
    return f;
}

int rounded(float v) {
    return int(std::clamp(host::roundHalfEven(double(v)), -2147483647.0, 2147483647.0));
}

// Restores the flag however the block is left.
class SyncScope {
public:
    explicit SyncScope(bool& flag) : flag_(flag), previous_(flag) { flag_ = true; }
    ~SyncScope() { flag_ = previous_; }
    SyncScope(const SyncScope&) = delete;
    SyncScope& operator=(const SyncScope&) = delete;

private:
    bool& flag_;
    bool previous_;
};

}  // namespace

FieldWidgets::FieldWidgets(host::Surface& surface, QWidget& parent)
    : surface_(&surface), parent_(parent) {
    surface_->addObserver(this);
    for (const Element* e : surface_->order()) elementLoaded(*e);
}

FieldWidgets::~FieldWidgets() {
    if (surface_) surface_->removeObserver(this);
    for (auto& [element, widget] : widgets_) delete widget;
}

bool FieldWidgets::isFieldKind(ElementKind kind) {
    switch (kind) {
        case ElementKind::TextBox:
        case ElementKind::ComboBox:
        case ElementKind::ProgressBar:
        case ElementKind::DatePicker:
            return true;
        case ElementKind::Image:
        case ElementKind::Label:
        case ElementKind::List:
            return false;
    }
    return false;
}

QWidget* FieldWidgets::widgetFor(const Element& element) const {
    auto it = widgets_.find(&element);
    return it == widgets_.end() ? nullptr : it->second;
}

Element* FieldWidgets::find(const std::string& name, int16_t index) const {
    if (!surface_) return nullptr;
    if (index < 0) return surface_->hasSingle(name) ? &surface_->single(name) : nullptr;
    if (!surface_->hasArray(name)) return nullptr;
    host::ElementArray& a = surface_->array(name);
    return a.exists(index) ? &a[index] : nullptr;
}

// ---- Creation and the user's input -----------------------------------------------------------

QWidget* FieldWidgets::create(const Element& e) {
    // Each action is delivered to the element that owns the widget when the user acts, found by
    // widget, so an element unloaded meanwhile (and perhaps loaded again under the same name)
    // never receives a stale action. A refused input puts the widget back in step. A layout the
    // control put off is made before the widgets are looked through: it may take this one away.
    auto deliver = [this](QWidget* w, auto&& act) {
        if (syncing_ || !surface_) return;
        surface_->settle();
        for (const auto& [element, widget] : widgets_) {
            if (widget != w) continue;
            const std::string name = element->name();
            const int16_t index = element->index();
            Element* target = find(name, index);
            if (!target) return;
            try {
                act(*target);
            } catch (const host::HostError&) {
                Element* again = find(name, index);
                if (QWidget* still = again ? widgetFor(*again) : nullptr) sync(*again, *still);
            }
            return;
        }
    };
    switch (e.kind()) {
        case ElementKind::TextBox: {
            auto* edit = new QLineEdit(&parent_);
            QObject::connect(
                edit, &QLineEdit::textEdited, edit, [this, edit, deliver](const QString& text) {
                    deliver(edit, [&](Element& t) { surface_->userType(t, toUtf8(text)); });
                });
            return edit;
        }
        case ElementKind::ComboBox: {
            auto* combo = new QComboBox(&parent_);
            QObject::connect(combo, &QComboBox::activated, combo,
                             [this, combo, deliver](int entry) {
                                 deliver(combo, [&](Element& t) { surface_->userPick(t, entry); });
                             });
            return combo;
        }
        case ElementKind::DatePicker: {
            auto* edit = new QDateEdit(&parent_);
            edit->setCalendarPopup(true);
            edit->setDisplayFormat(displayFormat(e));
            QObject::connect(edit, &QDateEdit::dateChanged, edit,
                             [edit, deliver](const QDate& date) {
                                 deliver(edit, [&](Element& t) { t.setDate(fromQDate(date)); });
                             });
            auto closeUp = [this, edit, deliver](const QDate& date) {
                deliver(edit, [&](Element& t) { surface_->userCloseUp(t, fromQDate(date)); });
            };
            QCalendarWidget* calendar = edit->calendarWidget();
            QObject::connect(calendar, &QCalendarWidget::clicked, edit, closeUp);
            QObject::connect(calendar, &QCalendarWidget::activated, edit, closeUp);
            return edit;
        }
        case ElementKind::ProgressBar: {
            auto* bar = new ProgressField(&parent_);
            bar->setTextVisible(false);
            return bar;
        }
        case ElementKind::Image:
        case ElementKind::Label:
        case ElementKind::List:
            break;
    }
    return nullptr;
}

// ---- Keeping in step -------------------------------------------------------------------------

void FieldWidgets::sync(const Element& e, QWidget& w) {
    SyncScope scope(syncing_);
    w.setGeometry(SurfacePainter::pixelRect(e));
    const QString tip = fromUtf8(e.toolTip());
    if (w.toolTip() != tip) w.setToolTip(tip);
    if (e.kind() != ElementKind::ProgressBar) {
        const QFont font = fieldFont(e);
        if (w.font() != font) w.setFont(font);
    }
    switch (e.kind()) {
        case ElementKind::TextBox: {
            auto& edit = static_cast<QLineEdit&>(w);
            const QString text = fromUtf8(e.text());
            if (edit.text() != text) edit.setText(text);
            break;
        }
        case ElementKind::ComboBox: {
            auto& combo = static_cast<QComboBox&>(w);
            const std::vector<std::string>& entries = e.entries();
            bool same = combo.count() == int(entries.size());
            for (int i = 0; same && i < combo.count(); ++i) {
                same = combo.itemText(i) == fromUtf8(entries[size_t(i)]);
            }
            if (!same) {
                combo.clear();
                for (const std::string& entry : entries) combo.addItem(fromUtf8(entry));
            }
            // A text that is no entry still shows, as the placeholder of no choice.
            const QString text = fromUtf8(e.text());
            const int at = combo.findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
            if (combo.currentIndex() != at) combo.setCurrentIndex(at);
            if (combo.placeholderText() != text) combo.setPlaceholderText(text);
            break;
        }
        case ElementKind::DatePicker: {
            auto& edit = static_cast<QDateEdit&>(w);
            const QString format = displayFormat(e);
            if (edit.displayFormat() != format) edit.setDisplayFormat(format);
            const QDate date = toQDate(e.date());
            if (edit.date() != date) edit.setDate(date);
            break;
        }
        case ElementKind::ProgressBar: {
            auto& bar = static_cast<QProgressBar&>(w);
            const int lo = rounded(e.min()), hi = rounded(e.max());
            if (bar.minimum() != lo || bar.maximum() != hi) bar.setRange(lo, hi);
            const int value = rounded(e.value());
            if (bar.value() != value) bar.setValue(value);
            break;
        }
        case ElementKind::Image:
        case ElementKind::Label:
        case ElementKind::List:
            break;
    }
    if (w.isVisibleTo(&parent_) != e.visible()) w.setVisible(e.visible());
}

// ---- Observer notices ------------------------------------------------------------------------

void FieldWidgets::elementChanged(const Element& e) {
    if (QWidget* w = widgetFor(e)) {
        sync(e, *w);
    } else {
        elementLoaded(e);
    }
}

// Every item of the main control loads a member of each field array, almost all of them to stay
// hidden, so a widget is made when its element first shows.
void FieldWidgets::elementLoaded(const Element& e) {
    if (!isFieldKind(e.kind()) || !e.visible() || widgetFor(e)) return;
    QWidget* w = create(e);
    if (!w) return;
    widgets_.emplace(&e, w);
    sync(e, *w);
}

// The unload may come from a handler that one of the widget's own signals is running, so the
// widget is only hidden and cut off here, and deleted by the event loop.
void FieldWidgets::elementUnloaded(const Element& e) {
    auto it = widgets_.find(&e);
    if (it == widgets_.end()) return;
    QWidget* w = it->second;
    widgets_.erase(it);
    w->hide();
    w->deleteLater();
}

// The widgets stay until the event loop takes them, as an unload's do, and take no more input.
void FieldWidgets::surfaceDestroyed() {
    surface_ = nullptr;
    for (auto& [element, widget] : widgets_) {
        widget->hide();
        widget->deleteLater();
    }
    widgets_.clear();
}

// The surface's font and a repaint reach every field.
void FieldWidgets::surfaceChanged() {
    for (auto& [element, widget] : widgets_) sync(*element, *widget);
}

}  // namespace corvane::views
