// The file history entry kept in the settings ("HistoryFiles" of config.xml).
#pragma once

#include "core/types/ViewState.h"

#include <QString>

// One closed file: its path and the caret state to restore; only the caret position is stored.
struct HistoryFile {
    QString path;
    ViewState viewState;
};
