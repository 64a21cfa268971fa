// The caret history that Back and Forward walk.
#pragma once

class CTextEditView;

class INavigationHistory {
public:
    virtual ~INavigationHistory() = default;

    // Records the view's caret, unless a back or forward move is under way.
    virtual void Push(CTextEditView* view) = 0;
};
