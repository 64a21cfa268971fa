// The id tables: no id stands for two commands, ranges stay apart, and grouped ids fit their block.
#include "core/ids/CommandIds.h"
#include "core/ids/PanelIds.h"

#include <gtest/gtest.h>

#include <map>
#include <span>
#include <string>
#include <vector>

namespace {

// Checks the numeric id tables against each other, so that a newly added id that collides is
// caught here and not as a command reaching the wrong handler. The groups are gathered once by
// IdsAllGroups for the uniqueness test, while the range tests read the routed ranges directly.
// Group names and IdsRangeText serve the failure messages. The spans do not own their ids and rely
// on the declared arrays staying alive.
struct IdsGroup {
    const char* name;
    std::span<const int> ids;
};

// The list is built on the first call and shared by reference afterwards. A new group of ids has
// to be added here, or the uniqueness test does not see it.
const std::vector<IdsGroup>& IdsAllGroups()
{
    static const std::vector<IdsGroup> groups = {
        {"frame", CommandId::kFrameIds},
        {"HTML toolbar", CommandId::kHtmlToolbarIds},
        {"browser toolbar", CommandId::kBrowserToolbarIds},
        {"panel", CommandId::kPanelIds},
    };
    return groups;
}

std::string IdsRangeText(const CommandRange& range)
{
    return std::to_string(range.first) + ".." + std::to_string(range.last);
}

TEST(CommandIds, EachIdStandsForOneCommandAndFitsTheCommandWord)
{
    std::map<int, std::string> seen;
    for (const IdsGroup& group : IdsAllGroups()) {
        for (int id : group.ids) {
            EXPECT_GT(id, 0) << group.name;
            EXPECT_LE(id, 0xFFFF) << group.name << " " << id; // the low word of the command message
            // emplace leaves an existing entry alone, so on a clash the iterator still names the
            // group that declared the id first. An id listed twice within one group fails in the
            // same way.
            const auto [it, added] = seen.emplace(id, group.name);
            EXPECT_TRUE(added) << id << " is declared in the " << group.name << " group and in the "
                               << it->second << " group";
        }
    }
}

TEST(CommandIds, RoutedRangesDoNotOverlap)
{
    const std::span<const CommandRange> ranges = CommandRanges::kRouted;
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        EXPECT_LE(ranges[i].first, ranges[i].last) << IdsRangeText(ranges[i]);
        // Starting at i + 1 compares each pair once and keeps a range from being compared with
        // itself.
        for (std::size_t j = i + 1; j < ranges.size(); ++j) {
            // Both ends belong to a range, so the comparison is strict: 10..19 and 20..29 are
            // apart because 19 < 20, while 10..20 and 20..29 share 20.
            const bool apart = ranges[i].last < ranges[j].first || ranges[j].last < ranges[i].first;
            EXPECT_TRUE(apart) << IdsRangeText(ranges[i]) << " overlaps " << IdsRangeText(ranges[j]);
        }
    }
}

// A single id inside a range would never reach its handler: the ranges are routed first.
TEST(CommandIds, ToolbarIdsFitTheirRangeAndNoOtherIdFallsIntoARange)
{
    struct Case {
        std::span<const int> ids;
        const CommandRange* home; // the range the group belongs to, or none
    };
    const Case cases[] = {
        {CommandId::kFrameIds, nullptr},
        {CommandId::kPanelIds, nullptr},
        {CommandId::kHtmlToolbarIds, &CommandRanges::HtmlToolbar},
        {CommandId::kBrowserToolbarIds, &CommandRanges::BrowserToolbar},
    };
    for (const Case& c : cases) {
        for (int id : c.ids) {
            for (const CommandRange& range : CommandRanges::kRouted) {
                // The home range is recognised by its bounds and not by its address, so it also
                // matches when kRouted holds a copy. A group with no home gives false for each
                // range.
                const bool home = c.home != nullptr && c.home->first == range.first && c.home->last == range.last;
                // One comparison checks both rules: an id must lie inside its home range and
                // outside the others.
                EXPECT_EQ(range.Contains(id), home) << id << " against " << IdsRangeText(range);
            }
        }
    }
}

TEST(CommandIds, FoldLevelIsTheIdsDistanceFromNoFold)
{
    // The position in the array is the expected distance, so the order matters: FoldLevel3 stands
    // at index 3 and must equal FoldNone + 3.
    const int levels[] = {CommandId::FoldNone,   CommandId::FoldLevel1, CommandId::FoldLevel2, CommandId::FoldLevel3,
                          CommandId::FoldLevel4, CommandId::FoldLevel5, CommandId::FoldLevel6};
    for (int level = 0; level < static_cast<int>(std::size(levels)); ++level)
        EXPECT_EQ(levels[level] - CommandId::FoldNone, level);
}

TEST(PanelIds, OnlyDeclaredPanelsCountAsPanels)
{
    const int panels[] = {PanelFileList,  PanelFileExplorer, PanelFunctionList, PanelFtpExplorer, PanelFtpTaskList,
                          PanelProject,   PanelCodeLibrary,  PanelCodeSnippets, PanelComments,    PanelOutput,
                          PanelFindResult, PanelBookmarkList, PanelTextClip,    PanelFindReplace};
    int counted = 0;
    // The loop goes one id past each end, so the neighbours are tested too. With the list below
    // accepted in full, a count of 14 leaves no room for a gap number being taken as a panel.
    for (int id = kFirstPanelId - 1; id <= kLastPanelId + 1; ++id)
        counted += IsPanelId(id) ? 1 : 0;
    EXPECT_EQ(counted, static_cast<int>(std::size(panels)));
    for (int id : panels)
        EXPECT_TRUE(IsPanelId(id)) << id;
}

} // namespace
