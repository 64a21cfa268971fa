// The record a panel receives from the main window: a notification code and two pointer-sized words.
#pragma once

#include "core/types/ScintillaNotification.h"

class CDocument;

struct PanelNotification {
    int code = 0;
    sptr_t first = 0;
    sptr_t second = 0;

    // The first word where the code carries a document there.
    CDocument* Document() const { return reinterpret_cast<CDocument*>(first); }
};
