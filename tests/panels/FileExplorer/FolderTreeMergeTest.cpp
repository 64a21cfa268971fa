// The tree's merge of a reload into the shown children, as a table.
#include "panels/FileExplorer/FolderTreeMerge.h"

#include <gtest/gtest.h>

namespace {

// Applies a plan the way the tree does: removals first, then insertions at their final positions.
QStringList Applied(QStringList shown, const FolderMergePlan& plan)
{
    for (const int index : plan.removed)
        shown.removeAt(index);
    for (const auto& [position, name] : plan.inserted)
        shown.insert(position, name);
    return shown;
}

TEST(FolderTreeMerge, KeepsShownNamesInsertsNewOnesAndDropsVanishedOnes)
{
    struct Case {
        QStringList shown;
        QStringList found;
        QStringList merged;
        std::vector<int> removed;
    };
    const Case cases[] = {
        {{"b", "d"}, {"a", "b", "c", "d"}, {"a", "b", "c", "d"}, {}},             // inserted before and between
        {{"a", "b", "c"}, {"a", "c"}, {"a", "c"}, {1}},                           // one folder gone
        {{"Docs", "src"}, {"docs", "src"}, {"docs", "src"}, {0}},                 // a case-only rename shows the new name
        {{"Src", "src"}, {"src", "Src"}, {"src", "Src"}, {0}},                   // two folders apart only in case
        {{"a", "b"}, {}, {}, {1, 0}},                                             // everything removed
        {{}, {"x", "y"}, {"x", "y"}, {}},                                         // first load
        {{"a", "c", "e"}, {"b", "c", "d"}, {"b", "c", "d"}, {2, 0}},              // both at once
    };
    for (const Case& c : cases) {
        const FolderMergePlan plan = PlanFolderMerge(c.shown, c.found);
        EXPECT_EQ(Applied(c.shown, plan), c.merged) << c.shown.join(',').toStdString();
        EXPECT_EQ(plan.removed, c.removed) << c.shown.join(',').toStdString();
    }
}

} // namespace
