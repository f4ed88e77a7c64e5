// Font name mapping, loading of the fonts-wine faces and the 96 dpi devices.
#include "views/qt/QtFonts.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QRawFont>
#include <QTextLayout>

#include <fontconfig/fontconfig.h>

#include <cctype>
#include <cmath>
#include <map>
#include <vector>

#include "views/qt/QtApplication.h"

namespace corvane::views {

namespace {

// fonts-wine installs its faces outside the folders fontconfig searches. Its Tahoma Bold is left
// out on purpose: its outlines are no heavier than the regular face's, so bold captions would
// not look bold; without it Qt emboldens the regular face, which does.
constexpr const char* wineFontFolder = "/usr/share/wine/fonts/";
constexpr const char* wineFontFiles[] = {"tahoma.ttf", "ms_sans_serif.ttf"};

constexpr const char* lastResort = "DejaVu Sans";

struct Substitute {
    const char* name;
    std::vector<const char*> families;
};

// Names of the host's usual fonts with the faces that look and measure closest to them.
const std::vector<Substitute>& substitutes() {
    static const std::vector<Substitute> table = {
        {"verdana", {"DejaVu Sans"}},
        {"ms sans serif", {"Tahoma", "DejaVu Sans"}},
        {"microsoft sans serif", {"Tahoma", "DejaVu Sans"}},
        {"segoe ui", {"Tahoma", "DejaVu Sans"}},
        {"arial", {"Liberation Sans", "DejaVu Sans"}},
        {"times new roman", {"Liberation Serif", "DejaVu Serif"}},
        {"courier new", {"Liberation Mono", "DejaVu Sans Mono"}},
    };
    return table;
}

std::string lowered(const std::string& s) {
    std::string out = s;
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool familyInstalled(const QString& name) {
    return QFontDatabase::families().contains(name, Qt::CaseInsensitive);
}

// When an application made elsewhere read its font database before addHostFontFiles ran, the
// faces are missing from it and go to Qt directly.
void loadWineFontsLate() {
    static bool loaded = false;
    if (loaded) return;
    loaded = true;
    if (familyInstalled("Tahoma") && familyInstalled("MS Sans Serif")) return;
    for (const char* file : wineFontFiles) {
        QFontDatabase::addApplicationFont(QString(wineFontFolder) + file);
    }
}

// The installed family whose name matches ignoring case, or an empty string.
QString installedFamily(const QString& name) {
    for (const QString& f : QFontDatabase::families()) {
        if (f.compare(name, Qt::CaseInsensitive) == 0) return f;
    }
    return {};
}

QString resolveFamily(const std::string& name) {
    if (QString f = installedFamily(QString::fromStdString(name)); !f.isEmpty()) return f;
    std::string key = lowered(name);
    for (const Substitute& s : substitutes()) {
        if (key != s.name) continue;
        for (const char* candidate : s.families) {
            if (QString f = installedFamily(candidate); !f.isEmpty()) return f;
        }
    }
    return lastResort;
}

uint16_t bigEndian16(const QByteArray& table, qsizetype at) {
    return uint16_t((uint8_t(table[at]) << 8) | uint8_t(table[at + 1]));
}

QtFonts::LineMetrics computeLineMetrics(const QFont& font) {
    QRawFont raw = QRawFont::fromFont(font);
    QByteArray os2 = raw.isValid() ? raw.fontTable("OS/2") : QByteArray();
    QByteArray head = raw.isValid() ? raw.fontTable("head") : QByteArray();
    // usWinAscent and usWinDescent sit at bytes 74 and 76 of every version of the OS/2 table,
    // unitsPerEm at byte 18 of the head table. The table is read rather than QRawFont's own
    // units per em, which faces carrying bitmap strikes report wrongly.
    if (os2.size() >= 78 && head.size() >= 20 && bigEndian16(head, 18) > 0) {
        const double ppem = font.pointSizeF() * QtFonts::Dpi / 72.0;
        const double scale = ppem / bigEndian16(head, 18);
        double ascent = std::round(bigEndian16(os2, 74) * scale);
        double descent = std::round(bigEndian16(os2, 76) * scale);
        if (ascent + descent > 0) return {ascent, ascent + descent};
    }
    QFontMetricsF fm(font, &QtFonts::measureDevice());
    return {fm.ascent(), fm.height()};
}

}  // namespace

QtFonts::LineMetrics QtFonts::lineMetrics(const QFont& font) {
    static std::map<QString, LineMetrics> cache;
    const QString key = font.key();
    auto it = cache.find(key);
    if (it == cache.end()) it = cache.emplace(key, computeLineMetrics(font)).first;
    return it->second;
}

double QtFonts::lineWidth(const QString& line, const QFont& font) {
    if (line.isEmpty()) return 0;
    QTextLayout layout(line, font, &measureDevice());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine l = layout.createLine();
    l.setLineWidth(1e6);
    layout.endLayout();
    return l.naturalTextWidth();
}

void QtFonts::addHostFontFiles() {
    static bool added = false;
    if (added) return;
    added = true;
    // Fontconfig lists these with the system's faces when Qt first reads its font database.
    // QFontDatabase::addApplicationFont would do as well but for two faults of this Qt: the face
    // descriptions it builds are never freed while the application lives, and an application
    // holding such fonts cannot be destroyed at process exit. A missing file leaves the name to
    // its substitute.
    for (const char* file : wineFontFiles) {
        std::string path = std::string(wineFontFolder) + file;
        FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(path.c_str()));
    }
}

QString QtFonts::family(const std::string& name) {
    ensureGuiApplication();
    loadWineFontsLate();
    static std::map<std::string, QString> cache;
    std::string key = lowered(name);
    auto it = cache.find(key);
    if (it == cache.end()) it = cache.emplace(key, resolveFamily(name)).first;
    return it->second;
}

QFont QtFonts::font(const host::FontDesc& desc) {
    QFont f(family(desc.name));
    f.setPointSizeF(desc.size > 0 ? desc.size : 8.25);
    f.setBold(desc.bold);
    f.setItalic(desc.italic);
    return f;
}

QImage QtFonts::makeImage(int width, int height) {
    ensureGuiApplication();
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // Dots per metre for 96 dpi, so that point sizes turn into the pixels the host expects.
    const int dpm = int(Dpi / 0.0254 + 0.5);
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    image.fill(Qt::transparent);
    return image;
}

const QImage& QtFonts::measureDevice() {
    static const QImage device = makeImage(1, 1);
    return device;
}

}  // namespace corvane::views
