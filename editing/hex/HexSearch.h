// Find, count and replace of a byte pattern in a hex control. The searches read the control's document,
// which is safe from a worker thread; every step that moves the selection or writes bytes runs on the UI
// thread.
#pragma once

#include <QByteArray>
#include <QPointer>
#include <QString>

#include <functional>
#include <vector>

namespace Platform {
class HexControl;
class HexDocument;
}

enum class HexOperation { FindForward = 0, FindBackward = 1, Replace = 2, ReplaceAll = 3, Count = 4 };

// What the hex find and replace pages share for the whole process.
struct HexSearchState {
    static constexpr int kMaxTextLength = 255;
    static constexpr int kMessagePatternBytes = 64;

    int dataType = 0; // 0 hex bytes, 1 string
    bool matchCase = true;
    bool wrapAround = false;
    bool inSelection = false;
    bool backward = false;
    QString findText;
    QString replaceText;
    QByteArray pattern;
    QByteArray replacement;
    QString message; // of the last operation, empty when none

    // The find text parsed by the data type into the pattern; false (pattern kept) when it does not parse
    // or is empty. A hex text that is not hex shows its message.
    bool ParseFindText(const QString& text);
    // The replace text parsed into the replacement; an empty text is an empty replacement.
    bool ParseReplaceText(const QString& text);
    // Bytes compare exactly unless a string is searched without match case.
    bool FoldsCase() const { return dataType == 1 && !matchCase; }
    QString NotFoundMessage() const;

    static HexSearchState& Global();
};

class CHexSearch {
public:
    // Gets the percent done; returns true to cancel.
    using Progress = std::function<bool(int percent)>;
    // Sets to the runner's caption ("Searching...", "Replacing...").
    using Caption = std::function<void(const QString&)>;

    CHexSearch(HexSearchState& state, const QPointer<Platform::HexControl>& control);

    void SetProgress(Progress progress) { m_progress = std::move(progress); }
    void SetCaption(Caption caption) { m_caption = std::move(caption); }
    // Matches replaced per call on the UI thread.
    void SetReplaceBatch(int matches) { m_batch = matches; }

    // Runs one operation on any thread; the state's message tells the result. False when nothing was
    // found, the control is gone, read-only for a replace, or the search was cancelled.
    bool Run(HexOperation operation);

    bool FindForward(bool report);
    bool FindBackward(bool report);
    bool ReplaceOne();
    int ReplaceAll();
    int CountMatches();

private:
    struct Range {
        quint64 start = 0;
        quint64 end = 0;
    };
    // The control's document, fetched once for a run of searches; null when the control is gone.
    const Platform::HexDocument* Document() const;
    // One search of the pattern wholly inside [from, limit) (from > limit: backward) on the calling thread;
    // false for no document.
    bool Search(const Platform::HexDocument* doc, quint64 from, quint64 limit, bool backward, quint64& found);
    // The range of Replace All and Count: the data or, in selection, the selection.
    Range WholeRange();
    void SelectMatch(quint64 match, bool backward);
    void ReportNotFound(bool report);
    // Writes the replacement over each match, last first, and returns the number written.
    int ReplaceMatches(const std::vector<quint64>& matches);

    HexSearchState& m_state;
    QPointer<Platform::HexControl> m_control;
    Progress m_progress;
    Caption m_caption;
    Range m_range; // of the running search, for its progress
    bool m_cancelled = false;
    int m_batch = 4096;
};
