// A plain main window with one text view per open file in tabs, until the real main frame exists.
#pragma once

#include "core/startup/CommandLine.h"

#include <QMainWindow>
#include <memory>
#include <vector>

class CDocument;
class CTextEditView;
class QTabWidget;

class CScaffoldWindow : public QMainWindow {
    Q_OBJECT
public:
    CScaffoldWindow();
    ~CScaffoldWindow() override;

    // Opens the file (read as UTF-8) in a new tab, or activates its tab when it is open, and moves
    // the caret to the 1-based line and column when a line is given. False when it cannot be read.
    bool OpenFile(const QString& path, const CmdLinePos& pos);

private:
    // Closes the tab: its view and then its document.
    void CloseTab(int index);
    CTextEditView* ViewAt(int index) const;

    QTabWidget* m_tabs;
    // The open documents; their views are detached from them before they go.
    std::vector<std::unique_ptr<CDocument>> m_documents;
};
