// The main window's side of hex mode's find, replace and go to offset.
#pragma once

#include <QString>

class IFrameHost;

namespace Platform {
class HexControl;
}

// The hex view on show for the active document in hex mode; null otherwise.
Platform::HexControl* ActiveHexControl(IFrameHost& frame);
// Find, Replace, Find Next and Find Previous go to the hex pages in hex mode and to the handlers set
// before otherwise; call it after those are registered.
void RegisterHexFindCommands(IFrameHost& frame);
// The toolbar's find box in hex mode: Find Next forward with its text, read as the hex find page's type.
void HexFindNextWithText(IFrameHost& frame, const QString& text);
// Go to Line in hex mode: the go-to-offset dialog over the active hex view.
int RunHexGoto(IFrameHost& frame);
