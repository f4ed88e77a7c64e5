// Surface painting. Sections: geometry and pictures; the surface's own background; images;
// label text; field elements; the element dispatch.
#include "views/qt/SurfacePainter.h"

#include <QPolygonF>
#include <QString>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

#include "host/ShownText.h"
#include "host/Variant.h"
#include "views/qt/OleColor.h"
#include "views/qt/QtFonts.h"

namespace corvane::views {

using host::Element;
using host::ElementKind;

namespace {

constexpr double twipsPerPixel = QtFonts::TwipsPerPixel;

int toPixel(double twips) {
    double px = host::roundHalfEven(twips / twipsPerPixel);
    // Far outside any real surface; keeps the conversion to int defined.
    return int(std::clamp(px, -1e6, 1e6));
}

QString fromUtf8(const std::string& s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// --- Label text -------------------------------------------------------------------------------

// A caption's shown text, with the UTF-16 range of its underlined character (empty for none).
struct LabelText {
    QString text;
    qsizetype underlineStart = 0;
    qsizetype underlineLength = 0;
};

LabelText labelText(const std::string& caption) {
    const host::ShownText shown = host::shownText(caption);
    LabelText label{fromUtf8(shown.text)};
    if (shown.accessKey != host::ShownText::NoKey) {
        label.underlineStart = fromUtf8(shown.text.substr(0, shown.accessKey)).size();
        // A character outside the basic plane is two UTF-16 units.
        const QString rest = label.text.mid(label.underlineStart, 2);
        label.underlineLength = rest.isEmpty() ? 0 : (rest.at(0).isHighSurrogate() ? 2 : 1);
    }
    return label;
}

// Draws text in the painter's font and pen with its top left at origin: paragraphs split at
// CR LF, each wrapped at word boundaries to width pixels, every line aligned on its own, one line
// height (QtFonts::lineMetrics) below the previous and with its baseline at the host's ascent,
// as QtTextMetrics measures. The access-key character, if any, is underlined.
void paintText(QPainter& p, const LabelText& text, QPointF origin, double width,
               host::Alignment alignment) {
    const QFont font = p.font();
    const QtFonts::LineMetrics metrics = QtFonts::lineMetrics(font);
    // A text measured to fit exactly must not wrap over rounding in the text engine.
    const double wrapWidth = width + 0.01;
    const QString lineBreak = QStringLiteral("\r\n");
    double y = 0;
    qsizetype start = 0;  // Of the paragraph in text.
    for (const QString& paragraph : text.text.split(lineBreak)) {
        const qsizetype paragraphStart = start;
        start += paragraph.size() + lineBreak.size();
        if (paragraph.isEmpty()) {
            y += metrics.height;
            continue;
        }
        QTextLayout layout(paragraph, font, p.device());
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        const qsizetype underline = text.underlineStart - paragraphStart;
        if (text.underlineLength > 0 && underline >= 0 && underline < paragraph.size()) {
            QTextLayout::FormatRange range;
            range.start = int(underline);
            range.length = int(text.underlineLength);
            range.format.setFontUnderline(true);
            layout.setFormats({range});
        }
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(wrapWidth);
            double free = width - line.naturalTextWidth();
            double x = 0;
            if (alignment == host::Alignment::Right) x = free;
            if (alignment == host::Alignment::Center) x = free / 2;
            line.setPosition(QPointF(x, y + metrics.ascent - line.ascent()));
            y += metrics.height;
        }
        layout.endLayout();
        layout.draw(&p, origin);
    }
}

// --- Field elements ---------------------------------------------------------------------------

const QColor fieldBorder(122, 122, 122);
const QColor fieldBack(255, 255, 255);
const QColor fieldText(0, 0, 0);
const QColor arrowFace(240, 240, 240);
const QColor arrowMark(64, 64, 64);
const QColor progressBorder(188, 188, 188);
const QColor progressTrough(230, 230, 230);
const QColor progressFill(6, 176, 37);

// The sunken box of an edit field; returns the area inside the border.
QRect paintFieldFrame(QPainter& p, const QRect& r, const QColor& border, const QColor& back) {
    p.fillRect(r, border);
    QRect inner = r.adjusted(1, 1, -1, -1);
    if (inner.isValid()) p.fillRect(inner, back);
    return inner;
}

// One line of field text, left aligned with a small margin and centred vertically.
void paintFieldText(QPainter& p, const QRect& area, const Element& e, const QString& text) {
    if (!area.isValid() || text.isEmpty()) return;
    p.save();
    p.setClipRect(area);
    p.setFont(QtFonts::font(e.font()));
    p.setPen(fieldText);
    QString oneLine = text;
    oneLine.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    p.drawText(area.adjusted(3, 0, -1, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
               oneLine);
    p.restore();
}

// The drop-down button at the right of a combo box or date picker; returns the area left of it.
QRect paintDropButton(QPainter& p, const QRect& inner) {
    if (!inner.isValid()) return inner;
    int w = std::min(17, inner.width() / 2);
    QRect button(inner.right() - w + 1, inner.top(), w, inner.height());
    p.fillRect(button, arrowFace);
    QPointF c = QRectF(button).center();
    double half = std::min(4.0, w / 3.0);
    QPolygonF arrow;
    arrow << QPointF(c.x() - half, c.y() - half / 2) << QPointF(c.x() + half, c.y() - half / 2)
          << QPointF(c.x(), c.y() + half / 2);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(arrowMark);
    p.drawPolygon(arrow);
    p.restore();
    return QRect(inner.left(), inner.top(), inner.width() - w, inner.height());
}

void paintTextBox(QPainter& p, const Element& e, const QRect& r) {
    QRect inner = paintFieldFrame(p, r, fieldBorder, fieldBack);
    paintFieldText(p, inner, e, fromUtf8(e.text()));
}

void paintComboBox(QPainter& p, const Element& e, const QRect& r) {
    QRect inner = paintFieldFrame(p, r, fieldBorder, fieldBack);
    paintFieldText(p, paintDropButton(p, inner), e, fromUtf8(e.text()));
}

void paintDatePicker(QPainter& p, const Element& e, const QRect& r) {
    QRect inner = paintFieldFrame(p, r, fieldBorder, fieldBack);
    paintFieldText(p, paintDropButton(p, inner), e, fromUtf8(e.dateText()));
}

void paintList(QPainter& p, const Element& e, const QRect& r) {
    QRect inner = paintFieldFrame(p, r, fieldBorder, fieldBack);
    if (!inner.isValid()) return;
    p.save();
    p.setClipRect(inner);
    QFont font = QtFonts::font(e.font());
    p.setFont(font);
    p.setPen(fieldText);
    double spacing = QtFonts::lineMetrics(font).height;
    double y = inner.top() + 1;
    for (const std::string& entry : e.entries()) {
        if (y > inner.bottom()) break;
        p.drawText(QRectF(inner.left() + 2, y, inner.width() - 2, spacing),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, fromUtf8(entry));
        y += spacing;
    }
    p.restore();
}

bool isField(ElementKind kind) {
    switch (kind) {
        case ElementKind::TextBox:
        case ElementKind::ComboBox:
        case ElementKind::ProgressBar:
        case ElementKind::DatePicker:
        case ElementKind::List:
            return true;
        case ElementKind::Image:
        case ElementKind::Label:
            return false;
    }
    return false;
}

// --- Images and labels ------------------------------------------------------------------------

void paintPicture(QPainter& p, const host::Picture& picture, const QRect& r, bool stretch) {
    if (picture.width() <= 0 || picture.height() <= 0 || r.isEmpty()) return;
    QImage image = SurfacePainter::imageOf(picture);
    p.save();
    if (stretch) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(r, image);
    } else {
        p.setClipRect(r);
        p.drawImage(r.topLeft(), image);
    }
    p.restore();
}

void paintLabel(QPainter& p, const Element& e, const QRect& r) {
    if (r.isEmpty()) return;
    if (e.backStyle() != 0) p.fillRect(r, oleColor(e.backColor()));
    if (e.caption().empty()) return;
    p.save();
    p.setClipRect(r);
    p.setFont(QtFonts::font(e.font()));
    p.setPen(oleColor(e.foreColor()));
    paintText(p, labelText(e.caption()), r.topLeft(), e.width() / twipsPerPixel, e.alignment());
    p.restore();
}

}  // namespace

// --- Geometry and pictures --------------------------------------------------------------------

QRect SurfacePainter::pixelRect(float left, float top, float width, float height) {
    int x0 = toPixel(left), y0 = toPixel(top);
    int x1 = toPixel(double(left) + double(width)), y1 = toPixel(double(top) + double(height));
    return QRect(QPoint(x0, y0), QSize(std::max(0, x1 - x0), std::max(0, y1 - y0)));
}

QRect SurfacePainter::pixelRect(const Element& e) {
    return pixelRect(e.left(), e.top(), e.width(), e.height());
}

void SurfacePainter::paintProgressBar(QPainter& p, const QRect& r, double minimum, double maximum,
                                      double value) {
    QRect inner = paintFieldFrame(p, r, progressBorder, progressTrough);
    if (!inner.isValid()) return;
    double span = maximum - minimum;
    double fraction = span > 0 ? (value - minimum) / span : 0;
    fraction = std::clamp(fraction, 0.0, 1.0);
    int filled = int(host::roundHalfEven(inner.width() * fraction));
    if (filled > 0)
        p.fillRect(QRect(inner.left(), inner.top(), filled, inner.height()), progressFill);
}

QImage SurfacePainter::imageOf(const host::Picture& picture) {
    // Picture pixels are 0xAARRGGBB words, which is QImage's ARGB32 layout on every platform.
    return QImage(reinterpret_cast<const uchar*>(picture.pixels().data()), picture.width(),
                  picture.height(), qsizetype(picture.width()) * 4, QImage::Format_ARGB32);
}

// --- The surface's own background -------------------------------------------------------------

void SurfacePainter::paintBackground(QPainter& p) const {
    const QRect whole = pixelRect(0, 0, surface_.width(), surface_.height());
    p.fillRect(whole, oleColor(surface_.backColor()));
    // The background picture sits at the top left corner at its own size, as a form's does.
    if (const host::PictureRef& picture = surface_.backgroundPicture()) {
        paintPicture(p, *picture, whole, false);
    }
}

// --- The element dispatch ---------------------------------------------------------------------

void SurfacePainter::paintElement(QPainter& p, const Element& e) const {
    if (!e.visible()) return;
    if (isField(e.kind()) && !drawFields_) return;
    QRect r = pixelRect(e);
    switch (e.kind()) {
        case ElementKind::Image:
            if (const host::PictureRef& picture = e.picture())
                paintPicture(p, *picture, r, e.stretch());
            break;
        case ElementKind::Label:
            paintLabel(p, e, r);
            break;
        case ElementKind::TextBox:
            paintTextBox(p, e, r);
            break;
        case ElementKind::ComboBox:
            paintComboBox(p, e, r);
            break;
        case ElementKind::ProgressBar:
            paintProgressBar(p, r, e.min(), e.max(), e.value());
            break;
        case ElementKind::DatePicker:
            paintDatePicker(p, e, r);
            break;
        case ElementKind::List:
            paintList(p, e, r);
            break;
    }
}

void SurfacePainter::paint(QPainter& p) const {
    paintBackground(p);
    const auto& order = surface_.order();
    for (auto it = order.rbegin(); it != order.rend(); ++it) paintElement(p, **it);
}

}  // namespace corvane::views
