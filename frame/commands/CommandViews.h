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
    // The active document's text view that has or last had the keyboard focus (the second half of a split
    // document while that one has it).
    std::function<CTextEditView*()> activeText;
    std::function<CDocument*()> activeDocument;
    // The active document's hex view while it shows one, else null.
    std::function<Platform::HexControl*()> activeHex;

    CTextEditView* ActiveText() const { return activeText ? activeText() : nullptr; }
    Platform::HexControl* ActiveHex() const { return activeHex ? activeHex() : nullptr; }
};
