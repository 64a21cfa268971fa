// The External Tools page.
#include "options/pages/OptionPageExtTool.h"

#include "controls/IconButton.h"
#include "controls/PathLineEdit.h"
#include "core/ids/OptionsPageIds.h"
#include "core/settings/AppSettings.h"
#include "core/settings/SettingsChanged.h"
#include "options/pages/ListRows.h"
#include "options/pages/PageInteraction.h"
#include "platform/FileNameBytes.h"
#include "platform/Win32xx/WndBase.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include <iterator>

// Edits the list of external tools directly in the settings, with row i of the list box standing
// for item i of the vector. Selecting a row copies its tool into the edits and check boxes, and a
// change in one of them goes straight back into the selected tool. Two things keep this
// consistent: m_showing mutes those handlers while the page itself fills the fields, and list
// signals are blocked while rows and items change together. Load keeps a copy of the list, which
// Cancel puts back, while Apply only announces the section.
COptionPageExtTool::COptionPageExtTool() : OptionPage("External Tools", {OptionsPageExternalTools, 0, 11}) {}

// Binds an edit to one text field of whichever tool is selected when the text changes, so one set
// of edits serves all the tools.
QLineEdit* COptionPageExtTool::AddEdit(QWidget* parent, int id, QString ExternalTool::*field, bool holdsPath)
{
    CPathLineEdit* pathEdit = holdsPath ? new CPathLineEdit(parent) : nullptr;
    QLineEdit* edit = holdsPath ? pathEdit : new QLineEdit(parent);
    Win32xx::SetDlgCtrlID(edit, id);
    // The page's own writes while showing a tool change nothing.
    QObject::connect(edit, &QLineEdit::textChanged, parent, [this, field, pathEdit](const QString& text) {
        // The tool is looked up at each change and not captured, since adding or deleting tools
        // can move the items in memory.
        ExternalTool* tool = m_showing ? nullptr : SelectedTool();
        if (tool == nullptr)
            return;
        // A path edit is asked for its path, which need not be the text it shows.
        tool->*field = pathEdit != nullptr ? pathEdit->Path() : text;
        MarkChanged();
        // The title is also the row's text, so the row is renamed as the user types. A tool was
        // found above, so the row is valid.
        if (field == &ExternalTool::title)
            m_list->item(Selected())->setText(text);
    });
    return edit;
}

void COptionPageExtTool::CreateControls(QWidget* page)
{
    auto* layout = new QVBoxLayout(page);
    auto* tools = new QGroupBox(QStringLiteral("Tools"), page);
    auto* row = new QHBoxLayout(tools);
    m_list = new QListWidget(tools);
    Win32xx::SetDlgCtrlID(m_list, kListId);
    row->addWidget(m_list, 1);
    auto* buttons = new QVBoxLayout;
    const auto button = [](QWidget* parent, int id, const char* text) {
        auto* b = new QPushButton(QString::fromLatin1(text), parent);
        Win32xx::SetDlgCtrlID(b, id);
        return b;
    };
    const auto iconButton = [tools](int id, const char* text, int icon) -> QPushButton* {
        return CIconButton::Create(tools, id, QString::fromLatin1(text), icon);
    };
    auto* add = iconButton(kAddId, "Add", ButtonIcon::kAdd);
    auto* remove = iconButton(kDeleteId, "Delete", ButtonIcon::kDelete);
    m_up = iconButton(kUpId, "Up", ButtonIcon::kUp);
    m_down = iconButton(kDownId, "Down", ButtonIcon::kDown);
    for (QPushButton* b : {add, remove, m_up, m_down})
        buttons->addWidget(b);
    buttons->addStretch(1);
    row->addLayout(buttons);
    layout->addWidget(tools, 1);

    auto* options = new QGroupBox(QStringLiteral("Options"), page);
    auto* form = new QFormLayout(options);
    const auto withButton = [&](QLineEdit* edit, QPushButton* b) {
        auto* line = new QHBoxLayout;
        line->addWidget(edit, 1);
        line->addWidget(b);
        return line;
    };
    m_title = AddEdit(options, kTitleId, &ExternalTool::title);
    form->addRow(QStringLiteral("Menu Text:"), m_title);
    // The cast relies on the true passed to AddEdit, which makes it create a CPathLineEdit; the
    // same holds for m_cmdLine and m_icon below.
    m_initDir = static_cast<CPathLineEdit*>(AddEdit(options, kInitDirId, &ExternalTool::initDir, true));
    auto* folderMenu = button(options, kFolderMenuId, "...");
    form->addRow(QStringLiteral("Initial Directory:"), withButton(m_initDir, folderMenu));
    m_cmdLine = static_cast<CPathLineEdit*>(AddEdit(options, kCmdLineId, &ExternalTool::cmdLine, true));
    auto* browseProgram = button(options, kBrowseProgramId, "...");
    form->addRow(QStringLiteral("Tool Path:"), withButton(m_cmdLine, browseProgram));
    m_parameter = AddEdit(options, kParameterId, &ExternalTool::parameter);
    auto* parameterMenu = button(options, kParameterMenuId, "...");
    form->addRow(QStringLiteral("Parameters:"), withButton(m_parameter, parameterMenu));
    m_icon = static_cast<CPathLineEdit*>(AddEdit(options, kIconId, &ExternalTool::icon, true));
    auto* browseIcon = button(options, kBrowseIconId, "...");
    form->addRow(QStringLiteral("Icon:"), withButton(m_icon, browseIcon));
    layout->addWidget(options);

    auto* behaviour = new QGroupBox(QStringLiteral("Run Behavior"), page);
    auto* checks = new QHBoxLayout(behaviour);
    const auto check = [&](int id, const char* text, int ExternalTool::*field) {
        auto* box = new QCheckBox(QString::fromLatin1(text), behaviour);
        Win32xx::SetDlgCtrlID(box, id);
        checks->addWidget(box);
        QObject::connect(box, &QCheckBox::toggled, page, [this, field](bool on) {
            ExternalTool* tool = m_showing ? nullptr : SelectedTool();
            if (tool == nullptr)
                return;
            // The field is an int: 1 or 0 is stored here, while ShowFields ticks the box for any
            // non-zero value.
            tool->*field = on ? 1 : 0;
            MarkChanged();
        });
        return box;
    };
    m_showOutput = check(kShowOutputId, "Show Output", &ExternalTool::showOutput);
    m_showWindow = check(kShowWindowId, "Show Window", &ExternalTool::showWindow);
    checks->addStretch(1);
    layout->addWidget(behaviour);

    QObject::connect(add, &QPushButton::clicked, page, [this] { Add(); });
    QObject::connect(remove, &QPushButton::clicked, page, [this] { Delete(); });
    QObject::connect(m_up, &QPushButton::clicked, page, [this] { Move(-1); });
    QObject::connect(m_down, &QPushButton::clicked, page, [this] { Move(1); });
    QObject::connect(browseProgram, &QPushButton::clicked, page, [this] { BrowseProgram(); });
    QObject::connect(browseIcon, &QPushButton::clicked, page, [this] { BrowseIcon(); });
    QObject::connect(parameterMenu, &QPushButton::clicked, page, [this, parameterMenu] {
        InsertParameter(ChoosePlaceholder(parameterMenu, kParameterPlaceholders));
    });
    QObject::connect(folderMenu, &QPushButton::clicked, page, [this, folderMenu] {
        SetFolderPlaceholder(ChoosePlaceholder(folderMenu, kFolderPlaceholders));
    });
    // The selection the parameter box had last; the button click takes the focus away from it.
    const auto keepSelection = [this] {
        // With nothing selected, the cursor position and length 0 are kept, so a later insertion
        // replaces nothing.
        m_parameterStart = m_parameter->hasSelectedText() ? m_parameter->selectionStart() : m_parameter->cursorPosition();
        m_parameterLength = m_parameter->hasSelectedText() ? m_parameter->selectionLength() : 0;
    };
    QObject::connect(m_parameter, &QLineEdit::selectionChanged, page, keepSelection);
    QObject::connect(m_parameter, &QLineEdit::cursorPositionChanged, page, keepSelection);
    // Selecting a row fills the fields through this connection; code that blocks the list's
    // signals has to call ShowTool or ShowFields itself.
    QObject::connect(m_list, &QListWidget::currentRowChanged, page, [this](int index) { ShowTool(index); });
}

void COptionPageExtTool::Load()
{
    // Later edits go straight into the settings, so the copy has to be taken before the user can
    // change anything.
    m_kept = Settings->externalTools;
    m_list->clear();
    for (const ExternalTool& tool : Settings->externalTools)
        m_list->addItem(tool.title);
    m_list->setCurrentRow(m_list->count() > 0 ? 0 : -1);
    ShowTool(0);
    // With no tools, ShowTool returns before it reaches the buttons, so they are set here as well.
    UpdateMoveButtons();
}

int COptionPageExtTool::Selected() const
{
    return ListRows::Selected(m_list, Settings->externalTools.size());
}

// The pointer leads into the vector and holds only until a tool is added or removed: use it at
// once and do not keep it. Null means that no row is selected.
ExternalTool* COptionPageExtTool::SelectedTool()
{
    const int index = Selected();
    return index < 0 ? nullptr : &Settings->externalTools[static_cast<size_t>(index)];
}

void COptionPageExtTool::ShowFields(const ExternalTool& tool)
{
    // Without the flag, merely selecting another row would run the edits' handlers and mark the
    // page changed.
    m_showing = true;
    m_title->setText(tool.title);
    m_cmdLine->SetPath(tool.cmdLine);
    m_parameter->setText(tool.parameter);
    m_initDir->SetPath(tool.initDir);
    m_icon->SetPath(tool.icon);
    m_showOutput->setChecked(tool.showOutput != 0);
    m_showWindow->setChecked(tool.showWindow != 0);
    m_showing = false;
}

void COptionPageExtTool::ShowTool(int index)
{
    // The list reports -1 when no row is current; the fields then stay as they are.
    if (index < 0 || index >= static_cast<int>(Settings->externalTools.size()))
        return;
    ShowFields(Settings->externalTools[static_cast<size_t>(index)]);
    m_title->setFocus();
    UpdateMoveButtons();
}

void COptionPageExtTool::UpdateMoveButtons()
{
    // With three tools, row 0 enables only Down, row 2 only Up and row 1 both; a single tool or no
    // selection disables both.
    ListRows::UpdateUpDown(m_up, m_down, Settings->externalTools.size(), Selected());
}

void COptionPageExtTool::Add()
{
    // Marked before browsing, because the new tool stays in the list even when the user picks no
    // program.
    MarkChanged();
    ExternalTool tool;
    tool.title = QStringLiteral("NewTool");
    // The item goes in before its row: Selected accepts a row only when the vector has an item for
    // it.
    Settings->externalTools.push_back(tool);
    {
        // Blocked so that selecting the new row does not run ShowTool as well; the fields are
        // filled once, after the block ends.
        const QSignalBlocker block(m_list);
        m_list->addItem(tool.title);
        m_list->setCurrentRow(m_list->count() - 1);
    }
    ShowFields(tool);
    // Here m_showing is false again, so setting the title runs its handler, which stores the name
    // in the new tool and renames the row.
    if (BrowseProgram())
        m_title->setText(ShownBaseName(m_cmdLine->Path()));
    UpdateMoveButtons();
}

void COptionPageExtTool::Delete()
{
    const int index = Selected();
    if (index < 0)
        return;
    MarkChanged();
    // Item and row are removed at the same index, so the rows after it still match their items.
    Settings->externalTools.erase(Settings->externalTools.begin() + index);
    {
        const QSignalBlocker block(m_list);
        // takeItem hands the row over to the caller, which must delete it.
        delete m_list->takeItem(index);
        // The selection goes to the last row and not to a neighbour: deleting index 1 of four
        // tools selects index 2. When the list is empty this sets -1.
        m_list->setCurrentRow(m_list->count() - 1);
    }
    // Signals were blocked, so the fields are refreshed by hand. With no tool left, a default tool
    // blanks them, as ShowTool would return and leave the deleted tool's text.
    if (m_list->count() > 0)
        ShowTool(m_list->count() - 1);
    else
        ShowFields(ExternalTool());
    UpdateMoveButtons();
}

void COptionPageExtTool::Move(int step)
{
    // At either end of the list, or with no selection, nothing moves and the page is not marked.
    // After a move the same tool is still selected, so the fields need no refresh, only the
    // buttons.
    if (!ListRows::Move(Settings->externalTools, m_list, step))
        return;
    MarkChanged();
    UpdateMoveButtons();
}

bool COptionPageExtTool::BrowseProgram()
{
    const QString path = PageInteraction::ChooseFile(Widget(), PageInteraction::FileMode::Open, QDir::homePath(),
                                                     QStringLiteral("All Files (*)"));
    // Cancelling leaves the old path; the result tells Add whether there is a program to name the
    // tool after.
    if (path.isEmpty())
        return false;
    m_cmdLine->SetPath(QFileInfo(path).absoluteFilePath());
    return true;
}

void COptionPageExtTool::BrowseIcon()
{
    const QString path = PageInteraction::ChooseFile(Widget(), PageInteraction::FileMode::Open, QDir::homePath(),
                                                     QStringLiteral("Icon Files (*.ico *.png *.svg)"));
    if (!path.isEmpty())
        m_icon->SetPath(QFileInfo(path).absoluteFilePath());
}

int COptionPageExtTool::ChoosePlaceholder(QPushButton* button, std::span<const Placeholder> items) const
{
    QMenu menu(button);
    for (size_t i = 0; i < items.size(); ++i) {
        // QMenu shows the text after a tab in its shortcut column, which lines the labels up on
        // the right.
        const QString text = QString::fromLatin1(items[i].text) + QLatin1Char('\t') + QString::fromLatin1(items[i].label);
        menu.addAction(text)->setData(static_cast<int>(i));
    }
    // exec waits for the choice, with the menu opening at the button's top right corner. The
    // result is an index into the items passed in, or -1 when the menu is dismissed, which both
    // callers' targets ignore.
    const QAction* chosen = menu.exec(button->mapToGlobal(QPoint(button->width(), 0)));
    return chosen == nullptr ? -1 : chosen->data().toInt();
}

void COptionPageExtTool::InsertParameter(int index)
{
    if (index < 0 || index >= static_cast<int>(std::size(kParameterPlaceholders)))
        return;
    const QString placeholder = QString::fromLatin1(kParameterPlaceholders[index].text);
    // Copied first, because setText below moves the cursor, and the handler for that overwrites
    // m_parameterStart.
    const int start = m_parameterStart;
    QString text = m_parameter->text();
    // In "-f old" with "old" selected, start and length are both 3; a placeholder of six
    // characters replaces the word and leaves the cursor at 9.
    text.replace(start, m_parameterLength, placeholder);
    m_parameter->setText(text);
    m_parameter->setCursorPosition(start + static_cast<int>(placeholder.size()));
    m_parameter->setFocus();
}

void COptionPageExtTool::SetFolderPlaceholder(int index)
{
    // Unlike a parameter, the placeholder replaces the whole directory and is not inserted at the
    // cursor.
    if (index >= 0 && index < static_cast<int>(std::size(kFolderPlaceholders)))
        m_initDir->setText(QString::fromLatin1(kFolderPlaceholders[index].text));
}

void COptionPageExtTool::Apply()
{
    // The Tools menu and its toolbar follow this section; the flag stays set for a later Apply.
    if (HasChanges())
        AnnounceSettingsChanged(SettingsSection::ExternalTools);
}

void COptionPageExtTool::Cancel()
{
    // Replacing the whole vector takes back additions, deletions, moves and field edits together.
    Settings->externalTools = m_kept;
}
