// What the tab groups ask of the window that holds them.
#pragma once

#include <functional>

class CDocument;

struct TabGroupHost {
    // A tab was selected: its document is the active one now.
    std::function<void(CDocument*)> documentActivated;
    // The tab's close box or its own command asks to close the document.
    std::function<void(CDocument*)> closeDocument;
    // A command chosen on a tab (its menu, a double click).
    std::function<void(int)> sendCommand;
    // While true (closing, a batch of opens) selecting a tab activates nothing.
    std::function<bool()> isBusy;
};
