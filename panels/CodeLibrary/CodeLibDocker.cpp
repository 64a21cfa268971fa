// The Code Library panel's tree, search and commands.
#include "panels/CodeLibrary/CodeLibDocker.h"

#include "core/ids/CommandIds.h"
#include "controls/InputDialog.h"
#include "core/language/LexerMap.h"
#include "panels/CodeLibrary/CodeLibLanguages.h"
#include "panels/CodeLibrary/CodeLibLinks.h"
#include "panels/CodeLibrary/CodeLibMenu.h"
#include "panels/CodeLibrary/CodeLibSearchText.h"
#include "panels/CodeLibrary/CodeLibraryPanel.h"
#include "panels/CodeLibrary/NewLangFolderDlg.h"
#include "panels/CodeLibrary/QueryListDocker.h"
#include "panels/CodeLibrary/SnippetAttributeDlg.h"
#include "panels/shared/PanelPage.h"
#include "platform/MessageBox.h"
#include "platform/Win32xx/WndBase.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QToolBar>
#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace {

// Runs the Code Library panel: a tree of language folders and tags, a search box, and the commands
// that add, rename, delete and open snippets. Tree clicks and commands query or change the
// CCodeSnippetDB store, and the rows found go to the separate snippet list panel through ShowRows.
// Searches in a store with a file run in the background and post their results back; a new listing
// or search cancels the one before. The store is changed before the tree, so an item appears or is
// renamed only once its row is. This pointer holds the panel built last, for Current().
CCodeLibDocker* currentDocker = nullptr;
constexpr qsizetype kMaxSearchChars = 127;
constexpr qsizetype kMaxNameChars = 31;
// A search lists this many of the newest snippets it finds and counts the rest.
constexpr qint64 kListedRows = 200;
constexpr int kCodeLibToolBarBitmap = 1028;
const WorkLane kSearchLane{"CodeLibrarySearch", 1};

// Null while the snippet panel does not exist, so callers test it each time and fetch it again
// after ShowSnippetsPanel instead of keeping it.
CQueryListView* SnippetList()
{
    CQueryListDocker* docker = CQueryListDocker::Current();
    return docker != nullptr ? &docker->List() : nullptr;
}

} // namespace

CCodeLibDocker::CCodeLibDocker()
    : m_toolBar(new QToolBar(&m_page)), m_search(new QLineEdit(&m_page)), m_tree(new CCodeLibTreeView(false, &m_page))
{
    using namespace CommandId;
    PanelPage::AddToolButtons(*m_toolBar,
                              {{CodeLibNewSnippet, "New Snippet", nullptr},
                               {CodeLibAddLanguageFolder, "New Language Folder", nullptr},
                               {0, nullptr, nullptr},
                               {CodeLibAttributes, "Attributes", nullptr},
                               {CodeLibGoToFolder, "Go To Folder", nullptr},
                               {0, nullptr, nullptr},
                               {CodeLibExpandTree, "Expand All", "Expand or collapse the tree", true},
                               {CodeLibShowSnippets, "Code Snippets", "Show the Code Snippets panel"}},
                              [this](int id) { RunCommand(id); }, kCodeLibToolBarBitmap);
    Win32xx::SetDlgCtrlID(m_search, IdSearch);
    Win32xx::SetDlgCtrlID(m_tree, IdTree);
    m_search->setPlaceholderText(QStringLiteral("Search snippets"));
    m_search->setClearButtonEnabled(true);
    // textEdited reports typing only, so a non-empty text set by code starts no search.
    connect(m_search, &QLineEdit::textEdited, this, &CCodeLibDocker::SetSearchText);
    // The clear icon empties the box without an edit.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (text.isEmpty())
            SetSearchText(text);
    });
    // Clicks are used, not changes of the current item, so code that selects an item, such as
    // GoToFolder or AddChild, leaves the snippet list as it is. A click on the search root runs
    // the last search text again.
    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        if (item == m_tree->SearchRoot())
            Search();
        else
            ListSelected();
    });
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_tree, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        QTreeWidgetItem* item = m_tree->itemAt(pos);
        // The commands work on the tree's selected item, so the item under the mouse has to become
        // current before the menu opens.
        if (item != nullptr)
            m_tree->setCurrentItem(item);
        if (!CCodeLibTreeView::HasRecord(item))
            return;
        using namespace CommandId;
        static constexpr CodeLibMenuItem kTagItems[] = {
            {CodeLibAddTag, "&Add Tag...", 158}, {CodeLibDeleteTag, "Delete Tag", 117}, {CodeLibRenameTag, "Rename Tag...", 166}};
        static constexpr CodeLibMenuItem kFolderItems[] = {
            {CodeLibAddLanguageFolder, "&Add Language Folder..."}, {CodeLibAddSubFolder, "Add Sub Folder...", 157},
            {0, nullptr}, {CodeLibDeleteFolder, "Delete Folder", 116}, {CodeLibRenameFolder, "Rename Folder...", 165}};
        const bool tag = CCodeLibTreeView::TypeOf(item) == CCodeSnippetDB::TypeTag;
        const std::span<const CodeLibMenuItem> items = tag ? std::span<const CodeLibMenuItem>(kTagItems)
                                                           : std::span<const CodeLibMenuItem>(kFolderItems);
        // A result of 0 means that nothing was chosen, and no command runs.
        if (const int chosen = ExecCodeLibMenu(this, items, m_tree->viewport()->mapToGlobal(pos), m_toolBar))
            RunCommand(chosen);
    });
    auto* layout = new QVBoxLayout(&m_page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_search);
    layout->addWidget(m_tree, 1);
    PanelPage::Install(*this, m_container, &m_page, QStringLiteral("Code Library"), CodeLibraryPanel::kTabIcon);
    // Registered before the first listing, so that Current() already finds this panel while the
    // tree loads.
    currentDocker = this;
    LoadTree();
    ListSelected();
}

// Stops a running search; results already posted are covered by the QPointer they check.
CCodeLibDocker::~CCodeLibDocker()
{
    m_searchRun.Cancel();
    // A newer panel may have registered itself meanwhile, and its pointer must survive the end of
    // this one.
    if (currentDocker == this)
        currentDocker = nullptr;
}

CCodeLibDocker* CCodeLibDocker::Current()
{
    return currentDocker;
}

// The result tells whether the id belongs to this panel, not whether anything was done: a declined
// question or a missing selection still gives true. False leaves the id to the caller.
bool CCodeLibDocker::RunCommand(int id)
{
    using namespace CommandId;
    QTreeWidgetItem* selected = m_tree->SelectedItem();
    switch (id) {
    case CodeLibAddLanguageFolder: AskForLanguageFolder(); return true;
    case CodeLibNewSnippet: AskForNewSnippet(); return true;
    case CodeLibAddSubFolder: AskForChild(CCodeSnippetDB::TypeFolder); return true;
    case CodeLibAddTag: AskForChild(CCodeSnippetDB::TypeTag); return true;
    case CodeLibShowSnippets: CodeLibLinks::ShowSnippetsPanel(); return true;
    case CodeLibDeleteFolder:
    case CodeLibDeleteTag:
        if (CCodeLibTreeView::HasRecord(selected) && Confirm("Do you want to delete the folder and all its sub items?"))
            DeleteSelectedBranch();
        return true;
    case CodeLibDeleteSnippet:
        if (SnippetList() != nullptr && SnippetList()->GetCurrentSnippet() && Confirm("Do you want to delete the snippet?"))
            DeleteCurrentSnippet();
        return true;
    case CodeLibExpandTree: ToggleExpansion(); return true;
    case CodeLibGoToFolder: GoToFolder(); return true;
    case CodeLibRenameFolder:
    case CodeLibRenameTag: AskForNewName(); return true;
    case CodeLibAttributes: EditAttributes(); return true;
    default: return false;
    }
}

// Rebuilds the whole tree from the store. Items are destroyed by clear(), so no item pointer may
// be kept across this call.
void CCodeLibDocker::LoadTree()
{
    m_tree->clear();
    m_tree->AddRoots();
    if (CCodeSnippetDB* db = CCodeSnippetDB::Current()) {
        // GetRows holds the result of the latest query, so the folders must be placed in the tree
        // before the tags are queried. A failed query leaves its root empty.
        if (db->QueryFolders() == 0)
            m_tree->FillBranch(db->GetRows(), 0, m_tree->LanguagesRoot());
        if (db->QueryTags() == 0)
            m_tree->FillBranch(db->GetRows(), 0, m_tree->TagsRoot());
    }
    m_tree->ExpandAll(m_tree->LanguagesRoot(), true);
    m_tree->ExpandAll(m_tree->TagsRoot(), true);
}

void CCodeLibDocker::ShowRows(const std::vector<CodeSnippetRow>& rows)
{
    // The panel is shown first so that the list exists by the time SnippetList looks for it.
    CodeLibLinks::ShowSnippetsPanel();
    if (CQueryListView* list = SnippetList())
        list->ShowRows(rows);
}

void CCodeLibDocker::ListSelected()
{
    m_searchRun.Cancel(); // a count still running belongs to the list this one replaces
    QTreeWidgetItem* item = m_tree->SelectedItem();
    CCodeSnippetDB* db = CCodeSnippetDB::Current();
    // An item without a record, such as a root, has no snippets of its own, so the list is
    // emptied.
    if (!CCodeLibTreeView::HasRecord(item) || db == nullptr) {
        if (CQueryListView* list = SnippetList())
            list->clear();
        return;
    }
    const qint64 id = CCodeLibTreeView::IdOf(item);
    // A tag lists the snippets that carry it, a folder its own children. If the query fails, the
    // list keeps its previous rows.
    const int result = CCodeLibTreeView::TypeOf(item) == CCodeSnippetDB::TypeTag ? db->QuerySnippetsWithTag(id) : db->QueryChildren(id);
    if (result == 0)
        ShowRows(db->GetRows());
}

// Cancels the previous search, then takes one of three ways: an empty text or no store clears the
// list, a store in memory is searched right here, and a store with a file is searched on a
// background lane. m_searching is true only for the last of these, until its first result arrives.
void CCodeLibDocker::Search()
{
    CCodeSnippetDB* db = CCodeSnippetDB::Current();
    const QByteArray& text = CodeLibrary::SearchText();
    m_searchRun.Cancel();
    m_searching = false;
    if (text.isEmpty() || db == nullptr) {
        if (CQueryListView* list = SnippetList())
            list->clear();
        return;
    }
    if (db->Path().isEmpty()) {
        // A store in memory has no file a second connection could read.
        if (db->QuerySearch(text) == 0)
            ShowRows(db->GetRows());
        return;
    }
    m_searching = true;
    // The panel can be closed while the work runs; the QPointer then turns null, and the posted
    // functions test it before touching the panel.
    const QPointer<CCodeLibDocker> self(this);
    m_searchRun = BackgroundWork::Instance().Start(kSearchLane, QStringLiteral("code library search"),
                                                [self, path = db->Path(), text](const CancelToken& token) {
        // The newest rows first, one more than are listed to learn whether there are more...
        auto rows = std::make_shared<std::vector<CodeSnippetRow>>();
        QString error;
        // Asks for 201 rows where 200 are listed. If 201 come back, there are more: the extra one
        // is dropped and 200 are shown. If 200 or fewer come back, the list is complete and no
        // count is made.
        const int code = CCodeSnippetDB::SearchSnippetsInFile(path, text, kListedRows + 1, *rows, error);
        const bool more = code == 0 && rows->size() > static_cast<std::size_t>(kListedRows);
        if (more)
            rows->erase(rows->begin()); // the oldest
        // The rows are shown before counting starts, so a slow count does not delay them. The
        // shared pointer keeps them alive for the posted function after the worker has moved on.
        BackgroundWork::PostResult(token, [self, rows, code, error, more] {
            if (self == nullptr)
                return;
            self->m_searching = false;
            if (code != 0) {
                PanelPage::Tell(self, error);
                return;
            }
            self->ShowRows(*rows);
            // -1 stands in for the number of further snippets until the count is known.
            if (CQueryListView* list = SnippetList(); list != nullptr && more)
                list->ShowMoreRow(-1);
        });
        // ...then, where there are, how many the list leaves out.
        qint64 count = 0;
        // The count polls the token so that a new search need not wait for it to finish. If it
        // fails, the row showing -1 simply stays.
        if (!more || CCodeSnippetDB::CountSnippetsInFile(path, text, [token] { return token.IsCancelled(); }, count, error) != 0)
            return;
        BackgroundWork::PostResult(token, [self, count] {
            // The count takes in the rows already listed: with 350 matches, 350 - 200 gives 150
            // left out.
            if (CQueryListView* list = SnippetList(); self != nullptr && list != nullptr)
                list->ShowMoreRow(count - kListedRows);
        });
    });
}

void CCodeLibDocker::SetSearchText(const QString& text)
{
    // The cut is made on the QString, before the conversion, so it cannot split a UTF-8 sequence;
    // the stored bytes can therefore number more than 127.
    CodeLibrary::SetSearchText(text.left(kMaxSearchChars).toUtf8());
    Search();
}

bool CCodeLibDocker::Confirm(const char* question)
{
    return PanelPage::Ask(this, QString::fromUtf8(question));
}

// Adds a top-level folder for a language, titled with its description, or its name if that is
// empty, cut to 31 characters. Returns the new item, now current, or null when there is no store,
// no such language or the insert fails.
QTreeWidgetItem* CCodeLibDocker::AddLanguageFolder(const QString& languageName)
{
    CCodeSnippetDB* db = CCodeSnippetDB::Current();
    const LexerInfo* lexer = FindLexer(languageName);
    if (db == nullptr || lexer == nullptr)
        return nullptr;
    const QString title = (lexer->description.isEmpty() ? lexer->name : lexer->description).left(kMaxNameChars);
    CodeSnippetRow row;
    row.pid = 0;
    row.type = CCodeSnippetDB::TypeFolder;
    row.language = CodeLibLanguages::NumberOf(lexer->name);
    row.title = title;
    row.id = db->InsertFolder(0, title, row.language);
    if (row.id <= 0)
        return nullptr; // the store said why; no item without its row
    // The item is made from the row after the insert has set its id, which later commands read
    // back from the item.
    QTreeWidgetItem* item = m_tree->AddItem(m_tree->LanguagesRoot(), row);
    m_tree->scrollToItem(item);
    m_tree->setCurrentItem(item);
    return item;
}

// Adds a tag or sub folder below the selected item and makes it current. A tag gets the fixed tag
// language, a folder takes over its parent's. Null means no usable parent, no store or a failed
// insert.
QTreeWidgetItem* CCodeLibDocker::AddChild(int type, const QString& name)
{
    QTreeWidgetItem* parent = m_tree->SelectedItem();
    CCodeSnippetDB* db = CCodeSnippetDB::Current();
    if (!CCodeLibTreeView::HasRecord(parent) || db == nullptr)
        return nullptr;
    CodeSnippetRow row;
    row.pid = CCodeLibTreeView::IdOf(parent);
    row.type = type;
    row.language = type == CCodeSnippetDB::TypeTag ? CCodeSnippetDB::kTagLanguage : CCodeLibTreeView::LanguageOf(parent);
    row.title = name;
    row.id = type == CCodeSnippetDB::TypeTag ? db->InsertTag(row.pid, name) : db->InsertFolder(row.pid, name, row.language);
    if (row.id <= 0)
        return nullptr;
    QTreeWidgetItem* item = m_tree->AddItem(parent, row);
    m_tree->scrollToItem(item);
    m_tree->setCurrentItem(item);
    return item;
}

void CCodeLibDocker::RenameSelected(const QString& name)
{
    QTreeWidgetItem* item = m_tree->SelectedItem();
    CCodeSnippetDB* db = CCodeSnippetDB::Current();
    // The text changes only once the store has accepted the name, so tree and store do not drift
    // apart.
    if (CCodeLibTreeView::HasRecord(item) && db != nullptr && db->Rename(CCodeLibTreeView::IdOf(item), name) == 0)
        item->setText(0, name);
}

void CCodeLibDocker::DeleteSelectedBranch()
{
    QTreeWidgetItem* item = m_tree->SelectedItem();
    CCodeSnippetDB* db = CCodeSnippetDB::Current();
    if (!CCodeLibTreeView::HasRecord(item) || db == nullptr)
        return;
    // Children go before their parent, down to the deepest level. The walk only reads the tree, so
    // child indexes stay valid; it is a std::function because a lambda cannot call itself by name.
    const std::function<void(QTreeWidgetItem*)> remove = [&](QTreeWidgetItem* node) {
        for (int i = 0; i < node->childCount(); ++i)
            remove(node->child(i));
        db->DeleteBranch(CCodeLibTreeView::IdOf(node));
    };
    remove(item);
    // Deleting a QTreeWidgetItem also deletes its children and takes it out of the tree, so it
    // must wait until the walk has read all ids.
    delete item;
    // The selection has moved or gone with the item, so the list is refreshed to match.
    ListSelected();
}

void CCodeLibDocker::CreateSnippet(qint64 folderId, const QString& title, int language, const QString& tagList)
{
    CCodeSnippetDB* db = CCodeSnippetDB::Current();
    if (db == nullptr)
        return;
    const qint64 id = db->InsertSnippet(folderId, title, language, tagList);
    if (id <= 0)
        return;
    // The list is refreshed first so that it can contain the new row when SelectSnippet looks for
    // it.
    ListSelected();
    CodeLibLinks::ShowSnippetsPanel();
    // The new row, never whichever row happens to be on top.
    if (CQueryListView* list = SnippetList(); list != nullptr && list->SelectSnippet(id)) {
        list->OpenSnippet();
    } else if (db->QuerySnippet(id) == 0 && !db->GetRows().empty()) {
        // Reached when the snippet went into a folder other than the one listed. It is fetched by
        // its id, and the row is copied because the next query replaces the store's rows.
        const CodeSnippetRow row = db->GetRows().front();
        CodeLibLinks::OpenSnippet(row);
    }
}

void CCodeLibDocker::DeleteCurrentSnippet()
{
    CQueryListView* list = SnippetList();
    CCodeSnippetDB* db = CCodeSnippetDB::Current();
    const std::optional<CodeSnippetRow> snippet = list != nullptr ? list->GetCurrentSnippet() : std::nullopt;
    if (!snippet || db == nullptr)
        return;
    db->DeleteRow(snippet->id);
    ListSelected();
}

// Selects the folder holding the current snippet, found by its parent id. The snippet list is not
// refreshed, so the snippet stays current there.
void CCodeLibDocker::GoToFolder()
{
    CQueryListView* list = SnippetList();
    const std::optional<CodeSnippetRow> snippet = list != nullptr ? list->GetCurrentSnippet() : std::nullopt;
    if (!snippet)
        return;
    if (QTreeWidgetItem* folder = m_tree->FindFolder(snippet->pid)) {
        m_tree->setCurrentItem(folder);
        m_tree->scrollToItem(folder);
    }
}

void CCodeLibDocker::ToggleExpansion()
{
    m_expanded = !m_expanded;
    m_tree->ExpandAll(m_tree->LanguagesRoot(), m_expanded);
    m_tree->ExpandAll(m_tree->TagsRoot(), m_expanded);
    // The command can arrive other than by a click on the button, so the button's checked state is
    // set from m_expanded here.
    for (QAction* action : m_toolBar->actions()) {
        if (action->data().toInt() == CommandId::CodeLibExpandTree)
            action->setChecked(m_expanded);
    }
}

void CCodeLibDocker::AskForChild(int type)
{
    if (!CCodeLibTreeView::HasRecord(m_tree->SelectedItem()))
        return;
    CInputDialog dialog(QStringLiteral("Add Tag"), QStringLiteral("Please enter a tag name."), QString(), false,
                        CInputDialog::kResourceId, this);
    if (dialog.DoModal(this) == Win32xx::IDOK)
        AddChild(type, dialog.GetInputText());
}

void CCodeLibDocker::AskForNewName()
{
    // Checked before the dialog opens; RenameSelected looks the item up again afterwards.
    QTreeWidgetItem* item = m_tree->SelectedItem();
    if (!CCodeLibTreeView::HasRecord(item))
        return;
    CInputDialog dialog(QStringLiteral("Rename Tag"), QStringLiteral("Please enter a new tag name."),
                        item->text(0).left(kMaxNameChars), false, CInputDialog::kResourceId, this);
    if (dialog.DoModal(this) == Win32xx::IDOK)
        RenameSelected(dialog.GetInputText());
}

void CCodeLibDocker::AskForLanguageFolder()
{
    QStringList descriptions;
    QStringList names;
    for (const auto& [key, lexer] : LexerMap) {
        if (lexer.name.isEmpty())
            continue;
        // The two lists grow together: the dialog shows descriptions, and the chosen index picks
        // the name at the same place. Skipping a nameless record in both keeps them aligned.
        names << lexer.name;
        descriptions << (lexer.description.isEmpty() ? lexer.name : lexer.description);
    }
    CNewLangFolderDlg dialog(descriptions, this);
    if (dialog.DoModal(this) == Win32xx::IDOK && dialog.ChosenIndex() >= 0 && dialog.ChosenIndex() < names.size())
        AddLanguageFolder(names.at(dialog.ChosenIndex()));
}

void CCodeLibDocker::AskForNewSnippet()
{
    CSnippetAttributeDlg dialog(QString(), QString(), 0, this);
    if (dialog.exec() == QDialog::Accepted)
        CreateSnippet(dialog.FolderId(), dialog.Title(), dialog.Language(0), dialog.TagList());
}

void CCodeLibDocker::EditAttributes()
{
    CQueryListView* list = SnippetList();
    CCodeSnippetDB* db = CCodeSnippetDB::Current();
    // This is a copy of the row, so the id and old values remain usable while the dialog is open,
    // even if the list changes.
    const std::optional<CodeSnippetRow> snippet = list != nullptr ? list->GetCurrentSnippet() : std::nullopt;
    if (!snippet || db == nullptr)
        return;
    CSnippetAttributeDlg dialog(snippet->title, snippet->tag, snippet->pid, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    db->SetAttributes(snippet->id, dialog.FolderId(), dialog.Language(snippet->language), dialog.Title(), dialog.TagList());
    // The snippet may have moved to another folder or lost a tag, so it may no longer belong in
    // the list shown.
    ListSelected();
}
