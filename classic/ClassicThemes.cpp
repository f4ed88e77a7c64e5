// Themes on the classic control: the Theme property, LoadTheme (the theme load both controls
// share: the theme's text colours, then the 40 slot pictures into their design elements), and
// LoadResPicture with the temporary-file helpers it goes through. Unlike the main control
// nothing here is trapped: the first failure ends the call and reaches its caller.
//
// Sections: helpers; Theme and LoadTheme; LoadResPicture; the temporary-file helpers.
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "classic/VERIrazarUravuduz.h"
#include "core/StepPolicy.h"
#include "host/HostError.h"
#include "host/LibraryIdentity.h"
#include "host/PictureLoader.h"
#include "host/Resources.h"
#include "host/TempFileWriter.h"
#include "host/TempFiles.h"
#include "theme/ResourcePictureLoader.h"
#include "theme/ThemeCatalogue.h"
#include "theme/ThemeLoading.h"

namespace corvane::classic {

namespace {

using host::HostError;
using host::Variant;

// ---- Helpers --------------------------------------------------------------------------------

// The prefix of every temporary file the picture loader makes.
constexpr const char* TempFilePrefix = "LRP";
// A system failure of the temporary-file helpers carries the system's code with this bit set.
constexpr int32_t SystemErrorBit = 10000;

std::string librarySource(const char* routine) {
    return host::LibraryIdentity::fileNameWithoutExtension() + routine;
}

// The theme a value selects, compared as the form language compares a value with a number:
// Empty counts as 0, a text that reads as a number counts as that number. Any value that is not
// exactly 0, 1 or 2 (a fraction, True, a text that is no number, an object) selects none.
const theme::ThemeInfo* selectedTheme(const Variant& value) {
    double number = 0;
    if (value.isString()) {
        if (!host::parseNumber(value.toString(), number)) return nullptr;
    } else if (value.isEmpty() || value.isNumeric()) {
        number = value.toDouble();
    } else {
        return nullptr;
    }
    if (number != std::floor(number) || number < 0 || number >= theme::ThemeCount) {
        return nullptr;
    }
    return theme::findTheme(int32_t(number));
}

// The failure of a temporary-file helper for a system error code.
[[noreturn]] void systemFailure(int code) {
    throw HostError(code | SystemErrorBit, VERIrazarUravuduz::ClassicSystemMessage(code),
                    librarySource(".cAniCursor"));
}

}  // namespace

// ---- Theme and LoadTheme --------------------------------------------------------------------

const host::Variant& VERIrazarUravuduz::Theme() const {
    return state_.classicTheme;
}

// The value is kept as given; a theme load that fails is the failure of the write, after the
// value was stored and the container told.
void VERIrazarUravuduz::Theme(const host::Variant& value) {
    state_.classicTheme = value;
    notice("Theme");
    const host::Variant stored = state_.classicTheme;
    LoadTheme(stored);
}

// Run-time members keep the pictures and colours they were made with until the layout makes
// them again; top-button members keep theirs for good.
host::Variant VERIrazarUravuduz::LoadTheme(const host::Variant& iTema) {
    auto setStateColour = [this](theme::ColourTarget target, int32_t colour) {
        if (target == theme::ColourTarget::TabCaptionColor) {
            state_.classicTabCaptionColor = Variant(colour);
        } else {
            state_.classicActiveTabCaptionColor = Variant(colour);
        }
    };
    // One temporary file stands for the forty slots, as on the main control
    // (theme/ResourcePictureLoader.h).
    theme::ResourcePictureBatch batch(
        [this](const Variant& id, const Variant& type) { return LoadResPicture(id, type); });
    auto loadPicture = [&batch](const Variant& id, const Variant& type) {
        return batch.load(id, type);
    };
    theme::loadTheme(*surface_, selectedTheme(iTema), setStateColour, loadPicture,
                     core::Unguarded());
    return {};
}

// ---- LoadResPicture -------------------------------------------------------------------------

host::PictureRef VERIrazarUravuduz::LoadResPicture(const host::Variant& Id,
                                                   const host::Variant& Format) {
    std::string path;
    try {
        // The resource's bytes; a missing one fails here, before any file exists.
        const std::string type = theme::resourceKeyText(Format);
        const std::string name = theme::resourceKeyText(Id);
        const std::vector<uint8_t> bytes = host::loadResourceData(type, name);
        // A new file of the loader's own, written whole and closed.
        path = ClassicTempFileName(TempFilePrefix, "");
        {
            host::TempFileWriter file(path);
            file.writeAll(bytes);
            file.close();
        }
        // The picture, labelled by its resource for the scene dump; the file goes.
        auto picture = host::loadPictureFile(path);
        ClassicDeleteFile(path);
        return picture->relabelled(theme::resourceLabel(type, name));
    } catch (const HostError& e) {
        // The first failure's number and description are taken before the file is deleted.
        const int number = e.number();
        const std::string description = e.description();
        ClassicDeleteFile(path);
        throw HostError(number, description, librarySource(".cLoadResPicture"));
    } catch (...) {
        ClassicDeleteFile(path);
        throw;
    }
}

// ---- The temporary-file helpers -------------------------------------------------------------

// The host's temporary folder always has a path, so there is no empty answer to fail on here.
std::string VERIrazarUravuduz::ClassicTempFolder() {
    return host::joinPath(host::temporaryFolder(), "");
}

// The file is created, exclusively and readable by its owner only, before its name is handed
// out, so no other process can claim or plant that name.
std::string VERIrazarUravuduz::ClassicTempFileName(const std::string& prefix,
                                                   const std::string& folder) {
    const std::string dir = folder.empty() ? ClassicTempFolder() : folder;
    int code = 0;
    std::string path = host::createUniqueFile(dir, prefix, code);
    if (code != 0) systemFailure(code);
    return path;
}

std::string VERIrazarUravuduz::ClassicSystemMessage(int32_t code) {
    return host::systemMessage(code);
}

void VERIrazarUravuduz::ClassicDeleteFile(const std::string& path) {
    try {
        host::removeFile(path);
    } catch (const HostError&) {
        // A file that is already gone, or cannot go, changes nothing for the caller.
    }
}

}  // namespace corvane::classic
