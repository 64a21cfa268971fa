// The File List's view, toolbar and reactions to the documents.
#include "panels/FileList/FileListDocker.h"

#include "core/document/Document.h"
#include "core/document/DocumentList.h"
#include "core/ids/CommandIds.h"
#include "core/ids/NotificationCodes.h"
#include "core/services/IMainFrame.h"
#include "core/services/Services.h"
#include "panels/FileList/FileListModel.h"
#include "platform/Win32xx/Resource.h"
#include "platform/Win32xx/WndBase.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// Lists the open documents with a filter and keeps the list in step with the program. Panel
// notifications reach the docker, which has the dialog rebuild its rows and then sets the File
// Summary button. The dialog passes the open documents through the model and selects the active
// one. Clicks and Enter go the other way, from a row to the main window's ActivateDocument, and
// toolbar buttons are sent on as main window commands. A document being closed is passed along as
// "closing", so that neither the rows nor the button count it.
constexpr int kFileSummaryIcon = 1449;

// The panel's document commands; 0 is a separator. Each acts on the active document like the menu command.
constexpr int kFileListButtons[] = {CommandId::Close, CommandId::Save, 0, CommandId::OpenContainingFolder, CommandId::SaveAs,
                            0, CommandId::OpenHeaderSourceFile, CommandId::FileSummary};

// The default case serves FileSummary; a new id in kFileListButtons needs its own case, or its
// button will read "File Summary".
const char* ButtonText(int id)
{
    switch (id) {
    case CommandId::Close:
        return "Close current file";
    case CommandId::Save:
        return "Save current file";
    case CommandId::OpenContainingFolder:
        return "Open the containing folder of current file";
    case CommandId::SaveAs:
        return "Save as a new file";
    case CommandId::OpenHeaderSourceFile:
        return "Switch to the corresponding header/source file of current file";
    default:
        return "File Summary";
    }
}

} // namespace

CFileListDialog::CFileListDialog(std::function<CDocument*()> activeDocument, QWidget* parent)
    : QWidget(parent), m_activeDocument(std::move(activeDocument)), m_filter(new QLineEdit(this)),
      m_list(new CMyListView(this)), m_model(new FileListModel(this))
{
    Win32xx::SetDlgCtrlID(m_filter, kFilterId);
    Win32xx::SetDlgCtrlID(m_list, kListId);
    m_filter->setClearButtonEnabled(true);
    m_list->setModel(m_model);
    m_list->ShowTextsAsFileNames();
    m_list->setHeaderHidden(true);
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(3);
    layout->addWidget(m_filter);
    layout->addWidget(m_list, 1);
    // SetFilter only stores the text, so Refresh must follow it to rebuild the rows. Refresh
    // selects the active document, so the first row has to be selected after it.
    connect(m_filter, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_model->SetFilter(text);
        Refresh();
        // The first row alone is highlighted, and Enter acts on it.
        SelectRow(0);
    });
    connect(m_filter, &QLineEdit::returnPressed, this, &CFileListDialog::ActivateCurrent);
    connect(m_list, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) { ActivateRow(index.row()); });
    Refresh();
}

void CFileListDialog::Refresh(const CDocument* closing)
{
    std::vector<CDocument*> documents;
    for (CDocument* doc : CurrentDocuments()) {
        if (doc != closing)
            documents.push_back(doc);
    }
    m_model->Refresh(documents);
    // Resetting the model drops the selection, so it is made again here. With no active document,
    // or only the closing one, nothing stays selected.
    CDocument* active = ActiveDocument();
    if (active == nullptr || active == closing)
        return;
    const int row = m_model->RowOf(active);
    // The filter may hide the active document: RowOf then gives -1 and the first row is taken
    // instead.
    SelectRow(row >= 0 ? row : 0);
}

void CFileListDialog::SelectRow(int row)
{
    // An empty list makes even row 0 out of range, so callers may ask for row 0 without checking.
    if (row < 0 || row >= m_model->rowCount()) {
        m_list->selectionModel()->clear();
        return;
    }
    const QModelIndex index = m_model->index(row, 0);
    // Only a click or Enter activates a document. Selecting a row from code does not, so a refresh
    // never switches documents by itself.
    m_list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    m_list->scrollTo(index);
}

void CFileListDialog::ActivateCurrent()
{
    const QModelIndex current = m_list->currentIndex();
    // Qt keeps the current row apart from the selection; a row that is current but not highlighted
    // is not activated.
    if (current.isValid() && m_list->selectionModel()->isSelected(current))
        ActivateRow(current.row());
}

void CFileListDialog::ActivateRow(int row)
{
    CDocument* doc = m_model->DocumentAt(row);
    // The row holds the document itself; one closed since the last refresh is left alone.
    if (doc != nullptr && CurrentDocuments().IndexOf(doc) >= 0)
        Services::Frame().ActivateDocument(doc);
}

bool CFileListDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ActivateCurrent();
            // Clearing a filter rebuilds the rows and selects the first one, so it must come after
            // the highlighted row has been activated.
            m_filter->clear();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

CFileListDockContainer::CFileListDockContainer(std::function<CDocument*()> activeDocument)
    : m_dialog(std::move(activeDocument))
{
    const QString caption = QStringLiteral("File List");
    SetTabText(caption);
    SetDockCaption(caption);
    SetTabIcon(kTabIcon);
    SetView(&m_dialog);
}

void CFileListDockContainer::SetupToolBar()
{
    CMyToolBar& bar = GetToolBar();
    for (const int id : kFileListButtons) {
        QAction* action = bar.AddButton(id);
        // Separators take no icon or text.
        if (id == 0 || action == nullptr)
            continue;
        // The main window's own picture of the command; File Summary has one of the panel's.
        if (id == CommandId::FileSummary)
            action->setIcon(Win32xx::LoadIconResource(kFileSummaryIcon));
        else if (const QAction* command = Services::Frame().GetCommandAction(id))
            action->setIcon(command->icon());
        action->setText(QString::fromLatin1(ButtonText(id)));
        action->setToolTip(action->text());
    }
}

bool CFileListDockContainer::OnCommand(int id, int code)
{
    for (const int button : kFileListButtons) {
        // The test for 0 keeps a separator's id from being sent as a command; ids that are not
        // this panel's go to the base class.
        if (button != 0 && button == id) {
            Services::Frame().SendCommand(id);
            return true;
        }
    }
    return CMyDockContainer::OnCommand(id, code);
}

CFileListDocker::CFileListDocker(std::function<CDocument*()> activeDocument) : m_container(std::move(activeDocument))
{
    SetView(m_container);
    Create();
    // Sets the button's state at the start, before any notification has come.
    EnableSummaryButton(nullptr);
}

void CFileListDocker::EnableSummaryButton(const CDocument* closing)
{
    if (CDocument* active = Dialog().ActiveDocument(); active != nullptr && active != closing)
        m_container.GetToolBar().EnableButton(CommandId::FileSummary, !active->IsUntitled());
}

void CFileListDocker::OnPanelNotify(const PanelNotification& record)
{
    switch (record.code) {
    case NotifyFileOpened:
    case NotifyDocumentClosed:
    case NotifyActiveDocumentChanged:
    case NotifyRefresh:
        Dialog().Refresh(record.code == NotifyDocumentClosed ? record.Document() : nullptr);
        break;
    default:
        break;
    }
    // Runs for every code, also those that leave the rows alone.
    EnableSummaryButton(record.code == NotifyDocumentClosed ? record.Document() : nullptr);
}
