// The file history entry kept in the settings ("HistoryFiles" of config.xml).
#pragma once

#include "core/types/ViewState.h"
#include "core/xml/XmlHelpers.h"

#include <QString>
#include <vector>

// One closed file: its path and the caret state to restore; only the caret position is stored.
struct HistoryFile {
    QString path;
    ViewState viewState;
};

// A "HistoryFile" element's attributes: "path" and the caret as "position".
std::vector<Xml::Field> HistoryFileFields(HistoryFile& entry);
