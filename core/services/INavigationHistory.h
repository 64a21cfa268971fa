// The caret history that Back and Forward walk.
#pragma once

#include <cstdint>

class CDocument;
class CTextEditView;

class INavigationHistory {
public:
    virtual ~INavigationHistory() = default;

    // Records the view's caret, unless a back or forward move is under way.
    virtual void Push(CTextEditView* view) = 0;
    // Records a hex view's cursor offset, every time it moves.
    virtual void PushHexCursor(CDocument* doc, int64_t offset) = 0;
};
