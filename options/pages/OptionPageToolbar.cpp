// The Toolbar page.
#include "options/pages/OptionPageToolbar.h"

#include "controls/IconButton.h"
#include "core/ids/CommandTable.h"
#include "core/ids/OptionsPageIds.h"
#include "core/services/IMainFrame.h"
#include "core/services/Services.h"
#include "core/settings/AppSettings.h"
#include "core/settings/SettingsChanged.h"
#include "options/pages/MainMenuCaption.h"
#include "platform/Win32xx/WndBase.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

// Keeps the toolbar as two lists of items whose user data holds a command id, with 0 for a
// separator. Load parses the stored text into ids, and Fill puts them in the current list and the
// remaining commands in the available one. Buttons and double clicks then rearrange the items
// alone; the settings stay as they were until Apply formats the current list, top to bottom, and
// announces the change. The editing methods use the list pointers unchecked, so CreateControls has
// to run before them.
COptionPageToolbar::COptionPageToolbar() : OptionPage("Toolbar", {OptionsPageToolbar, 0, 10}) {}

// Order and duplicates are kept. For example "12; 0;x;70000" gives 12 and 0: blanks are trimmed,
// "x" is no number and 70000 is above 0xFFFF.
std::vector<int> COptionPageToolbar::ParseToolbarText(const QString& text)
{
    std::vector<int> ids;
    for (const QString& field : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int id = field.trimmed().toInt(&ok);
        // A failed toInt returns 0, which would pass for a separator if ok were not tested.
        if (ok && id >= 0 && id <= 0xFFFF)
            ids.push_back(id);
    }
    return ids;
}

// The inverse of ParseToolbarText. An empty list gives an empty text, which Load takes as a
// request for the default buttons.
QString COptionPageToolbar::FormatToolbarText(const std::vector<int>& ids)
{
    QStringList fields;
    for (const int id : ids)
        fields << QString::number(id);
    return fields.join(QLatin1Char(';'));
}

void COptionPageToolbar::CreateControls(QWidget* page)
{
    auto* layout = new QGridLayout(page);
    layout->addWidget(new QLabel(QStringLiteral("Available Buttons:"), page), 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("Current Buttons:"), page), 0, 2);
    m_available = new QListWidget(page);
    Win32xx::SetDlgCtrlID(m_available, kAvailableId);
    m_current = new QListWidget(page);
    Win32xx::SetDlgCtrlID(m_current, kCurrentId);
    layout->addWidget(m_available, 1, 0);
    layout->addWidget(m_current, 1, 2);
    auto* buttons = new QVBoxLayout;
    const IconButtonRow rows[] = {{kAddId, "Add", 273},       {kRemoveId, "Remove", 272},
                                  {kUpId, "Up", ButtonIcon::kUp},         {kDownId, "Down", ButtonIcon::kDown},
                                  {kSeparatorId, "Separator", 277}, {kResetId, "Reset", 276}};
    buttons->addStretch(1);
    for (const auto& [id, text, icon] : rows) {
        auto* button = CIconButton::Create(page, id, QString::fromLatin1(text), icon);
        buttons->addWidget(button);
        // The id is copied into the lambda, so each button keeps its own value after the loop has
        // moved on.
        QObject::connect(button, &QPushButton::clicked, page, [this, id = id] {
            // Marked before the action, so even a click that moves nothing counts as a change.
            MarkChanged();
            switch (id) {
            case kAddId: MoveButton(true); break;
            case kRemoveId: MoveButton(false); break;
            case kUpId: MoveButtonUpDown(true); break;
            case kDownId: MoveButtonUpDown(false); break;
            case kSeparatorId: AddSeparator(); break;
            default: ResetToolbar(); break;
            }
        });
    }
    buttons->addStretch(1);
    layout->addLayout(buttons, 1, 1);
    for (QListWidget* list : {m_available, m_current}) {
        list->setIconSize(QSize(16, 16));
        QObject::connect(list, &QListWidget::itemDoubleClicked, page, [this, list] {
            MarkChanged();
            // MoveButton works on the current row, which the double click has already set to the
            // clicked item.
            MoveButton(list == m_available);
        });
    }
}

void COptionPageToolbar::Load()
{
    std::vector<int> current = ParseToolbarText(Settings->toolbarText);
    if (current.empty())
        current.assign(DefaultToolbarIds().begin(), DefaultToolbarIds().end());
    Fill(current);
}

// Rebuilds both lists from scratch, so Load and ResetToolbar can share it. The available list
// follows the order of the command table, not that of the ids passed in.
void COptionPageToolbar::Fill(const std::vector<int>& current)
{
    m_current->clear();
    m_available->clear();
    for (const int id : current)
        InsertButtonItem(id, m_current);
    // subspan(1) passes over the first entry, so the table must have at least one.
    for (const int id : CommandImageTable().subspan(1)) {
        if (std::find(current.begin(), current.end(), id) == current.end())
            InsertButtonItem(id, m_available);
    }
    // Row -1 means no current item; MoveButton and MoveButtonUpDown test for it before touching an
    // item.
    m_current->setCurrentRow(m_current->count() > 0 ? 0 : -1);
    m_available->setCurrentRow(m_available->count() > 0 ? 0 : -1);
}

void COptionPageToolbar::InsertButtonItem(int id, QListWidget* list, int row)
{
    QString caption = MainMenuCaption(id);
    // A command without a menu item goes by its own caption.
    if (const CommandInfo* info = caption.isEmpty() ? FindCommandInfo(id) : nullptr)
        caption = QString::fromUtf8(info->caption).remove(u'&');
    if (caption.isEmpty() && id != 0) {
        if (list != m_current)
            return;
        caption = QString::number(id);
    }
    // Cutting the caption loses nothing that is saved, because the id is read back from the user
    // data and not from the text.
    auto* item = new QListWidgetItem(caption.left(80));
    item->setData(Qt::UserRole, id);
    if (id != 0) {
        if (const QAction* action = Services::Frame().GetCommandAction(id))
            item->setIcon(action->icon());
    }
    // The list takes ownership of the item. A negative row appends.
    list->insertItem(row < 0 ? list->count() : row, item);
}

void COptionPageToolbar::MoveButton(bool towardsCurrent)
{
    QListWidget* source = towardsCurrent ? m_available : m_current;
    QListWidget* target = towardsCurrent ? m_current : m_available;
    const int row = source->currentRow();
    if (row < 0)
        return;
    // Read before the next line deletes the item that holds it.
    const int id = source->item(row)->data(Qt::UserRole).toInt();
    // takeItem gives up the list's ownership, so the item has to be deleted here; the target gets
    // a new one built from the id.
    delete source->takeItem(row);
    // Separators never go to the available list.
    if (id == 0 && !towardsCurrent)
        return;
    // The button goes below the target's current row: with row 2 current it lands at 3, and with
    // no current row at the end.
    const int at = target->currentRow();
    InsertButtonItem(id, target, at < 0 ? -1 : at + 1);
}

void COptionPageToolbar::MoveButtonUpDown(bool up)
{
    const int row = m_current->currentRow();
    const int other = up ? row - 1 : row + 1;
    if (row < 0 || other < 0 || other >= m_current->count())
        return;
    // The item is taken out before it is inserted, so the target index counts in the shortened
    // list. With A B C, moving A down leaves B C and inserts at 1, giving B A C; moving C up
    // leaves A B and inserts at 1, giving A C B.
    m_current->insertItem(other, m_current->takeItem(row));
    // Taking the item moved the current row elsewhere; setting it again lets repeated clicks carry
    // the same button along.
    m_current->setCurrentRow(other);
}

// Separators are made on demand, as many as wanted, instead of being taken from the available
// list.
void COptionPageToolbar::AddSeparator()
{
    const int at = m_current->currentRow();
    InsertButtonItem(0, m_current, at < 0 ? -1 : at + 1);
}

// Changes the lists only; the stored text follows when Apply runs.
void COptionPageToolbar::ResetToolbar()
{
    Fill({DefaultToolbarIds().begin(), DefaultToolbarIds().end()});
}

std::vector<int> COptionPageToolbar::CurrentIds() const
{
    std::vector<int> ids;
    for (int i = 0; i < m_current->count(); ++i)
        ids.push_back(m_current->item(i)->data(Qt::UserRole).toInt());
    return ids;
}

std::vector<int> COptionPageToolbar::AvailableIds() const
{
    std::vector<int> ids;
    for (int i = 0; i < m_available->count(); ++i)
        ids.push_back(m_available->item(i)->data(Qt::UserRole).toInt());
    return ids;
}

void COptionPageToolbar::Apply()
{
    // Without a widget there are no lists to read.
    if (!HasChanges() || Widget() == nullptr)
        return;
    // Stored before the announcement, so that listeners reading the settings find the new text.
    Settings->toolbarText = FormatToolbarText(CurrentIds());
    AnnounceSettingsChanged(SettingsSection::Toolbar);
}
