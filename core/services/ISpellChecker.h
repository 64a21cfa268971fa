// Spell checking of what a text view shows.
#pragma once

#include "core/textview/ScintillaNotification.h"

class CTextEditView;

class ISpellChecker {
public:
    virtual ~ISpellChecker() = default;

    // The View menu's spell-checking toggle.
    virtual bool IsCheckingOn() = 0;
    // Marks the misspelt visible words, or clears the marks when checking is off.
    virtual void CheckVisibleText(CTextEditView* view, bool on) = 0;
    // Fills the context button with suggestions for the word at the position.
    virtual void ShowSuggestionMenu(CTextEditView* view, sptr_t position) = 0;
};
