// The macro being recorded from a text view's editing actions.
#pragma once

#include "core/types/ScintillaNotification.h"

#include <QByteArrayView>

class IMacroRecorder {
public:
    virtual ~IMacroRecorder() = default;

    virtual bool IsRecording() = 0;
    // With SCI_REPLACESEL as wParam: text typed at the keyboard, which a playback types again, so that it
    // reaches every selection and the typing aids as the keys did.
    static constexpr uptr_t kTypedText = 1;

    // With a key command's message (SCI_TAB, SCI_BACKTAB, SCI_CANCEL, SCI_DELETEBACK) as wParam: a key whose
    // meaning the program's state decides (a clip's fields, a completion list, a call tip, a closed pair),
    // which a playback presses again through the view's own key handling.
    static constexpr uptr_t kPressedKey = 2;

    // With SCI_REPLACESEL as wParam: a text clip the program put in (from the Text Clips panel), which a
    // playback puts in again with its fields, so that the keys recorded after it walk them as they did.
    static constexpr uptr_t kClipText = 3;

    // One recorded Scintilla message. A text in lParam is taken with its length where wParam gives it
    // (SCI_ADDTEXT, SCI_APPENDTEXT), else up to its first NUL (Scintilla's own steps: a typed character).
    virtual void AddStep(int message, uptr_t wParam, sptr_t lParam) = 0;
    // One recorded message whose lParam is a text, kept whole with its length (NULs included).
    virtual void AddTextStep(int message, uptr_t wParam, QByteArrayView text)
    {
        (void)message;
        (void)wParam;
        (void)text;
    }

    // A key press in a text view: what is recorded while the view handles it is held, and at its end kept,
    // or, for a key pressed again when it plays (keyMessage not 0), replaced by that one key step. Presses
    // inside a press (a key played while recording) belong to the outer one.
    virtual void BeginKey() {}
    virtual void EndKey(int keyMessage) { (void)keyMessage; }
    // Ends what was begun with BeginKey, with one step in place of what was recorded meanwhile (outside any
    // key press; inside one it belongs to that key); its text, whole, is the step's lParam.
    virtual void EndKeyAs(int message, uptr_t wParam, QByteArrayView text = {})
    {
        (void)message;
        (void)wParam;
        (void)text;
    }
};
