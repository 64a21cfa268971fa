// The editable combo with history and completion.
#include "controls/MyComboBox.h"

#include "controls/CompleterClickThrough.h"
#include "controls/CustomAutoComplete.h"
#include "controls/MyEditCtrl.h"
#include "core/util/FieldPath.h"
#include "platform/FileNameBytes.h"

#include <QCompleter>
#include <QDir>
#include <QFileSystemModel>
#include <QFontDatabase>

CMyComboBox::CMyComboBox(int completionMode, QWidget* parent)
    : CComboBox(parent), m_mode(completionMode), m_edit(new CMyEditCtrl)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setLineEdit(m_edit);
    // Completion comes only from what the mode enables.
    m_edit->setCompleter(nullptr);
}

CMyComboBox::~CMyComboBox()
{
    if (m_enumerator)
        m_enumerator->Unbind();
}

void CMyComboBox::OnAttach()
{
    if (m_mode == HistoryCompletion)
        EnableAutoComplete();
    else if (m_mode == FolderCompletion)
        EnableFileAutoComplete();
    m_edit->setMaxLength(kMaxTextLength);
    setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    CComboBox::OnAttach();
}

bool CMyComboBox::EnableAutoComplete()
{
    if (m_enumerator)
        return false;
    m_enumerator = std::make_unique<CCustomAutoComplete>();
    return m_enumerator->Bind(m_edit);
}

bool CMyComboBox::EnableFileAutoComplete()
{
    if (m_folderCompleter != nullptr)
        return true;
    m_folderCompleter = new QCompleter(m_edit);
    m_folderCompleter->setCaseSensitivity(Qt::CaseSensitive);
    m_folderCompleter->setCompletionMode(QCompleter::PopupCompletion);
    m_edit->setCompleter(m_folderCompleter);
    if (isVisible())
        MakeFolderModel();
    return true;
}

void CMyComboBox::MakeFolderModel()
{
    if (m_folderCompleter == nullptr || m_folderModel != nullptr)
        return;
    m_folderModel = new QFileSystemModel(this);
    m_folderModel->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    m_folderModel->setRootPath(QString());
    // The model reads a folder only once asked for it: ask for the folder of the typed path, and of the path
    // the field shows already when it is shown again.
    const auto listTypedFolder = [model = m_folderModel](const QString& text) {
        const qsizetype slash = text.lastIndexOf('/');
        if (slash >= 0)
            model->index(slash == 0 ? QStringLiteral("/") : text.left(slash));
    };
    connect(m_edit, &QLineEdit::textChanged, m_folderModel, listTypedFolder);
    listTypedFolder(m_edit->text());
    m_folderCompleter->setModel(m_folderModel);
    // A new model sets the list up again, and the completer's own filter with it: ours goes back in front.
    PassClicksThroughCompleterList(*m_folderCompleter);
}

void CMyComboBox::DropFolderModel()
{
    if (m_folderModel == nullptr)
        return;
    m_folderCompleter->setModel(nullptr);
    disconnect(m_edit, nullptr, m_folderModel, nullptr);
    // Its listing thread and its watches end with it; a closed dialog has nothing left that wakes on a change
    // in a folder once typed. Deleted later: the hide may come from within one of its own signals.
    m_folderModel->deleteLater();
    m_folderModel = nullptr;
}

void CMyComboBox::showEvent(QShowEvent* event)
{
    CComboBox::showEvent(event);
    MakeFolderModel();
}

void CMyComboBox::hideEvent(QHideEvent* event)
{
    DropFolderModel();
    CComboBox::hideEvent(event);
}

QCompleter* CMyComboBox::GetCompleter() const
{
    if (m_enumerator)
        return m_enumerator->GetCompleter();
    return m_folderCompleter;
}

void CMyComboBox::SetHistory(QStringList* list)
{
    if (!m_enumerator && !HoldsPaths())
        return;
    m_boundList = list;
    if (list == nullptr)
        return;
    AddEntriesOnTop(*list);
}

void CMyComboBox::AddHistoryItem(const QString& typed, int position)
{
    if (typed.isEmpty() || typed.size() >= kMaxTextLength)
        return;
    // A folder typed two ways ("/a/b/", "/a/./b") is one entry.
    const QString text = HoldsPaths() ? QDir::cleanPath(typed) : typed;
    if (const int found = FindExactString(text); found >= 0)
        removeItem(found);
    const int at = qBound(0, position, count());
    const QString shown = HoldsPaths() ? ShownFileName(text) : text;
    insertItem(at, shown, HoldsPaths() ? QVariant(text) : QVariant());
    setCurrentIndex(at);
    // Removing the only item emptied the edit field; the new first item does not fill it again.
    if (isEditable() && currentText() != shown)
        setEditText(shown);
    if (m_enumerator)
        m_enumerator->AddItem(text);
}

void CMyComboBox::AddEntriesOnTop(QStringList entries)
{
    // From the last to the first, so the first ends on top.
    for (auto it = entries.crbegin(); it != entries.crend(); ++it)
        AddHistoryItem(*it, 0);
}

int CMyComboBox::FindExactString(const QString& text) const
{
    for (int i = 0; i < count(); ++i) {
        if (ItemValue(i) == text)
            return i;
    }
    return -1;
}

QString CMyComboBox::ItemValue(int index) const
{
    return HoldsPaths() ? itemData(index).toString() : itemText(index);
}

void CMyComboBox::SetPath(const QString& path)
{
    m_setPath = path;
    setEditText(ShownFileName(path));
}

QString CMyComboBox::Path() const
{
    const QString text = currentText();
    if (text != ShownFileName(m_setPath)) {
        // The item picked first: two folders can read alike (a stray byte, and "\xHH" typed as letters).
        if (const int current = currentIndex(); current >= 0 && itemText(current) == text)
            return ItemValue(current);
        for (int i = 0; i < count(); ++i) {
            if (itemText(i) == text)
                return ItemValue(i);
        }
    }
    return PathFromFieldText(text, m_setPath);
}

int CMyComboBox::SyncHistory()
{
    if (m_boundList == nullptr)
        return 0;
    if (HoldsPaths()) {
        QStringList paths;
        for (int i = 0; i < count() && paths.size() < kMaxBoundHistory; ++i)
            paths += ItemValue(i);
        *m_boundList = paths;
        return count();
    }
    if (!m_enumerator)
        return 0;
    *m_boundList = m_enumerator->GetItems().mid(0, kMaxBoundHistory);
    return m_enumerator->GetCount();
}

void CMyComboBox::ReloadHistory()
{
    if (m_boundList == nullptr)
        return;
    if (HoldsPaths()) {
        // The items are the history: the bound list's entries go on top, then both agree.
        AddEntriesOnTop(*m_boundList);
        SyncHistory();
        return;
    }
    SyncHistory();
    AddEntriesOnTop(*m_boundList);
}

void CMyComboBox::SetTextAndRemember(const QString& text)
{
    AddHistoryItem(text, 0);
    if (HoldsPaths())
        SetPath(text);
    else
        setEditText(text);
}

int CMyComboBox::InsertText(const QString& text, int length)
{
    return m_edit->InsertText(text, length);
}
