// The General page.
#include "options/pages/OptionPageGeneral.h"

#include "controls/PathLineEdit.h"
#include "core/ids/MessageKinds.h"
#include "core/ids/OptionsPageIds.h"
#include "core/settings/AppSettings.h"
#include "core/settings/SettingsChanged.h"
#include "core/util/AppGlobals.h"
#include "core/util/FolderEntries.h"
#include "core/util/Log.h"
#include "options/pages/PageInteraction.h"
#include "platform/FileNameBytes.h"
#include "platform/MessageBox.h"
#include "platform/PathStatus.h"
#include "platform/Win32xx/WndBase.h"
#include "platform/WriteFileAtomically.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Builds the General page's controls, fills them from Settings in Load and writes them back in
// Apply. The checks, the skin and the diff path wait for Apply, but themes do not: SwitchTheme and
// the import paths change Settings at once and announce the Styles section. Cancel therefore goes
// back to the theme name that Load remembered. The two check tables drive creating, loading and
// storing alike, so a check needs no code of its own. CreateControls has to run before Load and
// Apply, since it sets the control pointers they use.
constexpr CheckOption kGeneralBehaviour[] = {
    {1349, "Allow multiple application instances", [](AppSettings& s) -> bool& { return s.allowMultiInstance; }},
    {1497, "Dock find replace dialog", [](AppSettings& s) -> bool& { return s.dockFindReplaceDlg; }},
    {1341, "Open dialog starts in the directory of current file", [](AppSettings& s) -> bool& { return s.dirFollowCurDoc; }},
    {1482, "Check update automatically", [](AppSettings& s) -> bool& { return s.autoCheckUpdate; }},
    {1453, "Use system file icon (Slow)", [](AppSettings& s) -> bool& { return s.useSysFileIcon; }},
    {1454, "Show overlay icon (Slow)", [](AppSettings& s) -> bool& { return s.useOverlayIcon; }},
    {1423, "Show tooltip for dialog controls", [](AppSettings& s) -> bool& { return s.showCtrlTooltip; }},
};
// The row order is the order on the page: CreateControls puts the first five rows in the left
// column and the rest in the right one, so a row added at the end lands on the right, while one
// inserted early pushes the fifth row across.
constexpr CheckOption kGeneralTabs[] = {
    {1366, "Show tool tip when moving mouse on file tab", [](AppSettings& s) -> bool& { return s.showTabTooltip; }},
    {1347, "Show file icon on file tab", [](AppSettings& s) -> bool& { return s.showTabIcon; }},
    {1485, "Show close button on file tab", [](AppSettings& s) -> bool& { return s.tabShowCloseBtn; }},
    {1486, "Dim text color for inactive file tab", [](AppSettings& s) -> bool& { return s.tabDimInactText; }},
    {1487, "Show file tab on top", [](AppSettings& s) -> bool& { return s.fileTabOnTop; }},
    {1488, "Show vertical dock tab on top", [](AppSettings& s) -> bool& { return s.vDockTabOnTop; }},
    {1489, "Show horizontal dock tab on top", [](AppSettings& s) -> bool& { return s.hDockTabOnTop; }},
    {1490, "Close tab on double click", [](AppSettings& s) -> bool& { return s.tabAllowDbClick; }},
    {1491, "Allow dragging tab", [](AppSettings& s) -> bool& { return s.tabAllowDrag; }},
    {1498, "Allow switching tab with mouse wheel", [](AppSettings& s) -> bool& { return s.tabAllowWheel; }},
};

QString ThemesFolder()
{
    return QDir(AppFolder).filePath(QStringLiteral("Themes"));
}

const QString kThemeFilter = QStringLiteral("Theme configuration file (*.xml)");

// A combo box that lists the theme files again each time it drops down.
class ThemeCombo : public QComboBox {
public:
    // Keeps a reference to the page, so the page must outlive the combo box.
    ThemeCombo(QWidget* parent, COptionPageGeneral& page) : QComboBox(parent), m_page(page) {}
    void showPopup() override
    {
        // The refill has to come before the base call, which opens the popup with whatever items
        // the box holds by then.
        m_page.FillThemeList();
        QComboBox::showPopup();
    }

private:
    COptionPageGeneral& m_page;
};

// True only with both keys down at the moment of the call. SaveThemeAs calls it again after its
// dialog, so the answer there can differ from the one at the click.
bool CtrlShiftHeld()
{
    const Qt::KeyboardModifiers held = PageInteraction::HeldModifiers();
    return held.testFlag(Qt::ControlModifier) && held.testFlag(Qt::ShiftModifier);
}

} // namespace

COptionPageGeneral::COptionPageGeneral() : OptionPage("General", {OptionsPageGeneral, 0, 1}) {}

// Filters the folder's entries by kind and extension, then sorts what is left. A link to a file
// counts as a file; other kinds, folders among them, are passed over even if they are named like a
// theme.
QStringList COptionPageGeneral::ThemeNames(const QString& folder)
{
    // Read by the names' bytes: a theme whose file name is not UTF-8 is listed, and loads, as any other.
    QStringList names;
    std::vector<RawFolderEntry> entries;
    ReadFolderEntries(FileNameToBytes(folder), entries);
    for (const RawFolderEntry& entry : entries) {
        const QString file = FileNameFromBytes(entry.name);
        const bool isFile = entry.kind == FolderEntryKind::File || entry.kind == FolderEntryKind::FileLink;
        // The length test drops a file called just ".xml", whose theme name would be empty.
        // "Dark.XML" has 8 characters and gives "Dark", as the extension matches in any case.
        if (isFile && file.size() > 4 && file.endsWith(QStringLiteral(".xml"), Qt::CaseInsensitive))
            names << file.left(file.size() - 4);
    }
    // The order ignores case, so two names that differ only in case count as equal and may come
    // out either way round.
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; });
    return names;
}

// Parses as a 64-bit number and then limits it to 1 to 15: " 12 " gives 12, "0" and "abc" give 1,
// "99" gives 15.
int COptionPageGeneral::ParseMruSize(const QString& text)
{
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok);
    // A number too long for 64 bits fails to parse and so ends as 1, not 15.
    if (!ok || value < 1)
        return 1;
    // The limit is taken before the cast to int; the other way round a value such as 4294967297
    // could be cut down to 1 instead of giving 15.
    return static_cast<int>(std::min<qlonglong>(value, 15));
}

void COptionPageGeneral::CreateControls(QWidget* page)
{
    const auto changed = [this] { MarkChanged(); };
    auto* layout = new QVBoxLayout(page);
    auto* behaviour = new QGroupBox(QStringLiteral("Application Behavior"), page);
    auto* behaviourColumns = new QHBoxLayout(behaviour);
    auto* firstColumn = new QVBoxLayout;
    auto* secondColumn = new QVBoxLayout;
    behaviourColumns->addLayout(firstColumn);
    behaviourColumns->addLayout(secondColumn);
    const std::span<const CheckOption> behaviourOptions(kGeneralBehaviour);
    // Seven options split into four and three; subspan takes the rest, so a row added to the table
    // shows up in the second column.
    AddChecks(behaviour, firstColumn, behaviourOptions.first(4), changed);
    AddChecks(behaviour, secondColumn, behaviourOptions.subspan(4), changed);
    // Takes up the spare height below the shorter column, so its checks stay at the top beside
    // those of the first.
    secondColumn->addStretch(1);
    layout->addWidget(behaviour);
    auto* tabs = new QGroupBox(QStringLiteral("Tab Options"), page);
    auto* tabColumns = new QHBoxLayout(tabs);
    auto* leftColumn = new QVBoxLayout;
    auto* rightColumn = new QVBoxLayout;
    tabColumns->addLayout(leftColumn);
    tabColumns->addLayout(rightColumn);
    const std::span<const CheckOption> tabOptions(kGeneralTabs);
    AddChecks(tabs, leftColumn, tabOptions.first(5), changed);
    AddChecks(tabs, rightColumn, tabOptions.subspan(5), changed);
    layout->addWidget(tabs);

    auto* misc = new QGroupBox(QStringLiteral("Miscellaneous"), page);
    auto* form = new QFormLayout(misc);
    m_theme = new ThemeCombo(misc, *this);
    Win32xx::SetDlgCtrlID(m_theme, kThemeComboId);
    auto* saveAs = new QPushButton(QStringLiteral("Save as..."), misc);
    Win32xx::SetDlgCtrlID(saveAs, kSaveAsId);
    auto* themeRow = new QHBoxLayout;
    themeRow->addWidget(m_theme, 1);
    themeRow->addWidget(saveAs);
    form->addRow(QStringLiteral("Editor Theme:"), themeRow);
    m_skin = new QComboBox(misc);
    Win32xx::SetDlgCtrlID(m_skin, kSkinComboId);
    m_skin->addItems({QStringLiteral("Blue"), QStringLiteral("Grey"), QStringLiteral("Olive")});
    auto* skinRow = new QHBoxLayout;
    skinRow->addWidget(m_skin, 1);
    skinRow->addWidget(new QLabel(QStringLiteral("( Need restart application )"), misc));
    form->addRow(QStringLiteral("Application Skin:"), skinRow);
    m_mru = new QLineEdit(misc);
    Win32xx::SetDlgCtrlID(m_mru, kMruEditId);
    BindNumber(m_mru, [](AppSettings& s) -> int& { return s.mruSize; }, OutOfRange::Clamp);
    form->addRow(QStringLiteral("Most recently used list item count(1 - 15):"), m_mru);
    m_diff = new CPathLineEdit(misc);
    Win32xx::SetDlgCtrlID(m_diff, kDiffEditId);
    auto* browse = new QPushButton(QStringLiteral("..."), misc);
    Win32xx::SetDlgCtrlID(browse, kDiffBrowseId);
    auto* diffRow = new QHBoxLayout;
    diffRow->addWidget(m_diff, 1);
    diffRow->addWidget(browse);
    form->addRow(QStringLiteral("External Diff Tool:"), diffRow);
    layout->addWidget(misc);
    layout->addStretch(1);

    // The activated signal comes from the user's choice and not from setCurrentIndex, so filling
    // the list never switches the theme. The name is taken from the item's data, because the
    // visible text may have stray bytes written out.
    QObject::connect(m_theme, &QComboBox::activated, page, [this](int index) {
        if (index >= 0)
            SwitchTheme(m_theme->itemData(index).toString());
    });
    QObject::connect(m_skin, &QComboBox::activated, page, changed);
    // textEdited reports typing only, so the setText calls in Load and Apply do not mark the page
    // as changed.
    QObject::connect(m_mru, &QLineEdit::textEdited, page, changed);
    // textChanged also reports text set by code, so a path picked with the browse button can mark
    // the page as changed just as typing does.
    QObject::connect(m_diff, &QLineEdit::textChanged, page, changed);
    // One button serves two commands: the keys held at the click choose between importing a theme
    // and saving one.
    QObject::connect(saveAs, &QPushButton::clicked, page, [this] {
        if (CtrlShiftHeld())
            ImportForeignTheme();
        else
            SaveThemeAs();
    });
    QObject::connect(browse, &QPushButton::clicked, page, [this, page] {
        const QString path = PageInteraction::ChooseFile(page, PageInteraction::FileMode::Open, QString(),
                                                         QStringLiteral("All files (*)"));
        if (path.isEmpty())
            return;
        // A file that is not a program is refused with a message, and the field keeps the path it
        // had.
        if (!IsProgramPath(path)) {
            ShowMessage(MessageError, "Not a program: %ls", qUtf16Printable(ShownFileName(path)));
            return;
        }
        m_diff->SetPath(path);
    });
}

void COptionPageGeneral::Load()
{
    m_mru->setText(QString::number(Settings->mruSize));
    m_diff->SetPath(Settings->diffToolPath);
    LoadChecks(Widget(), kGeneralBehaviour);
    LoadChecks(Widget(), kGeneralTabs);
    FillThemeList();
    // Only 0 to 2 have an entry in the list. Any other stored value selects nothing, and Apply
    // then leaves that value as it is.
    m_skin->setCurrentIndex(Settings->skin >= 0 && Settings->skin < 3 ? Settings->skin : -1);
    // Cancel compares with this name and returns to it, so it must be taken before the user can
    // switch themes.
    m_themeAtOpening = Settings->GetThemeName();
}

// Rebuilds the list from the folder and selects the theme in use again. It runs from Load and each
// time the list drops down, so it must not count as a choice by the user.
void COptionPageGeneral::FillThemeList()
{
    // Clearing and refilling would otherwise send index change signals for every intermediate
    // state.
    const QSignalBlocker block(m_theme);
    m_theme->clear();
    // Shown as the names read, stray bytes as "\xHH"; each item keeps its theme's own name.
    int current = -1;
    for (const QString& name : ThemeNames(ThemesFolder())) {
        // The first match wins when two names differ only in case. The index stays -1, and the box
        // shows no selection, when the current theme has no file in the folder.
        if (current < 0 && name.compare(Settings->GetThemeName(), Qt::CaseInsensitive) == 0)
            current = m_theme->count();
        m_theme->addItem(ShownFileName(name), name);
    }
    m_theme->setCurrentIndex(current);
}

void COptionPageGeneral::SwitchTheme(const QString& name)
{
    // The question comes up only when styles were changed. Saving has to come before SetTheme,
    // while GetThemeName still gives the theme that the changes belong to. Any answer but Yes goes
    // on to the new theme without saving.
    if (Settings->stylesChanged &&
        ShowMessage(MessageQuestion, "Current theme has been changed, do you want to save it?") == Platform::IdYes)
        Settings->SaveTheme(Settings->GetThemeName());
    Settings->SetTheme(name);
    MarkChanged();
    // Announced after SetTheme, so that whoever reacts finds the new theme in Settings.
    AnnounceSettingsChanged(SettingsSection::Styles);
}

// Asks for a name, makes sure a theme file of that name exists in the Themes folder, and saves the
// current styles under it. An empty answer from the dialog changes nothing.
void COptionPageGeneral::SaveThemeAs()
{
    const QString source = QDir(ThemesFolder()).filePath(m_theme->currentData().toString() + QStringLiteral(".xml"));
    const QString chosen = PageInteraction::ChooseFile(Widget(), PageInteraction::FileMode::Save,
                                                       ThemesFolder(), kThemeFilter);
    if (chosen.isEmpty())
        return;
    // With both keys held once the dialog has closed, the chosen file is imported instead and
    // nothing is saved.
    if (CtrlShiftHeld()) {
        if (Settings->ImportTheme(chosen))
            AnnounceSettingsChanged(SettingsSection::Styles);
        return;
    }
    // Themes live in the Themes folder: a name chosen elsewhere is saved there, where the theme list and
    // the theme writer find it.
    const QString name = QFileInfo(chosen).completeBaseName();
    // Refuses a name that is empty, as from ".xml", or that begins with the wildcard of a filter
    // pattern such as "*.xml".
    if (name.isEmpty() || name.startsWith(QLatin1Char('*')))
        return;
    const QString target = QDir(ThemesFolder()).filePath(name + QStringLiteral(".xml"));
    // A new name starts as a copy of the selected theme's file. An existing file is not replaced
    // by the copy; SaveTheme runs on it either way.
    if (!PathExists(target))
        Platform::CopyFileAtomically(source, target);
    Settings->SaveTheme(name);
}

void COptionPageGeneral::ImportForeignTheme()
{
    const QString chosen = PageInteraction::ChooseFile(Widget(), PageInteraction::FileMode::Open,
                                                       ThemesFolder(), kThemeFilter);
    if (!chosen.isEmpty() && Settings->ImportTheme(chosen)) {
        // Marks the imported styles as unsaved, so that SwitchTheme offers to save them before
        // another theme takes their place.
        Settings->stylesChanged = true;
        AnnounceSettingsChanged(SettingsSection::Styles);
    }
}

void COptionPageGeneral::Apply()
{
    // Without a page widget there are no controls to read, and Settings stays as it is.
    if (Widget() == nullptr)
        return;
    StoreChecks(Widget(), kGeneralBehaviour);
    StoreChecks(Widget(), kGeneralTabs);
    const int mru = ParseMruSize(m_mru->text());
    // Writes the limited number back into the field, so that "99" visibly turns into 15, the value
    // stored.
    m_mru->setText(QString::number(mru));
    Settings->mruSize = mru;
    Settings->diffToolPath = m_diff->Path();
    if (m_skin->currentIndex() >= 0)
        Settings->skin = m_skin->currentIndex();
}

// A theme switch has already taken effect by now, so it is undone by loading the remembered theme
// and announcing it. If the name is still the same, nothing is reloaded.
void COptionPageGeneral::Cancel()
{
    if (Settings->GetThemeName() == m_themeAtOpening)
        return;
    Settings->SetTheme(m_themeAtOpening);
    AnnounceSettingsChanged(SettingsSection::Styles);
}
