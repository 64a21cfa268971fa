// The file history: the caret state of closed files, oldest first, at most "mruSize" entries.
#pragma once

#include "core/settings/SettingsHistoryFile.h"

#include <vector>

// Updates the entry with exactly this path (case-sensitive), or appends one and drops the oldest
// entries beyond the limit.
void RecordClosedFile(std::vector<HistoryFile>& history, const QString& path, const ViewState& state, int mruSize);

// The entry with exactly this path, or null.
const HistoryFile* FindHistoryFile(const std::vector<HistoryFile>& history, const QString& path);
