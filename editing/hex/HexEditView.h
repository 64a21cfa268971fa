// A document shown in hex mode: the hex control with the hex settings, the "HexEditor" colours,
// status-bar texts from the control's notifications and the hex context menu.
#pragma once

#include "core/textview/EditView.h"
#include "platform/hexview/HexControl.h"

#include <atomic>

class CStyleList;

class CHexEditView : public Platform::HexControl, public CEditView {
    Q_OBJECT
public:
    explicit CHexEditView(QWidget* parent = nullptr);
    ~CHexEditView() override;

    // Hex settings and the "HexEditor" colours; a style set without items changes nothing.
    void ApplySettings();
    void ApplySettings(const CStyleList& styles);
    // Writes into status-bar parts 0 to 5; nothing while a hex replace runs.
    static void SetHexStatusText(int part, const QString& text);
    void ShowInsertMode();
    // Every part the hex view owns (1 to 5), as the view stands: when its document becomes active, the
    // parts of the document shown before must not stay.
    void ShowStatus();
    void UpdateStatus(const Platform::HexNotification& state);
    // Answers the search progress: true (go on) when no progress dialog shows it.
    bool OnSearchProgress(quint64 offset);

    // The document's text-view traffic does not concern the hex view; its state is the cursor and selection.
    bool IsWindow() const override { return true; }
    void OnLexerChanged(LexerInfo*) override {}
    void OnReadOnlyChanged(bool) override {}
    void OnEolModeChanged(int, bool) override {}
    void OnTextReleased() override {}
    void OnSaved() override {}
    void SaveViewState(ViewState& state) override;
    void RestoreViewState(const ViewState& state, bool withSelection) override;
    intptr_t GetLength() override { return 0; }
    QByteArray GetTextRangeA(intptr_t, intptr_t) override { return {}; }
    intptr_t LineFromPosition(intptr_t) override { return 0; }

    // Raised by the hex replace while it runs.
    static std::atomic<bool> ReplaceRunning;
    // The running hex search's range, for its progress.
    static std::atomic<quint64> SearchStart;
    static std::atomic<quint64> SearchEnd;
    // The offset whose value the status bar shows, for every hex view; -1 for none.
    static qint64 LastShownOffset;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Another program shortened the file under the view: the user is told once.
    bool m_truncationReported = false;
};

// The search progress in percent; an empty range counts as done.
int HexSearchPercent(quint64 offset, quint64 start, quint64 end);
