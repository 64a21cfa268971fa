// The Function List's outline selection, scope grouping and caret following.
#include "panels/FunctionList/FunctionListLayout.h"

#include "core/util/FilterMatch.h"

#include <algorithm>
#include <map>

namespace {

// Works out from plain line and tag data what the tree shows, touching no widget and keeping no
// state between calls. For tags, SortTagsByLine yields indexes that GroupByScope takes in that
// order, so both group order and tag order follow the lines.
constexpr int kFoldBase = 0x400;
constexpr int kFoldHeader = 0x2000;
constexpr int kFoldNumberMask = 0xFFF;

} // namespace

std::vector<OutlineEntry> SelectOutlineHeaders(const std::vector<int>& foldLevels)
{
    std::vector<OutlineEntry> entries;
    int lastDepth = -1;
    for (std::size_t line = 0; line < foldLevels.size(); ++line) {
        const int level = foldLevels[line];
        if ((level & kFoldHeader) == 0)
            continue;
        // Level 0x2402 masks to 0x402, and less the base gives depth 2.
        const int depth = ((level & kFoldNumberMask) - kFoldBase) & kFoldNumberMask;
        // Starting from -1 admits only depth 0 first. Depths 0, 2, 3, 1 keep 0 and 1: the dropped
        // ones leave lastDepth at 0.
        if (depth - lastDepth < 2) {
            entries.push_back({static_cast<int>(line), depth});
            lastDepth = depth;
        }
    }
    return entries;
}

std::vector<std::size_t> SortTagsByLine(const TagIndex& tags, const std::vector<TagInfo>& details, const QString& filter)
{
    std::vector<std::size_t> sorted;
    for (std::size_t i = 0; i < tags.Size() && i < details.size(); ++i)
        if (filter.isEmpty() || MatchFilter(QString::fromUtf8(tags.Name(i)), filter))
            sorted.push_back(i);
    std::stable_sort(sorted.begin(), sorted.end(), [&tags](std::size_t a, std::size_t b) { return tags.Line(a) < tags.Line(b); });
    return sorted;
}

std::vector<ScopeGroup> GroupByScope(const std::vector<std::size_t>& sorted, const std::vector<TagInfo>& details)
{
    std::vector<ScopeGroup> groups;
    std::map<QByteArray, std::size_t> groupOfScope;
    for (std::size_t index : sorted) {
        const TagInfo& info = details[index];
        QByteArray scope = info.scope;
        if (scope.contains("__anon"))
            scope = TypeRefName(scope);
        // groups.size() is the position a new group is about to take; for a known scope nothing is
        // inserted and its stored position is used.
        const auto [found, added] = groupOfScope.try_emplace(scope, groups.size());
        if (added)
            groups.push_back({scope, info.scopeKind, {}});
        groups[found->second].tags.push_back(index);
    }
    return groups;
}

int FollowLine(const std::vector<int>& lines, int line)
{
    if (lines.empty())
        return -1;
    const auto after = std::upper_bound(lines.begin(), lines.end(), line);
    return after == lines.begin() ? 0 : static_cast<int>(after - lines.begin()) - 1;
}
