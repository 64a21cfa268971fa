// The results of a folder search of a large library for a common word ("self" in Python's: 490 files of 93
// matched lines, 45,570 lines), delivered to the main window's Find Result panel as a search delivers them:
// clear, the search's options, the batches, the end. Used by the tests and the benchmarks.
#pragma once

#include "core/ids/NotificationCodes.h"
#include "core/ids/PanelIds.h"
#include "core/search/FindOptions.h"
#include "core/services/IMainFrame.h"
#include "editing/find/PanelResultSink.h"

#include <QString>

// The files are named below the folder; without results the search ends having found nothing.
inline void DeliverLibrarySearch(IMainFrame& frame, const QString& folder, bool withResults = true)
{
    FindOptions options;
    options.findText = QStringLiteral("self");
    frame.NotifyPanel(PanelFindResult, NotifyClearResults, nullptr, 1);
    frame.NotifyPanel(PanelFindResult, NotifySearchFinished, reinterpret_cast<CDocument*>(&options), 0);
    if (withResults) {
        PanelResultSink sink;
        for (int f = 0; f < 490; ++f) {
            FileMatches file;
            file.path = QStringLiteral("%1/package%2/module_%3.py").arg(folder).arg(f / 20).arg(f);
            for (int l = 0; l < 93; ++l)
                file.lines.push_back({l * 11 + 5, QByteArray("        self.value = other.value + len(self.items)  # ") +
                                                      QByteArray::number(l) + "\n"});
            file.matchCount = 93;
            sink.AddFile(std::move(file));
        }
        sink.Flush();
    }
    frame.NotifyPanel(PanelFindResult, NotifySearchEnded, nullptr, 0);
}
