// The merge of a folder's sub-folders found on disk into the children already shown.
#include "panels/FileExplorer/FolderTreeMerge.h"

#include <algorithm>

FolderMergePlan PlanFolderMerge(const QStringList& shown, const QStringList& found)
{
    FolderMergePlan plan;
    qsizetype next = 0;
    int position = 0;
    for (const QString& name : found) {
        qsizetype match = next;
        // Names differing only in case are different folders here: a case-only rename shows the new name.
        while (match < shown.size() && shown[match] != name)
            ++match;
        if (match < shown.size()) {
            for (qsizetype gone = next; gone < match; ++gone)
                plan.removed.push_back(static_cast<int>(gone));
            next = match + 1;
        } else {
            plan.inserted.emplace_back(position, name);
        }
        ++position;
    }
    for (qsizetype gone = next; gone < shown.size(); ++gone)
        plan.removed.push_back(static_cast<int>(gone));
    std::reverse(plan.removed.begin(), plan.removed.end());
    return plan;
}
