// The quiet mode of a text view's modification notifications and the changes it reports itself.
#include "core/textview/ModificationRelay.h"

#include "core/textview/TextEditView.h"

namespace {

using Sci = QsciScintillaBase;

constexpr sptr_t kChangeBits = Sci::SC_MOD_INSERTTEXT | Sci::SC_MOD_DELETETEXT;
constexpr sptr_t kBeforeBits = Sci::SC_MOD_BEFOREINSERT | Sci::SC_MOD_BEFOREDELETE;
// Scintilla sends a notification that shares any bit with the mask: flags that ride along with an
// insertion or deletion would let it through.
constexpr sptr_t kFlagBits = Sci::SC_PERFORMED_USER | Sci::SC_PERFORMED_UNDO | Sci::SC_PERFORMED_REDO |
                             Sci::SC_MULTISTEPUNDOREDO | Sci::SC_LASTSTEPINUNDOREDO | Sci::SC_MULTILINEUNDOREDO |
                             Sci::SC_STARTACTION;
constexpr int kUndoRedo = Sci::SC_PERFORMED_UNDO | Sci::SC_PERFORMED_REDO;

} // namespace

void ModificationRelay::BeginQuiet()
{
    if (m_depth++ > 0)
        return;
    m_savedMask = m_view.Calls().ModEventMask();
    // Only a view that listens to both kinds of change has them reported in its place.
    if ((m_savedMask & kChangeBits) != kChangeBits)
        return;
    m_quiet = true;
    m_view.Calls().SetModEventMask(static_cast<int>((m_savedMask & ~(kChangeBits | kFlagBits)) | kBeforeBits));
}

void ModificationRelay::EndQuiet()
{
    if (m_depth == 0 || --m_depth > 0)
        return;
    ReportPending();
    if (!m_quiet)
        return;
    m_quiet = false;
    m_view.Calls().SetModEventMask(static_cast<int>(m_savedMask));
}

void ModificationRelay::BeforeNotification(const SCNotification& scn)
{
    if (m_pending.type == 0)
        return;
    const int undoRedo = m_pending.type & kUndoRedo;
    const bool nextStep = undoRedo != 0 && scn.nmhdr.code == SCN_MODIFIED_CODE &&
                          (scn.modificationType & kBeforeBits) != 0 && (scn.modificationType & kUndoRedo) == undoRedo;
    Report(!nextStep);
}

void ModificationRelay::AfterNotification(const SCNotification& scn)
{
    // Recorded once the listeners are done with the notice: a message they send may not report the
    // change before it happened.
    if (!m_quiet || scn.nmhdr.code != SCN_MODIFIED_CODE || (scn.modificationType & kBeforeBits) == 0)
        return;
    const bool insert = (scn.modificationType & Sci::SC_MOD_BEFOREINSERT) != 0;
    m_pending.linesBefore = m_view.GetLineCount();
    m_pending.position = scn.position;
    m_pending.length = scn.length;
    m_pending.type = (insert ? Sci::SC_MOD_INSERTTEXT : Sci::SC_MOD_DELETETEXT) |
                     (scn.modificationType & (Sci::SC_PERFORMED_USER | kUndoRedo));
    ++m_announced;
}

void ModificationRelay::Report(bool lastStep)
{
    SCNotification scn;
    scn.nmhdr.hwndFrom = &m_view;
    scn.nmhdr.code = SCN_MODIFIED_CODE;
    scn.modificationType = m_pending.type;
    if (lastStep && (m_pending.type & kUndoRedo) != 0)
        scn.modificationType |= Sci::SC_LASTSTEPINUNDOREDO;
    scn.position = m_pending.position;
    scn.length = m_pending.length;
    // Cleared first: the listeners' own messages come back here.
    m_pending.type = 0;
    scn.linesAdded = m_view.GetLineCount() - m_pending.linesBefore;
    m_view.OnNotifyReflect(scn);
}

QuietModifications::QuietModifications(CTextEditView& view) : m_view(view)
{
    m_view.Modifications().BeginQuiet();
}

QuietModifications::~QuietModifications()
{
    m_view.Modifications().EndQuiet();
}
