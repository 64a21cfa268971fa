// Loading a document into its text view or its hex view, and switching a document between the two.
#pragma once

#include <QString>

#include <functional>

class CDocument;

// Loads the file as text in the character set (empty: detected, then "ANSI") and shows it in the
// document's split views. On failure the document keeps its mode and its views.
bool LoadTextView(CDocument& doc, const QString& charset);
// Opens the file in the document's hex view (read-only when it cannot be written). On failure the
// control's error is shown and the document keeps its mode.
bool LoadHexView(CDocument& doc);

struct HexSwitchHost {
    // Saves the document as File > Save does; false when it was not written.
    std::function<bool(CDocument&)> save;
    // The document's caret-history records go.
    std::function<void(CDocument*)> forget;
};

// Shows the document as hex or as text, asking first to save a modified or untitled one. A save that
// fails stops the switch; the modified mark goes only with a successful reload.
void SwitchHexMode(CDocument& doc, bool toHex, const HexSwitchHost& host);
