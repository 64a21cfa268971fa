// The bookmark list's page and its reactions.
#include "editing/bookmarks/BookmarkListDocker.h"

#include "controls/ReportTable.h"
#include "core/ids/NotificationCodes.h"
#include "core/services/IMainFrame.h"
#include "core/services/Services.h"
#include "core/textview/TextEditView.h"
#include "core/types/LineShift.h"
#include "editing/bookmarks/BookmarkListModel.h"
#include "platform/Win32xx/WndBase.h"

#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

CBookmarkListDocker::CBookmarkListDocker() : m_model(new BookmarkListModel(this)), m_list(new QTableView(&m_page))
{
    Win32xx::SetDlgCtrlID(m_list, kListId);
    m_list->setModel(m_model);
    SetUpReportTable(*m_list, ReportRows::OneLine);
    m_list->horizontalHeader()->setStretchLastSection(true);
    m_list->setColumnWidth(BookmarkListModel::ColumnFile, 120);
    m_list->setColumnWidth(BookmarkListModel::ColumnLine, 120);
    connect(m_list, &QTableView::doubleClicked, this, [this](const QModelIndex& index) { GoToRow(index.row()); });
    auto* layout = new QVBoxLayout(&m_page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list);
    const QString caption = QStringLiteral("Bookmark List");
    m_container.SetTabText(caption);
    m_container.SetDockCaption(caption);
    m_container.SetView(&m_page);
    SetView(m_container);
    Create();
}

void CBookmarkListDocker::OnPanelNotify(const PanelNotification& record)
{
    // The table itself is kept by the main window and the documents; the list only shows it again. An
    // edit only moves the rows' lines.
    if (record.code == NotifyBookmarksChanged && record.second != 0)
        m_model->ApplyShift(record.Document(), *reinterpret_cast<const LineShift*>(record.second));
    else if (record.code == NotifyBookmarksChanged || record.code == NotifyForgetBookmarks)
        m_model->Refresh();
}

void CBookmarkListDocker::GoToRow(int row)
{
    const BookmarkListModel::Place place = m_model->PlaceOf(row);
    if (place.line < 0)
        return;
    Services::Frame().ActivateDocument(place.doc);
    // The half of a split page the user last worked in goes there, as every command acts on it.
    CTextEditView* view = Services::Frame().GetActiveTextView();
    if (view == nullptr || view->GetDocument() != place.doc)
        view = place.view;
    view->GoToLineWithContext(place.line);
    view->setFocus();
}
