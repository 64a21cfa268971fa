// The process-wide registries, the routing of notification codes and the options pages' tree order.
#include "core/services/Registries.h"

#include <algorithm>
#include <set>

namespace Registries {

// The registry is built by the first call, so an item registered during static initialisation
// finds it ready.
Registry<IPanel>& Panels()
{
    // Add and Find call this function again for the items they compare, so a panel's id must not
    // change while it is registered.
    static Registry<IPanel> panels([](const IPanel& panel) { return panel.Info().id; });
    return panels;
}

Registry<IOptionsPage>& OptionsPages()
{
    static Registry<IOptionsPage> pages([](const IOptionsPage& page) { return page.Place().number; });
    return pages;
}

Registry<IOutputSink>& OutputSinks()
{
    // Without a key function nothing is replaced: a sink added twice is listed twice and gets each
    // line twice.
    static Registry<IOutputSink> sinks;
    return sinks;
}

// Lists a panel's id once even if its notifications name the code twice.
std::vector<int> PanelsHearing(int code)
{
    std::vector<int> ids;
    for (const IPanel* panel : Panels().Items()) {
        const std::vector<int>& codes = panel->Info().notifications;
        if (std::find(codes.begin(), codes.end(), code) != codes.end())
            ids.push_back(panel->Info().id);
    }
    return ids;
}

std::vector<OptionsPageEntry> OptionsPagesInTreeOrder()
{
    std::vector<IOptionsPage*> pages = OptionsPages().Items();
    // Stable, so pages with equal order keep their registration order.
    std::stable_sort(pages.begin(), pages.end(), [](const IOptionsPage* a, const IOptionsPage* b) {
        return a->Place().order < b->Place().order;
    });
    std::set<int> numbers;
    for (const IOptionsPage* page : pages)
        numbers.insert(page->Place().number);
    std::vector<OptionsPageEntry> walk;
    std::set<const IOptionsPage*> placed;
    const auto visit = [&](const auto& self, IOptionsPage* page, int depth) -> void {
        // A page is placed once; this also ends the recursion when two pages name each other as
        // parent.
        if (!placed.insert(page).second)
            return;
        walk.push_back({page, depth});
        // The scan follows the sorted list, so siblings come out in order.
        for (IOptionsPage* child : pages) {
            if (child->Place().parent == page->Place().number && child != page)
                self(self, child, depth + 1);
        }
    };
    for (IOptionsPage* page : pages) {
        const int parent = page->Place().parent;
        if (parent == 0 || !numbers.contains(parent))
            visit(visit, page, 0);
    }
    // Pages only reachable through a loop of parents.
    for (IOptionsPage* page : pages)
        visit(visit, page, 0);
    return walk;
}

void WriteOutputLine(const QString& text, int style)
{
    // Items returns a copy and releases the lock, so a sink may use the registry while it writes.
    for (IOutputSink* sink : OutputSinks().Items())
        sink->WriteLine(text, style);
}

} // namespace Registries
