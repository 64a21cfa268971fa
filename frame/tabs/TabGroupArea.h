// The main window's document area: one tab group, or two side by side or one above the other.
#pragma once

#include "core/document/DocumentObserver.h"
#include "frame/tabs/TabGroupHost.h"

#include <QPointer>
#include <QWidget>

#include <vector>

class CDocument;
class CFileTabbedMDI;
class CSplitView;
class QSplitter;

// It watches the documents it shows: a change of state repaints the document's tabs.
class TabGroupArea : public QWidget, public IDocumentWatcher {
    Q_OBJECT
public:
    // Where the second group sits.
    enum Dock { NoSecond, Right, Bottom };

    explicit TabGroupArea(TabGroupHost host, QWidget* parent = nullptr);
    ~TabGroupArea() override;

    const TabGroupHost& Host() const { return m_host; }
    CFileTabbedMDI* MainGroup() const { return m_main; }
    CFileTabbedMDI* SecondGroup() const { return m_second; }
    // The group whose tab was last selected or clicked; new documents go there.
    CFileTabbedMDI* ActiveGroup() const { return m_active; }
    void SetActiveGroup(CFileTabbedMDI* group);
    Dock SecondDock() const { return m_dock; }

    // Adds the document's page to the active group as its last tab and selects it.
    void AddDocument(CDocument* doc, CSplitView* view, const QString& text);
    // Selects the document's tab and makes its group the active one; false when it has no tab.
    bool ActivateDocument(CDocument* doc);
    CDocument* ActiveDocument() const;
    CSplitView* ActiveSplitView() const;
    // The group that shows the document, or null.
    CFileTabbedMDI* GroupOf(const CDocument* doc) const;
    // Every tabbed document, the main group's first, each group in tab order.
    std::vector<CDocument*> Documents() const;
    int TabCount() const;
    // Removes the document's tab and destroys its page; a group left empty merges away.
    void CloseDocument(CDocument* doc);

    // Moves the active document to the other group, making a second group at the right (vertical) or
    // below when there is one group.
    int MoveToOtherTabGroup(bool vertical);
    // The second group goes from the right to the bottom or back.
    int RotateTabGroup();
    // Back to one group once either group has no tab.
    void MergeTabGroups();
    // Selects the next (or previous) tab of the active group, going round.
    int SwitchTab(bool forward);
    // Tab strips at the top or the bottom, also of a second group made later.
    void ApplyTabPositions(bool onTop);
    // The tab's text, colour, icon and tooltip follow the document.
    void UpdateTabTitle(CDocument* doc);
    // Repaints the tabs of a group (null: both) with their documents' states.
    void RedrawTabs(CFileTabbedMDI* group);

    // A group shows the document: its changes repaint the group's tabs until its tab is closed.
    void Watch(CDocument& doc);
    void OnDocumentAttached(CDocument* doc) override;
    void OnDocumentDetached(CDocument* doc) override;
    void OnDocumentChanged(CDocument* doc, DocumentChange change) override;

    // Called by a group's strip when a tab is selected.
    void OnTabSelected(CFileTabbedMDI* group, int index);

private:
    CFileTabbedMDI* NewGroup();
    // Takes a group out of the area; it is deleted once the event that led here is over.
    void DropGroup(CFileTabbedMDI* group);

    TabGroupHost m_host;
    QSplitter* m_splitter;
    CFileTabbedMDI* m_main;
    CFileTabbedMDI* m_second = nullptr;
    CFileTabbedMDI* m_active;
    Dock m_dock = NoSecond;
    bool m_tabsOnTop = true;
    std::vector<CDocument*> m_watched;
};
