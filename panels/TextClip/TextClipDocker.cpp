// The Text Clips panel's page and its commands.
#include "panels/TextClip/TextClipDocker.h"

#include "controls/ReportTable.h"
#include "core/document/Document.h"
#include "core/ids/CommandIds.h"
#include "core/ids/MessageKinds.h"
#include "core/ids/NotificationCodes.h"
#include "core/language/LexerMap.h"
#include "core/services/IMainFrame.h"
#include "core/services/ITypingAids.h"
#include "core/services/Services.h"
#include "core/settings/AppSettings.h"
#include "core/settings/CurrentSettings.h"
#include "core/textview/TextEditView.h"
#include "core/util/Log.h"
#include "panels/TextClip/TextClipEditDlg.h"
#include "panels/TextClip/TextClipPanel.h"
#include "panels/shared/PanelPage.h"
#include "platform/MessageBox.h"
#include "platform/Win32xx/Resource.h"
#include "platform/Win32xx/WndBase.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Builds the panel's page and turns its toolbar, filter and list into actions on one list model,
// which holds the group shown. That group follows the active document's lexer until one is picked
// from the menu. Inserting, editing and deleting start from the selected row; edits and deletions
// go to the language's clip map, and the model is then refreshed to match. Steps that go on after
// the editor, the delete question or the menu has closed check a QPointer first, because the panel
// may be gone by then.
constexpr int kClipToolBarBitmap = 1475;
constexpr int kClipLanguageIcon = 283;
} // namespace

// The header declares m_page before the toolbar, filter and list, so the page exists when they
// take it as their parent. Keep that order.
CTextClipDocker::CTextClipDocker()
    : m_model(this), m_toolBar(new QToolBar(&m_page)), m_filter(new QLineEdit(&m_page)), m_list(new QTableView(&m_page))
{
    using namespace CommandId;
    // Pictures go to the buttons in order and the separator takes none: Group gets picture 0, Add
    // 1, Delete 2 and Edit 3. A button put in between shifts the pictures of those after it.
    PanelPage::AddToolButtons(*m_toolBar,
                              {{ClipGroupMenu, "Group", "Select a text clip group"},
                               {0, nullptr, nullptr},
                               {ClipAdd, "Add", "Add a new text clip to current group"},
                               {ClipDelete, "Delete", "Delete the selected text clip"},
                               {ClipEdit, "Edit", "Edit the selected text clip"}},
                              [this](int id) { RunCommand(id); }, kClipToolBarBitmap);
    Win32xx::SetDlgCtrlID(m_filter, IdFilter);
    Win32xx::SetDlgCtrlID(m_list, IdList);
    // Taking the focus here to pick a clip leaves the fields of the clip in the text live: the clip picked
    // goes into the field.
    m_page.setProperty(CTextEditView::kGivesClips, true);
    m_filter->setClearButtonEnabled(true);
    connect(m_filter, &QLineEdit::textChanged, this, &CTextClipDocker::SetFilterText);
    // SetFilterText() makes the first match current, so Enter here can insert it without a trip to
    // the list.
    connect(m_filter, &QLineEdit::returnPressed, this, &CTextClipDocker::InsertSelectedClip);
    m_list->setModel(&m_model);
    SetUpReportTable(*m_list);
    m_list->horizontalHeader()->setStretchLastSection(true);
    m_list->setColumnWidth(TextClipListModel::ColumnShortcut, 100);
    // A double click or Enter on a row.
    connect(m_list, &QTableView::activated, this, &CTextClipDocker::InsertSelectedClip);
    auto* layout = new QVBoxLayout(&m_page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(3);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_filter);
    layout->addWidget(m_list, 1);
    PanelPage::Install(*this, m_container, &m_page, QStringLiteral("Text Clips"), TextClipPanel::kTabIcon);
    // Fills the list at once instead of waiting for the first notification.
    FollowActiveDocument();
}

// Goes from the active view to its document to its lexer. When one of them is missing, the group
// shown stays as it was.
void CTextClipDocker::FollowActiveDocument()
{
    CTextEditView* view = Services::Frame().GetActiveTextView();
    CDocument* doc = view != nullptr ? view->GetDocument() : nullptr;
    if (const LexerInfo* lexer = doc != nullptr ? doc->GetLexer() : nullptr)
        m_model.SelectGroup(lexer->name);
}

void CTextClipDocker::OnPanelNotify(const PanelNotification& record)
{
    if (!m_following)
        return;
    if (record.code != NotifyFileOpened && record.code != NotifyDocumentClosed && record.code != NotifyActiveDocumentChanged)
        return;
    FollowActiveDocument();
}

bool CTextClipDocker::RunCommand(int id)
{
    switch (id) {
    case CommandId::ClipGroupMenu: ShowGroupMenu(); return true;
    case CommandId::ClipAdd: AddClip(); return true;
    case CommandId::ClipDelete: DeleteClip(); return true;
    case CommandId::ClipEdit: EditClip(); return true;
    default: return false;
    }
}

void CTextClipDocker::ChooseGroup(const QString& language)
{
    // Cleared before the group changes, and nothing sets it again: the choice holds as long as
    // this docker lives, and a new docker starts out following.
    m_following = false;
    m_model.SelectGroup(language);
}

QMenu* CTextClipDocker::BuildGroupMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    const QIcon language = Win32xx::LoadIconResource(kClipLanguageIcon);
    for (const auto& [name, lexer] : LexerMap) {
        // An empty name stands for no group in the model, so such an entry could not show any
        // clips.
        if (lexer.name.isEmpty())
            continue;
        QAction* item = menu->addAction(language, lexer.name);
        item->setCheckable(true);
        item->setChecked(lexer.name == m_model.Group());
        // The lambda keeps its own copy of the name, so it does not depend on the map entry after
        // the loop.
        connect(item, &QAction::triggered, this, [this, language = lexer.name] { ChooseGroup(language); });
    }
    return menu;
}

void CTextClipDocker::ShowGroupMenu()
{
    // The menu goes with the panel when that is deleted while it is open.
    const QPointer<QMenu> menu = BuildGroupMenu(this);
    // The first action is the Group button, as it heads the list given in the constructor. The
    // menu opens under it, or at the mouse when the toolbar has no widget for the action.
    QWidget* button = m_toolBar->widgetForAction(m_toolBar->actions().constFirst());
    menu->exec(button != nullptr ? button->mapToGlobal(button->rect().bottomLeft()) : QCursor::pos());
    // Closing the menu does not delete it; without this, each press would leave one more menu as a
    // child of the docker.
    if (menu != nullptr)
        menu->deleteLater();
}

void CTextClipDocker::SetFilterText(const QString& text)
{
    m_model.SetFilter(text);
    SelectFirstRow();
}

// With no rows left the selection stays empty, SelectedRow() gives -1 and Enter in the filter
// inserts nothing.
void CTextClipDocker::SelectFirstRow()
{
    m_list->clearSelection();
    if (m_model.rowCount() > 0)
        m_list->setCurrentIndex(m_model.index(0, 0));
}

int CTextClipDocker::SelectedRow() const
{
    // selectedRows() gives only rows selected in every column, so the list has to select by whole
    // rows for this to find one.
    const QModelIndexList rows = m_list->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.constFirst().row();
}

void CTextClipDocker::InsertSelectedClip()
{
    const int row = SelectedRow();
    if (row < 0)
        return;
    CTextEditView* view = Services::Frame().GetActiveTextView();
    if (view == nullptr)
        return;
    Services::TypingAids().InsertTextClip(view, m_model.ClipTextAt(row));
    view->setFocus();
}

void CTextClipDocker::AddClip()
{
    // The editor saves into the group's lexer, and its accept() neither saves nor closes when
    // there is none, so it is not opened at all.
    if (m_model.GroupLexer() == nullptr) {
        ShowMessage(MessageInformation, "Please select a text clip group firstly!");
        return;
    }
    // The empty shortcut tells the editor that this is a new clip.
    RunEditor(QString(), QString());
}

void CTextClipDocker::EditClip()
{
    const int row = SelectedRow();
    if (row < 0) {
        ShowMessage(MessageInformation, "Please select a text clip item!");
        return;
    }
    RunEditor(m_model.ShortcutAt(row), m_model.ClipTextAt(row));
}

void CTextClipDocker::RunEditor(const QString& shortcut, const QString& text)
{
    // The panel can be deleted while the editor is open (Reset Panel Layout or its close button reached
    // meanwhile), and a floating panel's editor with it: the editor saves on its own, the list shows it if the
    // panel is still there.
    const QPointer<CTextClipDocker> alive(this);
    // The parent is the top-level window, not the panel, so the editor of a docked panel can
    // outlive it.
    const QPointer<CTextClipEditDlg> editor = new CTextClipEditDlg(m_model.Group(), shortcut, text, window());
    const bool accepted = editor->exec() == QDialog::Accepted;
    // The pointer is null when the editor went with its window, and deleting null does nothing.
    delete editor.data();
    // The result is a local, so it can be read even when the panel is gone; m_model cannot.
    // Refresh() is needed because SelectGroup() returns early for the group already shown.
    if (accepted && alive != nullptr)
        m_model.Refresh();
}

void CTextClipDocker::DeleteClip()
{
    const int row = SelectedRow();
    if (row < 0) {
        ShowMessage(MessageInformation, "Please select a text clip item!");
        return;
    }
    // The panel can be deleted while the question or a failed save's box is open (Reset Panel Layout reached
    // meanwhile): the clip is then neither deleted nor shown again.
    const QPointer<CTextClipDocker> alive(this);
    // The operands run from left to right, so the pointer is tested after the box has closed,
    // which is when it can tell whether the panel survived.
    if (ShowMessageA(MessageQuestion, "Would you like to delete the selected text clip?") != Platform::IdYes || alive == nullptr)
        return;
    // Looked up after the answer, not before the question. If the language is gone by then, only
    // the list is rebuilt.
    if (LexerInfo* lexer = m_model.GroupLexer()) {
        lexer->textClips.clips.erase(m_model.ShortcutAt(row));
        Settings->SaveLexer(m_model.Group());
    }
    if (alive != nullptr)
        m_model.Refresh();
}
