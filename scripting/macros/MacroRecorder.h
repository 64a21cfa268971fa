// The main window's recorded macro and the recording started in one text view.
#pragma once

#include "core/services/IMacroRecorder.h"
#include "core/settings/SettingsMacro.h"

#include <QPointer>

#include <vector>

class CTextEditView;

class MacroRecorder : public IMacroRecorder {
public:
    MacroInfo& Recorded() { return m_recorded; }
    // Empties the recorded macro and starts recording in the view (the hand cursor shows it).
    void Start(CTextEditView* view);
    // Stops the recording in the view where it started, wherever the command came from.
    void Stop();

    // IMacroRecorder: steps count only while recording.
    bool IsRecording() override { return m_recording; }
    void AddStep(int message, uptr_t wParam, sptr_t lParam) override;
    void AddTextStep(int message, uptr_t wParam, QByteArrayView text) override;
    void BeginKey() override;
    void EndKey(int keyMessage) override;
    void EndKeyAs(int message, uptr_t wParam, QByteArrayView text = {}) override;

private:
    MacroInfo m_recorded;
    QPointer<CTextEditView> m_view;
    bool m_recording = false;
    int m_keyDepth = 0;
    std::vector<MacroStep> m_heldSteps; // recorded during the key press in hand

    void Keep(MacroStep step);
};
