// Spell checking of what a text view shows.
#pragma once

#include "core/types/ScintillaNotification.h"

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
    // An entry of that menu was chosen: a suggestion (1 to 6) replaces the word, 50076 adds it to the
    // user's dictionary.
    virtual void OnSuggestionChosen(CTextEditView* view, int id) = 0;
};
