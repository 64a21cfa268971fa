// Search Everything's pop-up, its grouped model and what choosing a row opens.
#include "panels/SearchEverything/SearchEverythingDialog.h"

#include "core/document/Document.h"
#include "core/document/DocumentList.h"
#include "core/services/IMainFrame.h"
#include "core/services/Services.h"
#include "core/settings/AppSettings.h"
#include "core/settings/CurrentSettings.h"
#include "core/shell/ShellIconCache.h"
#include "panels/ExternalTools/ExternalToolIcon.h"
#include "panels/Project/ProjectTags.h"
#include "panels/SearchEverything/SearchEverythingTileDelegate.h"
#include "panels/Tags/TagKinds.h"
#include "platform/Win32xx/WndBase.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// Runs the search pop-up. Each change of the filter text collects rows anew from the sources, the
// model lays them out in groups under caption rows, and the list appears only while it has a row
// to choose. Focus stays in the filter box, whose event filter turns keys and the wheel into moves
// in the list; accept then opens what the current row stands for and closes. RowAt is the common
// gate: captions and "more" rows give null there, so they can be neither selected nor opened.
constexpr int kListHeight = 400;
constexpr int kTopOffset = 200;

// The icon of a file's type, by its name alone (asked while painting: no disk access).
QIcon FileIcon(const QString& path)
{
    FileIconItem item(path, FileIconItem::File, true);
    item.FetchIcon(false, false, true);
    return item.icon >= 0 ? GetSystemImageList().Icon(item.icon) : QIcon();
}

// The icon of the configured tool the row stands for (its title and command).
QIcon ToolIcon(const SearchRow& row)
{
    // Title and command must both match, as tools may share one of them; the first match wins.
    // With no match the command's file icon is used.
    for (const ExternalTool& tool : Settings->externalTools)
        if (tool.title == row.name && tool.cmdLine == row.info)
            return ExternalToolIcon(tool);
    return FileIcon(row.info);
}

} // namespace

int SearchEverythingModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_display.size());
}

QVariant SearchEverythingModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    // Zero or more is an index into m_rows; a negative entry is a caption, stored as -1 - group.
    // Group 0 is stored as -1 and group 2 as -3, and -1 - (-3) gives 2 back.
    const int entry = m_display[static_cast<std::size_t>(index.row())];
    if (entry < 0) {
        if (role == Qt::DisplayRole)
            return SearchGroupCaption(-1 - entry);
        if (role == Qt::FontRole) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    }
    const SearchRow& row = m_rows[static_cast<std::size_t>(entry)];
    // A "more" row has only its text: no icon, tip or background.
    if (row.kind == SearchRow::KindMore)
        return role == Qt::DisplayRole ? QVariant(row.name) : QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return row.name;
    case SearchEverythingTileDelegate::InfoRole:
        return row.info;
    case Qt::ToolTipRole:
        return row.info;
    case Qt::DecorationRole:
        return row.kind == SearchRow::KindSymbol ? TagKindIcon(row.image)
               : row.kind == SearchRow::KindTool ? ToolIcon(row)
                                                 : FileIcon(row.info);
    case Qt::BackgroundRole:
        // The parity is that of the displayed row, so captions count in the striping.
        return index.row() % 2 != 0 ? QColor(0xF8, 0xDF, 0xE7) : QColor(0xE7, 0xEC, 0xDB);
    default:
        return {};
    }
}

Qt::ItemFlags SearchEverythingModel::flags(const QModelIndex& index) const
{
    // An invalid index becomes row -1, for which RowAt gives null. Having no flags is what keeps
    // the view from selecting a caption.
    if (RowAt(index.isValid() ? index.row() : -1) == nullptr)
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

void SearchEverythingModel::SetRows(std::vector<SearchRow> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    m_display.clear();
    // The extra room is for captions and is only a reservation; more of them would still fit.
    m_display.reserve(m_rows.size() + 3);
    // No group is -1, so the first row opens with a caption. Rows must arrive sorted by group, or
    // a group that returns gets a second caption. Groups 0, 0, 2 give the entries -1, 0, 1, -3, 2.
    int group = -1;
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].group != group) {
            group = m_rows[i].group;
            m_display.push_back(-1 - group);
        }
        m_display.push_back(static_cast<int>(i));
    }
    endResetModel();
}

const SearchRow* SearchEverythingModel::RowAt(int row) const
{
    if (row < 0 || row >= rowCount() || m_display[static_cast<std::size_t>(row)] < 0)
        return nullptr;
    // Points into m_rows, so it holds only until the next SetRows.
    const SearchRow* found = &m_rows[static_cast<std::size_t>(m_display[static_cast<std::size_t>(row)])];
    return found->kind == SearchRow::KindMore ? nullptr : found;
}

// Finds the next choosable row after the given one, wrapping at the end: with 5 rows, after 4
// comes 0, and -1 starts at row 0. The last step comes back to the starting row, so a lone
// choosable row finds itself. An empty list skips the loop, and with it the division by zero, and
// gives -1.
int SearchEverythingModel::NextRow(int after) const
{
    const int count = rowCount();
    for (int step = 1; step <= count; ++step) {
        const int row = (after + step) % count;
        if (RowAt(row) != nullptr)
            return row;
    }
    return -1;
}

CSearchEverythingDialog::CSearchEverythingDialog(QWidget* parent)
    : QDialog(parent, Qt::Popup | Qt::FramelessWindowHint), sources(ProgramSearchSources), m_filter(new QLineEdit(this)),
      m_list(new QListView(this)), m_model(new SearchEverythingModel(this))
{
    Win32xx::SetDlgCtrlID(this, kResourceId);
    Win32xx::SetDlgCtrlID(m_filter, kFilterId);
    Win32xx::SetDlgCtrlID(m_list, kListId);
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(25);
    m_filter->setFont(font);
    m_filter->setClearButtonEnabled(true);
    m_filter->setMinimumWidth(600);
    m_list->setModel(m_model);
    m_list->setItemDelegate(new SearchEverythingTileDelegate(m_list));
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Keeps the keyboard in the filter box, also after a click on the list.
    m_list->setFocusPolicy(Qt::NoFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_filter);
    layout->addWidget(m_list);
    m_filter->installEventFilter(this);
    connect(m_filter, &QLineEdit::textChanged, this, &CSearchEverythingDialog::Refill);
    connect(m_filter, &QLineEdit::returnPressed, this, &CSearchEverythingDialog::accept);
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex& index) {
        // accept reads the current row, so it has to be set first.
        m_list->setCurrentIndex(index);
        accept();
    });
    ShowList(false);
}

bool CSearchEverythingDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_filter && event->type() == QEvent::Wheel) {
        // The wheel scrolls the results while the caret stays in the box.
        QCoreApplication::sendEvent(m_list->viewport(), event);
        return true;
    }
    if (watched == m_filter && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const int current = m_list->currentIndex().row();
        // Tab and Down wrap around through NextRow. Up does not: above the first choosable row
        // there is only a caption, so next stays -1 and the selection stays put.
        int next = -1;
        if (key == Qt::Key_Tab || key == Qt::Key_Down)
            next = m_model->NextRow(current < 0 ? -1 : current);
        else if (key == Qt::Key_Up)
            for (int row = current - 1; row >= 0 && next < 0; --row)
                next = m_model->RowAt(row) != nullptr ? row : -1;
        if (key == Qt::Key_Tab || key == Qt::Key_Down || key == Qt::Key_Up) {
            if (next >= 0)
                m_list->setCurrentIndex(m_model->index(next, 0));
            // Swallowed even when nothing moved, so that Tab does not shift the focus and the
            // arrows do not reach the box.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CSearchEverythingDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    activateWindow();
    m_filter->setFocus(Qt::PopupFocusReason);
}

void CSearchEverythingDialog::Refill()
{
    // The sources are asked again on every change, so documents opened or closed meanwhile are
    // taken into account. An unset function counts as no sources.
    m_model->SetRows(m_collector.Collect(m_filter->text(), sources ? sources() : SearchSources()));
    // Row 0 is a caption, so the first choosable row is found by search. -1 means nothing to
    // choose, and the list is hidden.
    const int first = m_model->NextRow(-1);
    ShowList(first >= 0);
    if (first >= 0)
        m_list->setCurrentIndex(m_model->index(first, 0));
}

void CSearchEverythingDialog::ShowList(bool withList)
{
    m_list->setVisible(withList);
    const int width = std::max(m_filter->minimumWidth(), m_filter->sizeHint().width());
    const int height = m_filter->sizeHint().height() + (withList ? kListHeight : 0);
    // The window is resized to fit the box alone or the box with the list, then placed again.
    setFixedSize(width, height);
    if (QWidget* owner = parentWidget()) {
        const QRect frame = owner->frameGeometry();
        // Centred across the owner and a fixed distance below its top: an owner at left 100 and
        // 1400 wide puts a 600 wide pop-up at 100 + 800 / 2 = 500.
        move(frame.left() + (frame.width() - width) / 2, frame.top() + kTopOffset);
    }
}

void CSearchEverythingDialog::accept()
{
    // Without a current row this is null; nothing opens and the dialog just closes.
    const SearchRow* row = m_model->RowAt(m_list->currentIndex().row());
    IMainFrame& frame = Services::Frame();
    if (row != nullptr && row->document != nullptr) {
        // An open document by itself: an untitled one has no file to open.
        frame.ActivateDocument(row->document);
    } else if (row != nullptr && row->kind == SearchRow::KindFile) {
        frame.OpenFile(row->info, CmdLinePos());
    } else if (row != nullptr && row->kind == SearchRow::KindSymbol && frame.GetActiveTextView() != nullptr) {
        // Drops the part after the last colon, so a path that holds colons itself survives:
        // "src/a:b.cpp:12" gives "src/a:b.cpp". The line to open comes from the row, not from this
        // text.
        const QString path = row->info.left(row->info.lastIndexOf(u':'));
        frame.OpenFile(path, CmdLinePos{std::max(row->line, 1), -1});
    }
    QDialog::accept();
}

SearchSources ProgramSearchSources()
{
    SearchSources sources;
    const DocumentList& documents = CurrentDocuments();
    for (std::size_t i = 0; i < documents.Count(); ++i) {
        CDocument* doc = documents.At(i);
        // An untitled document has no path, so its file name is shown. The pointer lets accept
        // activate the document itself.
        sources.openDocuments.push_back({doc->IsUntitled() ? doc->GetFileName() : doc->GetPathName(), doc});
    }
    // Copies the list out of the shared pointer, which is never null, so a later load does not
    // change these sources.
    sources.projectFiles = *ProjectFileList();
    // Pointers to the program's shared managers, borrowed and not owned.
    sources.tagManagers = {&DocumentTagsManager(), &ProjectTagsManager()};
    for (const ExternalTool& tool : Settings->externalTools)
        sources.tools.emplace_back(tool.title, tool.cmdLine);
    return sources;
}
