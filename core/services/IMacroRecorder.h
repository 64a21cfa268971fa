// The macro being recorded from a text view's editing actions.
#pragma once

#include "core/types/ScintillaNotification.h"

class IMacroRecorder {
public:
    virtual ~IMacroRecorder() = default;

    virtual bool IsRecording() = 0;
    // With SCI_REPLACESEL as wParam: text typed at the keyboard, which a playback types again, so that it
    // reaches every selection and the typing aids as the keys did.
    static constexpr uptr_t kTypedText = 1;

    // One recorded Scintilla message.
    virtual void AddStep(int message, uptr_t wParam, sptr_t lParam) = 0;
};
