// The Find Result panel: fed by panel notifications 50021 to 50026, it lists each searched file's matched
// lines under a header and opens a hit on a double click.
#pragma once

#include "controls/docking/MyDockContainer.h"
#include "controls/docking/MyDocker.h"
#include "core/search/FindOptions.h"
#include "editing/find/FindResultBatch.h"
#include "editing/find/FindResultView.h"

#include <memory>
#include <set>
#include <vector>

class CFindResultDockContainer : public CMyDockContainer {
    Q_OBJECT
public:
    CFindResultDockContainer();
    CFindResultView& GetView() { return m_view; }

private:
    CFindResultView m_view;
};

class CFindResultDocker : public CMyDocker {
    Q_OBJECT
public:
    // At most this many matched lines of one document are written.
    static constexpr int kMaxWrittenLines = 4999999;

    CFindResultDocker(const QString& tabText, const QString& caption, int icon);
    ~CFindResultDocker() override;

    CFindResultView& GetView() { return m_container.GetView(); }
    void OnPanelNotify(const PanelNotification& record) override;

    // The paths of the files listed, in order.
    QStringList GetResultFiles() { return GetView().HeaderPaths(); }
    // The 0-based lines listed under the file's header; null when the file is not listed.
    std::shared_ptr<const std::vector<int>> MatchedLinesOf(const QString& path) { return GetView().MatchedLinesOf(path); }
    // The 0-based lines matched by the last search in one document.
    const std::set<int>& GetMatchedLines() const { return m_matchedLines; }
    const std::vector<FindOptions>& Searches() const { return m_searches; }
    bool IsDone() const { return m_done; }
    int TotalMatches() const { return m_totalMatches; }
    int FilesWithMatches() const { return m_filesWithMatches; }
    QString Caption() const { return m_caption; }
    // Lowers the cap on written lines (tests).
    void SetMaxWrittenLines(int lines) { m_maxWrittenLines = lines; }

private:
    void Start(bool keep, bool multiFile);
    void AddHeader(const QString& path, int count);
    void AddBatch(const FindResultBatch& batch, bool deferred);
    void WriteMatchedLines();
    void End(int skipped);
    // The caption of a panel without results, as it first shows.
    void ShowNoResults();
    void ShowCaption(const QString& tabText, const QString& caption);

    CFindResultDockContainer m_container;
    std::vector<FindOptions> m_searches;
    std::set<int> m_matchedLines;
    std::vector<SkippedFile> m_skipped; // listed after the results when the search ends
    sptr_t m_headerPosition = 0;
    int m_lastLine = -1;
    bool m_done = false;
    bool m_multiFile = false;
    int m_totalMatches = 0;
    int m_filesWithMatches = 0;
    int m_maxWrittenLines = kMaxWrittenLines;
    QString m_caption;
    const QString m_emptyTabText;
    const QString m_emptyCaption;
};
