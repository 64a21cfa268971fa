// The registries of the extension points that app/ fills: panels, options pages and output sinks.
#pragma once

#include "core/services/IOptionsPage.h"
#include "core/services/IOutputSink.h"
#include "core/services/IPanel.h"
#include "core/services/Registry.h"

#include <vector>

namespace Registries {

// Keyed by panel id; a code's receivers are in registration order.
Registry<IPanel>& Panels();
// Keyed by page number.
Registry<IOptionsPage>& OptionsPages();
Registry<IOutputSink>& OutputSinks();

// The ids of the registered panels that hear the code, in delivery order.
std::vector<int> PanelsHearing(int code);

struct OptionsPageEntry {
    IOptionsPage* page;
    int depth;  // 0 at the top of the tree
};
// The registered pages as the dialog's tree shows them, depth first, siblings by their order. A page
// whose parent is not registered (or that stands in a loop of parents) goes to the top.
std::vector<OptionsPageEntry> OptionsPagesInTreeOrder();

// Writes the line to every registered sink.
void WriteOutputLine(const QString& text, int style);

} // namespace Registries
