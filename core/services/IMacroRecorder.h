// The macro being recorded from a text view's editing actions.
#pragma once

#include "core/types/ScintillaNotification.h"

class IMacroRecorder {
public:
    virtual ~IMacroRecorder() = default;

    virtual bool IsRecording() = 0;
    // One recorded Scintilla message.
    virtual void AddStep(int message, uptr_t wParam, sptr_t lParam) = 0;
};
