// themegen: draws the 120 theme pictures (three themes, slots 101 to 140) as GIF files, and a
// labelled contact sheet of them for review.
//
//   themegen --out DIR              writes DIR/BLACK/101.gif ... DIR/SILVER/140.gif, and the
//                                   toolbox bitmaps DIR/toolbox/30000.bmp and 30001.bmp
//   themegen --montage FILE.png     writes the contact sheet (enlarged --scale times, default 4;
//                                   --theme TYPE puts only that theme on it)
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "host/HostError.h"
#include "host/Object.h"
#include "host/PictureLoader.h"
#include "host/PngCodec.h"
#include "theme/ThemeCatalogue.h"
#include "tools/themegen/BmpWriter.h"
#include "tools/themegen/GifWriter.h"
#include "tools/themegen/Montage.h"
#include "tools/themegen/ThemePainter.h"
#include "tools/themegen/ToolboxGlyph.h"

namespace {

using namespace corvane;

// Its result is the process's exit status: 2 marks a wrong command line, while main returns 1 when
// the work itself fails.
int usage() {
    std::fprintf(stderr,
                 "usage: themegen [--out DIR] [--montage FILE.png [--scale N] [--theme TYPE]]\n");
    return 2;
}

// Encodes a picture and checks what a reader of the file will see: the slot's size, and a
// transparent colour exactly where the catalogue names one.
std::vector<uint8_t> encodeChecked(const host::Picture& picture, const theme::ThemeSlot& slot,
                                   theme::ThemeEnum theme,
                                   std::shared_ptr<const host::Picture>& decoded) {
    std::vector<uint8_t> gif = themegen::encodeGif(picture);
    // The check decodes the encoded bytes instead of looking at the drawn picture, so a loss in
    // the GIF encoding is caught as well as a drawing error.
    auto back = host::decodePicture(gif, picture.source());
    // Transparency must agree both ways: a missing transparent colour fails, and so does one the
    // catalogue does not name.
    if (back->width() != slot.width || back->height() != slot.height ||
        back->hasTransparency() != slot.transparentInTheme(theme)) {
        throw std::runtime_error(picture.source() + " does not read back as drawn");
    }
    // Set only once the checks pass. The caller puts this decoded picture on the contact sheet,
    // which therefore shows what the GIF holds.
    decoded = back;
    return gif;
}

// Replaces a file already at the path. The folder must exist, so main creates it first.
void writeBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    // A failed open leaves ok false without reaching fwrite, and a short write counts as failure
    // too.
    const bool ok = f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Closing comes before the test of ok so that the file is closed after a short write as well.
    // Its result matters because buffered bytes may reach the disk only here.
    if (f && std::fclose(f) != 0) throw std::runtime_error("cannot write " + path.string());
    if (!ok) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

int main(int argc, char** argv) {
    std::string outDir, montagePath, onlyTheme;
    int scale = 4;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Every option takes a value, so an argument in last place is refused whatever it is. This
        // also keeps each argv[++i] below within the array.
        if (i + 1 >= argc) return usage();
        if (arg == "--out") {
            outDir = argv[++i];
        } else if (arg == "--montage") {
            montagePath = argv[++i];
        } else if (arg == "--theme") {
            onlyTheme = argv[++i];
        } else if (arg == "--scale") {
            scale = std::atoi(argv[++i]);
            // atoi gives 0 for text that does not start with a number, so such a value is refused
            // by the lower bound.
            if (scale < 1 || scale > 16) return usage();
        } else {
            return usage();
        }
    }
    if (outDir.empty() && montagePath.empty()) return usage();

    try {
        std::vector<themegen::ThemePictures> sheet;
        // The encoded form of each slot's picture by theme, to confirm the shared ones match.
        std::map<int, std::map<theme::ThemeEnum, std::vector<uint8_t>>> encoded;
        // All themes are drawn and encoded whatever the options say, because the comparison of
        // shared slots further down needs the bytes of each one.
        for (const theme::ThemeInfo& info : theme::themes()) {
            themegen::ThemePictures pictures{info.theme, {}};
            const std::filesystem::path folder = std::filesystem::path(outDir) / info.resourceType;
            if (!outDir.empty()) std::filesystem::create_directories(folder);
            for (const theme::ThemeSlot& slot : theme::themeSlots()) {
                auto picture = themegen::drawThemePicture(slot, info.theme);
                std::shared_ptr<const host::Picture> decoded;
                auto gif = encodeChecked(*picture, slot, info.theme, decoded);
                if (!outDir.empty()) {
                    writeBytes(folder / (std::to_string(slot.slot) + ".gif"), gif);
                }
                // The move empties gif, so this has to follow the write.
                encoded[slot.slot][info.theme] = std::move(gif);
                pictures.slots.push_back(decoded);
            }
            // The theme option narrows the contact sheet alone; files are still written for the
            // other themes.
            if (onlyTheme.empty() || host::sameName(onlyTheme, info.resourceType)) {
                sheet.push_back(std::move(pictures));
            }
        }
        // Each sharing theme is compared with the sharing theme before it, which is enough as
        // equality carries along the chain: with three sharers, the second is checked against the
        // first and the third against the second. A slot with fewer than two sharers passes
        // without a comparison.
        for (const theme::ThemeSlot& slot : theme::themeSlots()) {
            const std::vector<uint8_t>* first = nullptr;
            for (const theme::ThemeInfo& info : theme::themes()) {
                if (!theme::contains(slot.sharedIn, info.theme)) continue;
                const auto& bytes = encoded[slot.slot][info.theme];
                if (first && bytes != *first) {
                    throw std::runtime_error("slot " + std::to_string(slot.slot) +
                                             " differs between the themes that share it");
                }
                // The pointer stays good while the loop indexes the map again, since std::map does
                // not move its elements.
                first = &bytes;
            }
        }
        if (!outDir.empty()) {
            const std::filesystem::path folder = std::filesystem::path(outDir) / "toolbox";
            std::filesystem::create_directories(folder);
            for (int id : themegen::ToolboxBitmapIds) {
                writeBytes(folder / (std::to_string(id) + ".bmp"),
                           themegen::encodeBmp(*themegen::drawToolboxBitmap(id)));
            }
            std::printf("wrote %d pictures and %zu toolbox bitmaps under %s\n",
                        theme::ThemeCount * theme::SlotCount, std::size(themegen::ToolboxBitmapIds),
                        outDir.c_str());
        }
        if (!montagePath.empty()) {
            host::writePngFile(*themegen::drawMontage(sheet, scale), montagePath);
            std::printf("wrote %s\n", montagePath.c_str());
        }
    } catch (const host::HostError& e) {
        // The text of a host error is taken from description(), so it has its own handler ahead of
        // the general one, which reports the runtime errors thrown above and those of the
        // filesystem library.
        std::fprintf(stderr, "themegen: %s\n", e.description().c_str());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "themegen: %s\n", e.what());
        return 1;
    }
    return 0;
}
