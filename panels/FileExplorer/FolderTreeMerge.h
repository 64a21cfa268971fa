// How a reload changes a tree item's children without rebuilding them: which shown children go and where
// the new ones come in, so the kept ones keep their expansion and selection.
#pragma once

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

struct FolderMergePlan {
    std::vector<int> removed;                        // indexes into the shown children, highest first
    std::vector<std::pair<int, QString>> inserted;   // position among the merged children and name, in order
};

// Both lists sorted without regard to case. A shown name found again (in any case) is kept with its text.
FolderMergePlan PlanFolderMerge(const QStringList& shown, const QStringList& found);
