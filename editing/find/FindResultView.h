// The read-only view of a Find Result panel: a header line per file (path, markers, "File:" in the margin),
// then that file's matched lines with their 1-based numbers in the margin and their hits coloured.
#pragma once

#include "core/search/FindOptions.h"
#include "core/textview/SimpleEditView.h"

#include <QHash>

#include <functional>
#include <memory>
#include <vector>

struct FileMatches;
struct SkippedFile;

class CFindResultView : public CSimpleEditView {
    Q_OBJECT
public:
    // Opens a hit: the file, its 0-based line and the hit's byte columns (anchor, caret).
    using OpenHit = std::function<void(const QString& path, int line, int anchorColumn, int caretColumn)>;
    static constexpr int kHeaderMask = 1 << 19;

    explicit CFindResultView(QWidget* parent = nullptr);

    void ApplyEditorOptions() override;
    sptr_t OnNotifyReflect(SCNotification& scn) override;
    void RefreshIndicators() override;
    sptr_t OnUpdateUI() override;
    void ShowContextMenu(const QPoint& globalPos) override;

    // Clears the text and the header paths.
    void ClearAll();
    // Inserts a header line for the path at the position; returns the position after it. Line breaks in
    // the path are shown as "\n", the path itself is kept for opening.
    sptr_t InsertHeader(sptr_t position, const QString& path);
    // Appends lines with their numbers in the margin.
    void AppendLines(const std::vector<int>& numbers, const QByteArray& text);
    // Appends a file: its header, then its lines.
    void AppendFile(const FileMatches& file);
    void AppendFiles(const std::vector<const FileMatches*>& files);
    // Appends a last section listing the files left out, each with its reason, under a header of its own
    // that opens nothing.
    void AppendSkipped(const std::vector<SkippedFile>& files);

    // The path of the header at or above the line; empty when none.
    QString FileOfLine(sptr_t line) const;
    // The paths of all headers, in order.
    QStringList HeaderPaths() const;
    // The 0-based line numbers written under the file's header, in the order written; null when the file
    // has no header. A new list is made whenever the file's lines change.
    std::shared_ptr<const std::vector<int>> MatchedLinesOf(const QString& path) const { return m_linesOfFile.value(path); }
    // Opens the hit at the position (the end of the line when -1); false when no hit is there.
    bool OpenHitAt(sptr_t position);
    void SetOpenHit(OpenHit open) { m_openHit = std::move(open); }
    // The searches whose hits are coloured, each with its indicator.
    void SetSearches(const std::vector<FindOptions>* searches) { m_searches = searches; }

    void ExpandAll();
    void FoldAll();
    // Folds or unfolds the file of a header line.
    void ToggleFold(sptr_t headerLine);

signals:
    // The text was emptied, by a new search or by Clear All.
    void Emptied();

private:
    static QByteArray HeaderText(const QString& path);
    // The header's markers, its "File:" and its path.
    void MarkHeader(sptr_t line, const QString& path);
    // Lines were written under the header above the first of them.
    void KeepMatchedLines(sptr_t first, const std::vector<int>& numbers);
    void ForgetFiles();
    // Appends the text; returns the line it starts on.
    sptr_t AppendText(const QByteArray& text);
    // The 1-based numbers of lines from the first on, in the margin.
    void SetLineNumbers(sptr_t first, const std::vector<int>& numbers);
    void SetFolded(sptr_t headerLine, bool folded);
    sptr_t LastLineOfFile(sptr_t headerLine);

    // Kept as the results are written, so nothing walks the view's lines to find a file.
    struct Header {
        sptr_t line;
        QString path;
    };
    std::vector<Header> m_headers; // by line
    QHash<QString, std::shared_ptr<const std::vector<int>>> m_linesOfFile;
    sptr_t m_skippedSection = -1; // the line of the skipped files' header; -1 none
    OpenHit m_openHit;
    const std::vector<FindOptions>* m_searches = nullptr;
};
