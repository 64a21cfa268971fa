// Recording a macro from one text view.
#include "scripting/macros/MacroRecorder.h"

#include "core/textview/TextEditView.h"
#include "scripting/macros/MacroSteps.h"

namespace {

// Turns the messages reported during a recording into steps of one macro, tied to one text view at
// a time. With no key in hand a step goes straight into the macro; between BeginKey and the
// outermost end it waits in m_heldSteps. That end either passes the held steps on or, given a
// message, drops them for a single step.
constexpr uptr_t kHandCursor = 8;

} // namespace

void MacroRecorder::Start(CTextEditView* view)
{
    if (view == nullptr)
        return;
    // The former view must get its stop message and normal cursor before m_view is overwritten.
    if (m_view != nullptr && m_view != view)
        Stop();
    m_recorded.ClearSteps();
    m_view = view;
    const ScintillaCalls calls = view->Calls();
    calls.Call(QsciScintillaBase::SCI_STARTRECORD);
    calls.Call(QsciScintillaBase::SCI_SETCURSOR, kHandCursor);
    m_recording = true;
}

void MacroRecorder::Stop()
{
    if (m_view != nullptr) {
        const ScintillaCalls calls = m_view->Calls();
        calls.Call(QsciScintillaBase::SCI_STOPRECORD);
        calls.Call(QsciScintillaBase::SCI_SETCURSOR, static_cast<uptr_t>(QsciScintillaBase::SC_CURSORNORMAL));
    }
    m_view = nullptr;
    m_recording = false;
    // m_keyDepth stays as it is, so the end of a key press still open finds its count.
    m_heldSteps.clear();
}

void MacroRecorder::Keep(MacroStep step)
{
    if (m_keyDepth > 0)
        m_heldSteps.push_back(std::move(step));
    else
        m_recorded.AddStep(std::move(step));
}

void MacroRecorder::AddStep(int message, uptr_t wParam, sptr_t lParam)
{
    if (m_recording)
        Keep(Macros::RecordedStep(message, wParam, lParam));
}

void MacroRecorder::AddTextStep(int message, uptr_t wParam, QByteArrayView text)
{
    if (m_recording)
        Keep(Macros::RecordedTextStep(message, wParam, text));
}

void MacroRecorder::BeginKey()
{
    if (m_keyDepth++ == 0)
        m_heldSteps.clear();
}

void MacroRecorder::EndKey(int keyMessage)
{
    if (keyMessage != 0) {
        // EndKeyAs lowers the depth itself; lowering it here too would count one key twice.
        EndKeyAs(keyMessage, IMacroRecorder::kPressedKey);
        return;
    }
    // With two nested keys the inner end takes the depth from 2 to 1 and leaves the steps held.
    if (m_keyDepth == 0 || --m_keyDepth > 0)
        return;
    std::vector<MacroStep> held = std::move(m_heldSteps);
    m_heldSteps.clear();
    if (!m_recording)
        return;
    for (MacroStep& step : held)
        m_recorded.AddStep(step);
}

void MacroRecorder::EndKeyAs(int message, uptr_t wParam, QByteArrayView text)
{
    if (m_keyDepth == 0 || --m_keyDepth > 0)
        return;
    m_heldSteps.clear();
    if (m_recording)
        m_recorded.AddStep(Macros::RecordedTextStep(message, wParam, text));
}
