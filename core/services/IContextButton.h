// The small button shown beside a selected word or a misspelt one, with a menu of commands.
#pragma once

#include "core/services/TextViewMenuItem.h"

#include <QPoint>
#include <vector>

class CTextEditView;

// One per process.
class IContextButton {
public:
    virtual ~IContextButton() = default;

    // Creates the button with the view as its parent, unless it exists already.
    virtual void Create(CTextEditView* parent) = 0;
    // Command mode: the menu offers these commands.
    virtual void SetMenuItems(CTextEditView* view, const std::vector<TextViewMenuItem>& items) = 0;
    // 0: the chosen entry goes to the main window as a command; 1: spelling suggestions, the chosen entry
    // goes to the spell checker.
    virtual void SetSuggestionMode(int mode) = 0;
    // Places the button at the screen point without activating it.
    virtual void ShowAt(CTextEditView* view, const QPoint& globalPos) = 0;
    virtual void Hide() = 0;
};
