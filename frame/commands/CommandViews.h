// How command handlers find the view they act on.
#pragma once

#include <functional>

class CDocument;
class CTextEditView;

struct CommandViews {
    // The text view with the keyboard focus (panels' views included), else the active text view.
    std::function<CTextEditView*()> commandTarget;
    // The active document's focused text view (the second split view's when that one has the focus).
    std::function<CTextEditView*()> activeText;
    std::function<CDocument*()> activeDocument;

    // The text view of the active document's first split view.
    CTextEditView* PrimaryText() const;
};
