// How command handlers find the view they act on.
#pragma once

#include <functional>

class CDocument;
class CTextEditView;
namespace Platform {
class HexControl;
}

struct CommandViews {
    // The text view with the keyboard focus (panels' views included), else the active text view.
    std::function<CTextEditView*()> commandTarget;
    // The active document's focused text view (the second split view's when that one has the focus).
    std::function<CTextEditView*()> activeText;
    std::function<CDocument*()> activeDocument;
    // The active document's hex view while it shows one, else null.
    std::function<Platform::HexControl*()> activeHex;

    // The text view of the active document's first split view.
    CTextEditView* PrimaryText() const;
    Platform::HexControl* ActiveHex() const { return activeHex ? activeHex() : nullptr; }
};
