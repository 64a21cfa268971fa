// The browser list dialog.
#include "frame/preview/BrowserCfgDlg.h"

#include "controls/IconButton.h"
#include "controls/MyEditCtrl.h"
#include "controls/filedialogs/FileDialog.h"
#include "core/settings/AppSettings.h"
#include "core/util/Log.h"
#include "platform/FileNameBytes.h"
#include "platform/PathStatus.h"
#include "platform/Win32xx/Resource.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// Lets the user add, remove, reorder, rename and choose programs for the preview browsers. Row n
// of the list widget stands for entry n of the settings' vector, so each edit changes both, and
// Selected gives the one index that fits them. Buttons arrive through OnCommand, while row changes
// and typing come through the signals connected in CreateControls. ShowItem refills the edits and
// the Up and Down states from the vector. OnInitDialog must take its snapshot before the first
// edit, because OnCancel restores from it.
constexpr int kBannerIcon = 313;
constexpr int kAddIcon = 261;
constexpr int kRemoveIcon = 262;
constexpr int kUpIcon = 263;
constexpr int kDownIcon = 264;

// The chooser is one static shared by all dialogs, made on the first call. It is returned by
// reference so that SetProgramChooser can replace it in place.
CBrowserCfgDlg::ProgramChooser& Chooser()
{
    static CBrowserCfgDlg::ProgramChooser chooser = [](QWidget* owner) {
        return CFileDialog::ChooseFile(owner, CFileDialog::Purpose::Open, QStringLiteral("/usr/bin"),
                                       QStringLiteral("All files (*)"), QStringLiteral("Choose a Browser"));
    };
    return chooser;
}

CIconButton* AddIconButton(QWidget* parent, QLayout* layout, int id, const char* text, int icon)
{
    auto* button = CIconButton::Create(parent, id, QString::fromLatin1(text), icon);
    layout->addWidget(button);
    return button;
}

} // namespace

CBrowserCfgDlg::CBrowserCfgDlg(std::function<void()> accepted, QWidget* parent)
    : CBannerDialog(kResourceId, parent), m_accepted(std::move(accepted))
{
}

CBrowserCfgDlg::ProgramChooser CBrowserCfgDlg::SetProgramChooser(ProgramChooser chooser)
{
    ProgramChooser previous = Chooser();
    // An empty chooser changes nothing, so Chooser() stays callable and the call merely reads the
    // present one. Passing the returned value back later restores it.
    if (chooser)
        Chooser() = std::move(chooser);
    return previous;
}

void CBrowserCfgDlg::CreateControls()
{
    setWindowTitle(QStringLiteral("Configure Browsers"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Browsers:"), this));
    auto* listRow = new QHBoxLayout;
    m_list = new QListWidget(this);
    Win32xx::SetDlgCtrlID(m_list, IdList);
    listRow->addWidget(m_list, 1);
    auto* listButtons = new QVBoxLayout;
    AddIconButton(this, listButtons, IdAdd, "Add", kAddIcon);
    AddIconButton(this, listButtons, IdRemove, "Remove", kRemoveIcon);
    m_up = AddIconButton(this, listButtons, IdUp, "Up", kUpIcon);
    m_down = AddIconButton(this, listButtons, IdDown, "Down", kDownIcon);
    listButtons->addStretch(1);
    listRow->addLayout(listButtons);
    layout->addLayout(listRow, 1);

    auto* options = new QGroupBox(QStringLiteral("Options"), this);
    auto* grid = new QGridLayout(options);
    grid->addWidget(new QLabel(QStringLiteral("Menu Text:"), options), 0, 0);
    m_menuText = new CMyEditCtrl(options);
    Win32xx::SetDlgCtrlID(m_menuText, IdMenuText);
    grid->addWidget(m_menuText, 0, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Browser Path:"), options), 1, 0);
    m_path = new CMyEditCtrl(options);
    m_path->setReadOnly(true);
    Win32xx::SetDlgCtrlID(m_path, IdPath);
    grid->addWidget(m_path, 1, 1);
    auto* browse = new CIconButton(options);
    browse->setText(QStringLiteral("..."));
    Win32xx::SetDlgCtrlID(browse, IdBrowse);
    grid->addWidget(browse, 1, 2);
    layout->addWidget(options);
    AddOkCancelRow(layout);

    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) { ShowItem(row); });
    // textEdited fires for the user's typing but not for setText, so filling the edit in ShowItem
    // does not write back into the list.
    connect(m_menuText, &QLineEdit::textEdited, this, [this](const QString& text) { OnMenuTextChanged(text); });
    setMinimumSize(420, 320);
}

bool CBrowserCfgDlg::OnInitDialog()
{
    m_saved = Browsers();
    m_banner.SetIcon(kBannerIcon, CTamSideBannerWnd::IconBefore | CTamSideBannerWnd::IconCenter, true);
    m_banner.SetTitle(QStringLiteral("Configure Browsers for HTML Preview"));
    m_banner.SetCaption(QStringLiteral("You can Configure browsers used to preview html file here."));
    for (const BrowserItem& browser : Browsers())
        m_list->addItem(browser.menuText);
    // With no browsers this selects row -1, which leaves both edits empty and Up and Down
    // disabled.
    Select(0);
    ShowItem(Selected());
    return CBannerDialog::OnInitDialog();
}

std::vector<BrowserItem>& CBrowserCfgDlg::Browsers()
{
    return Settings->browsers;
}

int CBrowserCfgDlg::Selected() const
{
    const int row = m_list->currentRow();
    // The row is checked against the vector too, so a result other than -1 can index it. The
    // const_cast is there because Browsers() hands out a writable list; only its size is read
    // here.
    return row >= 0 && static_cast<std::size_t>(row) < const_cast<CBrowserCfgDlg*>(this)->Browsers().size() ? row : -1;
}

void CBrowserCfgDlg::Select(int index)
{
    // The signal is blocked and ShowItem called directly, because currentRowChanged stays silent
    // when the row number is unchanged, although the entry at that row may be a different one
    // after a removal.
    const QSignalBlocker quiet(m_list);
    m_list->setCurrentRow(index < m_list->count() ? index : -1);
    ShowItem(m_list->currentRow());
}

void CBrowserCfgDlg::ShowItem(int index)
{
    const std::vector<BrowserItem>& browsers = Browsers();
    const bool exists = index >= 0 && static_cast<std::size_t>(index) < browsers.size();
    m_menuText->setText(exists ? browsers[static_cast<std::size_t>(index)].menuText : QString());
    m_path->setText(exists ? ShownFileName(browsers[static_cast<std::size_t>(index)].browserPath) : QString());
    const bool several = browsers.size() > 1;
    // Of three browsers, row 0 can only go down, row 2 only up and row 1 both ways. A single
    // browser can do neither.
    m_up->setEnabled(several && exists && index > 0);
    m_down->setEnabled(several && exists && static_cast<std::size_t>(index) + 1 < browsers.size());
}

void CBrowserCfgDlg::OnMenuTextChanged(const QString& text)
{
    const int index = Selected();
    if (index < 0)
        return;
    Browsers()[static_cast<std::size_t>(index)].menuText = text;
    m_list->item(index)->setText(text);
}

void CBrowserCfgDlg::Swap(int index, int other)
{
    std::vector<BrowserItem>& browsers = Browsers();
    // Up on row 0 asks for row -1 and Down on the last row asks for one past the end; both stop
    // here, as does an index of -1 from an empty selection.
    if (index < 0 || other < 0 || static_cast<std::size_t>(other) >= browsers.size())
        return;
    std::swap(browsers[static_cast<std::size_t>(index)], browsers[static_cast<std::size_t>(other)]);
    // The rows stay where they are and only exchange their texts. Selecting the other row
    // afterwards lets the selection follow the moved browser, so repeated clicks carry it further.
    m_list->item(index)->setText(browsers[static_cast<std::size_t>(index)].menuText);
    m_list->item(other)->setText(browsers[static_cast<std::size_t>(other)].menuText);
    Select(other);
}

void CBrowserCfgDlg::Browse()
{
    const int index = Selected();
    if (index < 0)
        return;
    const QString chosen = Chooser()(this);
    if (chosen.isEmpty())
        return;
    // A refused choice leaves the earlier path in place, as a cancelled one does.
    if (!IsProgramPath(chosen)) {
        ShowMessage(MessageError, "\"%ls\" is not a program.", qUtf16Printable(ShownFileName(chosen)));
        return;
    }
    Browsers()[static_cast<std::size_t>(index)].browserPath = chosen;
    m_path->setText(ShownFileName(chosen));
}

bool CBrowserCfgDlg::OnCommand(int id, int code)
{
    std::vector<BrowserItem>& browsers = Browsers();
    const int index = Selected();
    switch (id) {
    case IdAdd: {
        browsers.push_back(BrowserItem{QStringLiteral("New Browser"), QString()});
        m_list->addItem(browsers.back().menuText);
        const int added = m_list->count() - 1;
        Select(added);
        // Browse works on the selected entry, so the new one has to be in both lists and selected
        // before this call.
        Browse();
        const BrowserItem& item = browsers.back();
        // If the choice was cancelled or refused, the entry stays as "New Browser" with an empty
        // path, and PreviewInBrowser returns false for it.
        if (!item.browserPath.isEmpty()) {
            OnMenuTextChanged(ShownBaseName(item.browserPath));
            // OnMenuTextChanged updates the vector and the row but not the edit, which still shows
            // "New Browser" until this refill.
            ShowItem(added);
        }
        return true;
    }
    case IdRemove:
        if (index >= 0) {
            // The vector shrinks first, since taking the row can move the current row and so run
            // ShowItem, which reads the vector. Select then settles the fields.
            browsers.erase(browsers.begin() + index);
            // takeItem gives the item to the caller, which has to delete it.
            delete m_list->takeItem(index);
            // Selects the last remaining browser: removing any of three selects row 1, and
            // removing the only one passes -1, which clears the edits.
            Select(m_list->count() - 1);
        }
        return true;
    case IdUp:
        Swap(index, index - 1);
        return true;
    case IdDown:
        Swap(index, index + 1);
        return true;
    case IdBrowse:
        Browse();
        return true;
    default:
        return CBannerDialog::OnCommand(id, code);
    }
}

void CBrowserCfgDlg::OnOK()
{
    // The settings already hold every edit at this point, so the callback sees the final list. It
    // does not run on Cancel.
    if (m_accepted)
        m_accepted();
    CBannerDialog::OnOK();
}

void CBrowserCfgDlg::OnCancel()
{
    Browsers() = m_saved;
    CBannerDialog::OnCancel();
}
