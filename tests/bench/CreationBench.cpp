// The cost of a new control placed on a form, as its container makes it: created, initialised
// (which loads the Blue theme), given its property defaults (which load it again) and shown
// (which places the chrome across the form); then the same for a saved control read back from a
// property bag, and for the classic control, which loads no theme until asked.
#include <benchmark/benchmark.h>

#include <memory>

#include "classic/VERIrazarUravuduz.h"
#include "core/DEREdededUriderav.h"
#include "host/InMemoryContainer.h"
#include "host/InMemoryForm.h"
#include "host/PropertyBag.h"
#include "host/TextMetrics.h"
#include "theme/ThemeCatalogue.h"
#include "theme/ThemeLoading.h"

namespace corvane {
namespace {

// Whether both theme loads of a new main control happen: initialising gives the theme's last
// slot its picture, and the property defaults give it again after it was taken away.
bool bothThemeLoadsDone() {
    host::InMemoryContainer container(std::make_shared<host::InMemoryForm>(12000, 9000));
    core::DEREdededUriderav control(&container, host::fixedTextMetrics());
    host::Element& slot =
        theme::designElement(control.surface(), theme::themeSlots().back().element);
    control.Initialize();
    if (!slot.picture()) return false;
    slot.setPicture(nullptr);
    control.InitProperties();
    return slot.picture() != nullptr;
}

template <class Control>
void placeOnAForm(benchmark::State& state, const host::PropertyBag* saved) {
    for (auto _ : state) {
        host::InMemoryContainer container(std::make_shared<host::InMemoryForm>(12000, 9000));
        auto control = std::make_shared<Control>(&container, host::fixedTextMetrics());
        control->Initialize();
        if (saved) {
            host::PropertyBag bag = *saved;
            control->ReadProperties(bag);
        } else {
            control->InitProperties();
        }
        control->Show();
        benchmark::DoNotOptimize(control->surface().order().size());
        state.PauseTiming();
        control.reset();
        state.ResumeTiming();
    }
}

void BM_NewControlOnAForm(benchmark::State& state) {
    if (!bothThemeLoadsDone()) {
        state.SkipWithError("a new control did not load its theme twice");
        return;
    }
    placeOnAForm<core::DEREdededUriderav>(state, nullptr);
}

// A saved control whose bag asks for the Black theme: the Blue theme loads at initialisation, the
// Black one when the bag is read.
void BM_SavedControlOnAForm(benchmark::State& state) {
    host::PropertyBag bag;
    bag.write("Theme", host::Variant(int32_t(0)), host::Variant(int32_t(1)));
    bag.write("Caption", host::Variant("Saved"), host::Variant(""));
    placeOnAForm<core::DEREdededUriderav>(state, &bag);
}

void BM_NewClassicControlOnAForm(benchmark::State& state) {
    placeOnAForm<classic::VERIrazarUravuduz>(state, nullptr);
}

BENCHMARK(BM_NewControlOnAForm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SavedControlOnAForm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NewClassicControlOnAForm)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace corvane
