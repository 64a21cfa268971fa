// Recording closed files in the file history.
#include "frame/documents/FileHistory.h"

#include <algorithm>

// Keeps the view state of closed files in a vector the caller owns, searched linearly by exact
// path. A known path gets its state replaced where it stands, so closing it again does not make it
// newer.
void RecordClosedFile(std::vector<HistoryFile>& history, const QString& path, const ViewState& state, int mruSize)
{
    const auto found = std::find_if(history.begin(), history.end(),
                                    [&path](const HistoryFile& entry) { return entry.path == path; });
    if (found != history.end()) {
        found->viewState = state;
        return;
    }
    history.push_back(HistoryFile{path, state});
    // A negative size counts as 0, and the entry just added is then dropped too. With a limit of 3
    // and 5 entries the first 2 go.
    const std::size_t limit = static_cast<std::size_t>(std::max(mruSize, 0));
    if (history.size() > limit)
        history.erase(history.begin(), history.end() - static_cast<std::ptrdiff_t>(limit));
}

// The pointer leads into the vector, so it must not be kept across a RecordClosedFile, which may
// move or erase entries.
const HistoryFile* FindHistoryFile(const std::vector<HistoryFile>& history, const QString& path)
{
    const auto found = std::find_if(history.begin(), history.end(),
                                    [&path](const HistoryFile& entry) { return entry.path == path; });
    return found != history.end() ? &*found : nullptr;
}
