// The Text Clips panel: the clips of one language (by default the active document's), filtered as the
// user types, inserted into the active text view, and added, edited and deleted through the editor.
#pragma once

#include "controls/docking/MyDockContainer.h"
#include "controls/docking/MyDocker.h"
#include "panels/TextClip/TextClipListModel.h"

#include <QWidget>

class QLineEdit;
class QMenu;
class QTableView;
class QToolBar;

class CTextClipDocker : public CMyDocker {
    Q_OBJECT
public:
    enum ControlId { IdFilter = 1134, IdList = 1194 };

    CTextClipDocker();

    // 50001, 50003 and 50005: while following, show the active document's language.
    void OnPanelNotify(const PanelNotification& record) override;
    // The toolbar's commands: 50082 group menu, 50084 add, 50085 delete, 50086 edit.
    bool RunCommand(int id);

    // Shows the language's clips (the group menu's choice, which stops following the documents).
    void ChooseGroup(const QString& language);
    bool IsFollowing() const { return m_following; }
    // The group menu: one item per language, in map order.
    QMenu* BuildGroupMenu(QWidget* parent);
    void SetFilterText(const QString& text);
    // Inserts the selected clip into the active text view and gives that view the focus.
    void InsertSelectedClip();
    void AddClip();
    void EditClip();
    // The clip editor on a clip (none for a new one); the list shows the answer.
    void RunEditor(const QString& shortcut, const QString& text);
    void DeleteClip();

    TextClipListModel& Model() { return m_model; }
    QTableView* List() const { return m_list; }
    QLineEdit* Filter() const { return m_filter; }
    // The selected row, -1 when none.
    int SelectedRow() const;

private:
    void SelectFirstRow();
    // Shows the group of the active document's language.
    void FollowActiveDocument();
    void ShowGroupMenu();

    CMyDockContainer m_container;
    QWidget m_page;
    TextClipListModel m_model;
    bool m_following = true;
    QToolBar* m_toolBar;
    QLineEdit* m_filter;
    QTableView* m_list;
};
