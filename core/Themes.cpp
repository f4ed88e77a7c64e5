// Theme loading on the main control: the Theme property, LoadTheme (the shared theme load with
// each colour and each slot as a step of its own) and LoadResourcePicture.
#include <string>

#include "core/DEREdededUriderav.h"
#include "core/StepGuard.h"
#include "core/StepPolicy.h"
#include "theme/ResourcePictureLoader.h"
#include "theme/ThemeCatalogue.h"
#include "theme/ThemeLoading.h"

namespace corvane::core {

void DEREdededUriderav::Theme(int32_t value) {
    step([&] { state_.Theme = value; });
    notice("Theme");
    int32_t stored = state_.Theme;
    LoadTheme(stored);
}

// A value that names no theme changes no colour and loads the Black pictures. Its slots are
// loaded as LoadResourcePicture loads them, as one batch (theme/ResourcePictureLoader.h): one
// temporary file stands for all forty when it could be made, and the pictures are shared.
void DEREdededUriderav::LoadTheme(int32_t& iTema) {
    auto setStateColour = [this](theme::ColourTarget target, int32_t colour) {
        if (target == theme::ColourTarget::TabCaptionColor) {
            state_.tabCaptionColor = colour;
        } else {
            state_.activeTabCaptionColor = colour;
        }
    };
    theme::ResourcePictureBatch batch;
    auto loadPicture = [&batch](const host::Variant& id, const host::Variant& type) {
        return batch.load(id, type);
    };
    theme::loadTheme(*surface_, theme::findTheme(iTema), setStateColour, loadPicture, Guarded());
}

// The loader's failure reaches the caller; LoadTheme guards each of its own calls.
host::PictureRef DEREdededUriderav::LoadResourcePicture(const host::Variant& Id,
                                                        const host::Variant& Format) {
    return theme::loadResourcePicture(Id, Format);
}

}  // namespace corvane::core
