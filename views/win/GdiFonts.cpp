// Font faces, private font files, the font cache and line metrics.
#include "views/win/GdiFonts.h"

#include <cmath>
#include <cstdlib>
#include <cwctype>
#include <map>
#include <tuple>
#include <vector>

#include "host/win/Utf16.h"

namespace corvane::views::win {

namespace {

// The faces the controls name that a system may lack, with the file each comes in. Tahoma's bold
// file is left out on purpose: its outlines are no heavier than the regular face's, so bold
// captions would not look bold; without it GDI emboldens the regular face, which does.
struct HostFace {
    const wchar_t* face;
    const wchar_t* file;
};
constexpr HostFace hostFaces[] = {
    {L"Tahoma", L"tahoma.ttf"},
    {L"MS Sans Serif", L"sserife.fon"},
};

constexpr const wchar_t* lastResort = L"DejaVu Sans";

struct Substitute {
    const wchar_t* name;
    std::vector<const wchar_t*> faces;
};

// Names of the host's usual fonts with the faces that look and measure closest to them.
const std::vector<Substitute>& substitutes() {
    static const std::vector<Substitute> table = {
        {L"verdana", {L"DejaVu Sans"}},
        {L"ms sans serif", {L"Tahoma", L"DejaVu Sans"}},
        {L"microsoft sans serif", {L"Tahoma", L"DejaVu Sans"}},
        {L"segoe ui", {L"Tahoma", L"DejaVu Sans"}},
        {L"arial", {L"Liberation Sans", L"DejaVu Sans"}},
        {L"times new roman", {L"Liberation Serif", L"DejaVu Serif"}},
        {L"courier new", {L"Liberation Mono", L"DejaVu Sans Mono"}},
    };
    return table;
}

std::wstring lowered(std::wstring s) {
    for (wchar_t& c : s) c = wchar_t(std::towlower(c));
    return s;
}

int CALLBACK foundFace(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}

// Wine's folder of its own fonts as a Windows path, or "" when not running under Wine. Wine
// gives its file name mapping to programs that look for it; Windows has no such export.
std::wstring wineFontFolder() {
    HMODULE kernel = ::GetModuleHandleW(L"kernel32.dll");
    using ToDos = WCHAR* (*)(LPCSTR);
    auto toDos = kernel ? reinterpret_cast<ToDos>(reinterpret_cast<void*>(
                              ::GetProcAddress(kernel, "wine_get_dos_file_name")))
                        : nullptr;
    if (!toDos) return {};
    WCHAR* dos = toDos("/usr/share/wine/fonts/");
    if (!dos) return {};
    std::wstring folder = dos;
    ::HeapFree(::GetProcessHeap(), 0, dos);
    return folder;
}

std::wstring withSeparator(std::wstring folder) {
    if (!folder.empty() && folder.back() != L'\\' && folder.back() != L'/') folder += L'\\';
    return folder;
}

bool fileExists(const std::wstring& path) {
    const DWORD a = ::GetFileAttributesW(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

using FontKey = std::tuple<std::string, double, int16_t, bool, bool>;

}  // namespace

bool GdiFonts::installed(const std::wstring& face) {
    if (face.empty() || face.size() >= LF_FACESIZE) return false;
    LOGFONTW lf{};
    lf.lfCharSet = DEFAULT_CHARSET;
    face.copy(lf.lfFaceName, face.size());
    bool found = false;
    ::EnumFontFamiliesExW(measureDC(), &lf, foundFace, reinterpret_cast<LPARAM>(&found), 0);
    return found;
}

void GdiFonts::addHostFontFiles() {
    static bool added = false;
    if (added) return;
    added = true;
    std::vector<std::wstring> folders;
    if (const char* dir = std::getenv("CORVANE_FONT_DIR"); dir && *dir) {
        folders.push_back(withSeparator(host::win::widen(dir)));
    }
    if (std::wstring wine = wineFontFolder(); !wine.empty()) folders.push_back(wine);
    for (const HostFace& f : hostFaces) {
        if (installed(f.face)) continue;
        for (const std::wstring& folder : folders) {
            const std::wstring path = folder + f.file;
            if (fileExists(path) && ::AddFontResourceExW(path.c_str(), FR_PRIVATE, nullptr) > 0) {
                break;
            }
        }
    }
}

std::wstring GdiFonts::face(const std::string& name) {
    addHostFontFiles();
    static std::map<std::wstring, std::wstring> cache;
    const std::wstring wide = host::win::widen(name);
    const std::wstring key = lowered(wide);
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    std::wstring chosen;
    if (installed(wide)) {
        chosen = wide;
    } else {
        for (const Substitute& s : substitutes()) {
            if (key != s.name) continue;
            for (const wchar_t* candidate : s.faces) {
                if (installed(candidate)) {
                    chosen = candidate;
                    break;
                }
            }
        }
        if (chosen.empty()) chosen = installed(lastResort) ? lastResort : wide;
    }
    return cache.emplace(key, chosen).first->second;
}

HFONT GdiFonts::font(const host::FontDesc& desc) {
    static std::map<FontKey, HFONT> fonts;
    const double size = desc.size > 0 && std::isfinite(desc.size) ? desc.size : 8.25;
    FontKey key{desc.name, size, desc.charset, desc.bold, desc.italic};
    auto it = fonts.find(key);
    if (it != fonts.end()) return it->second;
    LOGFONTW lf{};
    // Far beyond any caption; keeps the conversion to an integer defined.
    lf.lfHeight = -LONG(std::lround(std::min(size, 4096.0) * Dpi / 72.0));
    lf.lfWeight = desc.bold ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = desc.italic ? TRUE : FALSE;
    lf.lfCharSet = BYTE(desc.charset);
    lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
    lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    lf.lfQuality = DEFAULT_QUALITY;
    const std::wstring faceName = face(desc.name);
    faceName.copy(lf.lfFaceName, std::min<size_t>(faceName.size(), LF_FACESIZE - 1));
    HFONT f = ::CreateFontIndirectW(&lf);
    if (!f) f = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    return fonts.emplace(std::move(key), f).first->second;
}

std::wstring GdiFonts::drawnFace(HFONT font) {
    HDC dc = measureDC();
    HGDIOBJ old = ::SelectObject(dc, font);
    WCHAR name[LF_FACESIZE] = {};
    ::GetTextFaceW(dc, LF_FACESIZE, name);
    ::SelectObject(dc, old);
    return name;
}

GdiFonts::LineMetrics GdiFonts::lineMetrics(HFONT font) {
    static std::map<HFONT, LineMetrics> cache;
    auto it = cache.find(font);
    if (it != cache.end()) return it->second;
    HDC dc = measureDC();
    HGDIOBJ old = ::SelectObject(dc, font);
    TEXTMETRICW tm{};
    ::GetTextMetricsW(dc, &tm);
    ::SelectObject(dc, old);
    return cache.emplace(font, LineMetrics{int(tm.tmAscent), int(tm.tmHeight)}).first->second;
}

HDC GdiFonts::measureDC() {
    static HDC dc = ::CreateCompatibleDC(nullptr);
    return dc;
}

}  // namespace corvane::views::win
