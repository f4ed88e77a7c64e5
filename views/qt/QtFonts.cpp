// Font name mapping, loading of the fonts-wine faces and the 96 dpi devices.
#include "views/qt/QtFonts.h"

#include <QFontDatabase>

#include <cctype>
#include <map>
#include <vector>

#include "views/qt/QtApplication.h"

namespace corvane::views {

namespace {

// fonts-wine installs its faces outside the folders fontconfig searches.
constexpr const char* wineFontFolder = "/usr/share/wine/fonts/";
constexpr const char* wineFontFiles[] = {"tahoma.ttf", "tahomabd.ttf", "ms_sans_serif.ttf"};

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

void loadWineFonts() {
    static bool loaded = false;
    if (loaded) return;
    loaded = true;
    if (QFontDatabase::hasFamily("Tahoma") && QFontDatabase::hasFamily("MS Sans Serif")) return;
    for (const char* file : wineFontFiles) {
        // A missing file leaves the name to its substitute; nothing else depends on it.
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

}  // namespace

QString QtFonts::family(const std::string& name) {
    ensureGuiApplication();
    loadWineFonts();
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
