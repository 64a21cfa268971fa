// The main window's status bar: six text parts, clicks on them, and a hidden progress bar over the
// first part that large loads use.
#pragma once

#include "core/services/ILoadProgress.h"
#include "frame/statusbar/StatusTexts.h"

#include <QStatusBar>

#include <array>
#include <functional>
#include <optional>

class QLabel;
class QProgressBar;

class CMyStatusBar : public QStatusBar, public ILoadProgress {
    Q_OBJECT
public:
    // Parts 1 to 5; part 0 takes what is left of the width.
    static constexpr std::array<int, StatusPartCount> kPartWidths = {0, 200, 400, 80, 250, 50};
    static constexpr int kMaxPartText = 259;

    // Part 0 keeps at least this much, for menu help and messages ("Operation finished, Elapsed 217
    // milliseconds!"), as long as the other parts can give it.
    static constexpr int kReadableMessageWidth = 300;
    // A longer message takes room from the other parts up to this width; beyond it, it is cut.
    static constexpr int kWidestMessageClaim = 500;

    // What each part's text needs to show whole, in pixels; 0 for an empty part.
    using PartNeeds = std::array<int, StatusPartCount>;

    explicit CMyStatusBar(QWidget* parent = nullptr);

    // The six widths for a bar's client width: parts 1 to 5 at their own widths when that leaves part 0
    // readable (its message whole, when it needs more than the readable width); else first the room
    // their texts leave free, then the position, character-set and file-type parts give up room down to
    // what their usual texts need; part 0 gets the rest, at least 20.
    static std::array<int, StatusPartCount> PartWidthsFor(int clientWidth, const PartNeeds& needs);

    // False when the part already shows that text (nothing is redrawn).
    bool SetPartText(int part, const QString& text);
    QString PartText(int part) const;
    // Part 0's message, also while menu help covers it.
    QString MessageText() const { return m_coveredMessage ? *m_coveredMessage : PartText(StatusMessage); }
    // Menu help: a non-empty text shows in part 0 in place of its message, an empty one brings the
    // message back (with any text set meanwhile).
    void ShowHelpText(const QString& help);
    // Sets the texts that are present; the others keep theirs.
    void ApplyTexts(const StatusTexts& texts);
    // The clicked part goes to the handler.
    void SetClickHandler(std::function<void(int part)> handler) { m_onClick = std::move(handler); }

    QProgressBar* GetProgressBar() const { return m_progress; }
    int PartWidth(int part) const;

    // ILoadProgress.
    void Show(int maximum) override;
    void Step() override;
    void Hide() override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The progress bar covers part 0.
    void PlaceProgressBar();
    void ApplyPartWidths();

    bool SetLabelText(int part, const QString& text);
    // A part's text is centred while it fits, else it starts at the left edge, so that its start stays readable.
    static void AlignToFit(QLabel* label);

    // What the part's text needs; the position part is measured on a long caret place, so that a key
    // never lays the bar out again.
    int TextNeed(int part, const QString& text) const;

    std::array<QLabel*, StatusPartCount> m_parts{};
    PartNeeds m_needs{};
    mutable int m_positionNeed = 0;
    // Part 0's message while menu help covers it.
    std::optional<QString> m_coveredMessage;
    QProgressBar* m_progress;
    std::function<void(int part)> m_onClick;
};
