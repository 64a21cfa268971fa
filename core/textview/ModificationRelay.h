// Reports a text view's insertions and deletions to its own listeners without QScintilla's per-change cost.
#pragma once

#include "core/types/ScintillaNotification.h"

class CTextEditView;

// QScintilla turns every insertion and deletion notified to a view into an accessibility event: the
// text becomes a QString and every character before the change is counted, so a change deep in a
// large document costs time in proportion to its position. While quiet, the view asks Scintilla only
// for the notification that comes before each change, and the relay reports the change itself once it
// is done: the same position, length, lines added and flags, without the text. A change is reported
// before the view handles anything else: the next notification, or the return of the message that made
// it (not of one a listener of the notice sent before the change). The last step of an Undo or Redo is
// the one not followed by another step of it.
class ModificationRelay {
public:
    explicit ModificationRelay(CTextEditView& view) : m_view(view) {}

    void BeginQuiet();
    void EndQuiet();
    // Every notification passes here before the view handles it, and once it has handled it.
    void BeforeNotification(const SCNotification& scn);
    void AfterNotification(const SCNotification& scn);
    // The change made by the last message, if any, reported.
    void ReportPending()
    {
        if (m_pending.type != 0)
            Report(true);
    }
    // How many changes were announced so far: a message reports at its return only a change announced
    // while it ran. One sent by a listener of the notice before a change finds the change still to come.
    unsigned long long Announced() const { return m_announced; }
    void ReportPendingSince(unsigned long long announced)
    {
        if (m_announced != announced)
            ReportPending();
    }

private:
    struct Pending {
        int type = 0; // 0: nothing pending
        sptr_t position = 0;
        sptr_t length = 0;
        sptr_t linesBefore = 0;
    };

    void Report(bool lastStep);

    CTextEditView& m_view;
    int m_depth = 0;
    bool m_quiet = false;
    sptr_t m_savedMask = 0;
    Pending m_pending;
    unsigned long long m_announced = 0;
};

// Changes made while one lives reach the view's listeners through the relay.
class QuietModifications {
public:
    explicit QuietModifications(CTextEditView& view);
    ~QuietModifications();
    QuietModifications(const QuietModifications&) = delete;
    QuietModifications& operator=(const QuietModifications&) = delete;

private:
    CTextEditView& m_view;
};
