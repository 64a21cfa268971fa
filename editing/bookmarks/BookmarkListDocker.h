// The Bookmark List panel: every bookmark of every open document, with its file, line and text; a
// double click goes to the bookmark.
#pragma once

#include "controls/docking/MyDockContainer.h"
#include "controls/docking/MyDocker.h"

#include <QWidget>

class BookmarkListModel;
class QTableView;

class CBookmarkListDocker : public CMyDocker {
    Q_OBJECT
public:
    static constexpr int kListId = 1391;

    CBookmarkListDocker();

    void OnPanelNotify(const PanelNotification& record) override;
    BookmarkListModel& Model() { return *m_model; }
    QTableView* List() const { return m_list; }
    // Activates the row's document and puts its caret and the focus on the bookmark's line.
    void GoToRow(int row);

private:
    CMyDockContainer m_container;
    QWidget m_page;
    BookmarkListModel* m_model;
    QTableView* m_list;
};
