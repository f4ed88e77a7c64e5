// The classic tab strip: the tab strip layout both controls share, over the recorded tabs. Every
// step runs on its own, so the strip always completes.
#include <cstddef>
#include <vector>

#include "classic/VERIrazarUravuduz.h"
#include "core/TabStrip.h"

namespace corvane::classic {

// Tabs are never removed, so the members of the previous run are those of the tabs recorded now.
// Every tab's hit area shows, and no tab is hovered after a run.
void VERIrazarUravuduz::ClassicLayoutTabs() {
    const int count = state_.classicTabCount;
    std::vector<core::TabStripTab> tabs;
    for (int i = 0; i < count; ++i) tabs.push_back({state_.classicTabs[size_t(i)].Caption, true});
    core::layoutTabStrip(*surface_, {.previousMembers = count - 1,
                                     .tabs = tabs,
                                     .captionColor = state_.classicTabCaptionColor,
                                     .activeCaptionColor = state_.classicActiveTabCaptionColor,
                                     .hideHoverPieces = true});
}

}  // namespace corvane::classic
