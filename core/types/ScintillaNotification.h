// Scintilla's notification record, filled from QsciScintillaBase's signals for OnNotifyReflect.
#pragma once

#include <cstdint>

using sptr_t = intptr_t;
using uptr_t = uintptr_t;

// Notification codes as Scintilla numbers them.
enum ScintillaNotificationCode {
    // These values must stay equal to Scintilla's own numbers, which is why the sequence has gaps;
    // a new code takes Scintilla's value, not the next free one.
    SCN_STYLENEEDED_CODE = 2000,
    SCN_CHARADDED_CODE = 2001,
    SCN_SAVEPOINTREACHED_CODE = 2002,
    SCN_SAVEPOINTLEFT_CODE = 2003,
    SCN_DOUBLECLICK_CODE = 2006,
    SCN_UPDATEUI_CODE = 2007,
    SCN_MODIFIED_CODE = 2008,
    SCN_MACRORECORD_CODE = 2009,
    SCN_MARGINCLICK_CODE = 2010,
    SCN_PAINTED_CODE = 2013,
    SCN_DWELLSTART_CODE = 2016,
    SCN_DWELLEND_CODE = 2017,
    SCN_AUTOCSELECTION_CODE = 2022,
    SCN_INDICATORCLICK_CODE = 2023,
    SCN_AUTOCCANCELLED_CODE = 2025,
    SCN_AUTOCCHARDELETED_CODE = 2026,
};

struct NotifyHeader {
    void* hwndFrom = nullptr;   // the view
    uptr_t idFrom = 0;
    unsigned int code = 0;
};

// One record serves all notifications, so which fields carry meaning depends on the code in the
// header; the others keep their zero defaults.
struct SCNotification {
    NotifyHeader nmhdr;
    sptr_t position = 0;
    int ch = 0;
    int modifiers = 0;
    // A set of bit flags, to be tested with & and not compared as a whole.
    int modificationType = 0;
    // Not owned by the record. Scintilla doesn't promise a closing zero for the text of a
    // modification, so read it together with length.
    const char* text = nullptr;
    sptr_t length = 0;
    sptr_t linesAdded = 0;
    int message = 0;
    uptr_t wParam = 0;
    sptr_t lParam = 0;
    sptr_t line = 0;
    int foldLevelNow = 0;
    int foldLevelPrev = 0;
    int margin = 0;
    int listType = 0;
    int x = 0;
    int y = 0;
    int token = 0;
    sptr_t annotationLinesAdded = 0;
    int updated = 0;
    int listCompletionMethod = 0;
};
