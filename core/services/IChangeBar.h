// The change bar: the margin that marks changed lines.
#pragma once

#include "core/textview/ScintillaNotification.h"

class CTextEditView;

class IChangeBar {
public:
    virtual ~IChangeBar() = default;

    // A modification of the view's document.
    virtual void OnModified(CTextEditView* view, const SCNotification& scn) = 0;
};
