// The Options dialog.
#include "options/OptionParentDlg.h"

#include "core/services/Registries.h"
#include "core/settings/AppSettings.h"
#include "core/settings/SettingsChanged.h"
#include "platform/Win32xx/ImageStrip.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace {

// Runs the Options dialog over page objects that come from a registry. Opening fills the tree and
// shows one page; a page's widget is built when it is first shown, and only pages shown so far
// take part in Apply and Cancel. m_pages and m_items run in parallel, as do m_shown and m_widgets,
// so an index found in one is used in the other. The globals carry the last page over to the next
// opening and hold the dialog to one instance at a time.
int g_lastOptionPage = 1;
// The dialog open now: the pages are shared, so a second one at the same time would take them over.
const COptionParentDlg* g_openDialog = nullptr;
constexpr int kBannerIcon = 282;
constexpr int kItemHeight = 25;
constexpr int kPageImages = 1371;  // page n shows picture n - 1

// Every section a page can change: what the views follow after OK and Apply.
constexpr SettingsSections kAllSections = SettingsSection::Edit | SettingsSection::TextView |
                                          SettingsSection::HexView | SettingsSection::AutoCompletion |
                                          SettingsSection::Misc | SettingsSection::Search |
                                          SettingsSection::Print | SettingsSection::Styles |
                                          SettingsSection::Toolbar | SettingsSection::Keyboard;

} // namespace

COptionParentDlg::COptionParentDlg(int initialPage, QWidget* parent)
    : CBannerDialog(kResourceId, parent), m_initialPage(initialPage)
{
}

COptionParentDlg::~COptionParentDlg()
{
    // A second dialog that was refused in OnInitDialog is destroyed too, and must not clear the
    // pointer to the one still open.
    if (g_openDialog == this)
        g_openDialog = nullptr;
}

int COptionParentDlg::LastOptionPage()
{
    return g_lastOptionPage;
}

void COptionParentDlg::SetLastOptionPage(int number)
{
    g_lastOptionPage = number;
}

void COptionParentDlg::CreateControls()
{
    setWindowTitle(QStringLiteral("Options"));
    auto* layout = new QVBoxLayout(this);
    auto* body = new QHBoxLayout;
    m_tree = new QTreeWidget(this);
    Win32xx::SetDlgCtrlID(m_tree, kTreeId);
    m_tree->setHeaderHidden(true);
    m_tree->setFixedWidth(190);
    m_tree->setIconSize(QSize(16, 16));
    m_tree->setStyleSheet(QStringLiteral("QTreeWidget::item { height: %1px; }").arg(kItemHeight));
    body->addWidget(m_tree);
    auto* right = new QVBoxLayout;
    right->setSpacing(0);
    m_tab = new QLabel(this);
    Win32xx::SetDlgCtrlID(m_tab, kTabId);
    m_tab->setAlignment(Qt::AlignCenter);
    m_tab->setMinimumHeight(22);
    m_tab->setStyleSheet(QStringLiteral("QLabel { background: #A0A0A0; color: white; }"));
    right->addWidget(m_tab);
    m_stack = new QStackedWidget(this);
    m_stack->setFrameShape(QFrame::Box);
    m_stack->setStyleSheet(QStringLiteral("QStackedWidget { border: 1px solid #A0A0A0; }"));
    right->addWidget(m_stack, 1);
    body->addLayout(right, 1);
    layout->addLayout(body, 1);
    AddOkCancelRow(layout);
    auto* apply = new QPushButton(QStringLiteral("Apply"), this);
    Win32xx::SetDlgCtrlID(apply, kApplyId);
    // Finds the OK and Cancel row as the last item of the layout, so nothing may be added to the
    // layout between AddOkCancelRow and this line.
    if (auto* row = qobject_cast<QHBoxLayout*>(layout->itemAt(layout->count() - 1)->layout()))
        row->addWidget(apply);
    // Every page fits at this size without scrolling; a smaller screen scrolls the page.
    resize(960, 720);
}

bool COptionParentDlg::OnInitDialog()
{
    if (g_openDialog != nullptr) {
        EndDialog(Win32xx::IDCANCEL);
        return false;
    }
    g_openDialog = this;
    m_stylesChangedAtApply = Settings->stylesChanged;
    // An initial page of 0 means no wish: the page shown last comes up again.
    if (m_initialPage != 0)
        g_lastOptionPage = m_initialPage;
    m_filling = true;
    std::vector<QTreeWidgetItem*> byDepth;
    static const auto images = std::make_shared<Win32xx::ImageStrip>(kPageImages, 16, qRgb(192, 192, 192));
    for (const Registries::OptionsPageEntry& entry : Registries::OptionsPagesInTreeOrder()) {
        const auto depth = static_cast<size_t>(entry.depth);
        // byDepth holds the path from the root to the entry before. With depths 0, 1, 2, 1 for A,
        // B, C, D, the path is A, B, C when D arrives; cutting it to one element leaves A as D's
        // parent. An entry may be at most one level deeper than the one before it, or the cut
        // would pad the path with null parents.
        byDepth.resize(depth);
        auto* item = depth == 0 ? new QTreeWidgetItem(m_tree) : new QTreeWidgetItem(byDepth.back());
        item->setText(0, entry.page->Caption().left(64));
        item->setIcon(0, Win32xx::ImageStrip::Icon(images, entry.page->Place().number - 1));
        byDepth.push_back(item);
        m_pages.push_back(entry.page);
        m_items.push_back(item);
    }
    m_tree->expandAll();
    m_filling = false;
    // Connected after the tree is filled, so that adding items does not build pages.
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        const auto it = std::find(m_items.begin(), m_items.end(), item);
        if (!m_filling && it != m_items.end())
            ShowPage(m_pages[static_cast<size_t>(it - m_items.begin())]);
    });
    // The remembered number may belong to no registered page; the first page in the tree then
    // stands in.
    if (!ShowPageByNumber(g_lastOptionPage) && !m_pages.empty())
        ShowPage(m_pages.front());
    m_banner.SetIcon(kBannerIcon, CTamSideBannerWnd::IconBefore | CTamSideBannerWnd::IconCenter, true);
    m_banner.SetTitle(QStringLiteral("Options"));
    m_banner.SetCaption(QStringLiteral("You can customize Quilldex here."));
    return CBannerDialog::OnInitDialog();
}

bool COptionParentDlg::ShowPageByNumber(int number)
{
    const auto it = std::find_if(m_pages.begin(), m_pages.end(),
                                 [number](const IOptionsPage* page) { return page->Place().number == number; });
    if (it == m_pages.end())
        return false;
    ShowPage(*it);
    return true;
}

void COptionParentDlg::ShowPage(IOptionsPage* page)
{
    const auto index = static_cast<size_t>(std::find(m_pages.begin(), m_pages.end(), page) - m_pages.begin());
    // A page that is not in the tree gives an index equal to the size and is ignored.
    if (index >= m_pages.size())
        return;
    const auto shown = std::find(m_shown.begin(), m_shown.end(), page);
    QWidget* widget = nullptr;
    if (shown == m_shown.end()) {
        QWidget* built = page->Build(m_stack);
        // A page wider or taller than the dialog scrolls, so the dialog keeps its size.
        auto* frame = new QScrollArea(m_stack);
        frame->setFrameShape(QFrame::NoFrame);
        frame->setWidgetResizable(true);
        // The scroll area takes ownership of the widget. A page that builds nothing gets an empty
        // one, so it can still be shown and counted as shown.
        frame->setWidget(built != nullptr ? built : new QWidget);
        widget = frame;
        m_stack->addWidget(widget);
        m_shown.push_back(page);
        m_widgets.push_back(widget);
    } else {
        widget = m_widgets[static_cast<size_t>(shown - m_shown.begin())];
    }
    m_current = page;
    m_stack->setCurrentWidget(widget);
    {
        // Selecting the item would otherwise emit currentItemChanged and call ShowPage again from
        // within itself.
        const QSignalBlocker block(m_tree);
        m_tree->setCurrentItem(m_items[index]);
    }
    m_tab->setText(m_items[index]->text(0));
    // Stored at each showing, so the page is remembered even when the dialog is cancelled.
    g_lastOptionPage = page->Place().number;
}

QWidget* COptionParentDlg::CurrentPageWidget() const
{
    // The stack holds the scroll frames, not the pages' own widgets, so the frame is unwrapped
    // here; null while no page is shown.
    const auto* frame = qobject_cast<QScrollArea*>(m_stack->currentWidget());
    return frame != nullptr ? frame->widget() : nullptr;
}

QString COptionParentDlg::TabText() const
{
    return m_tab->text();
}

bool COptionParentDlg::ApplyAll()
{
    // A copy is sorted because m_shown must keep its order to stay in step with m_widgets.
    std::vector<IOptionsPage*> pages = m_shown;
    std::stable_sort(pages.begin(), pages.end(), [](const IOptionsPage* a, const IOptionsPage* b) {
        return a->Place().number < b->Place().number;
    });
    // All shown pages are validated before the first one is applied, so a refused value leaves no
    // page half way through. The refusing page is brought to the front.
    for (IOptionsPage* page : pages) {
        if (!page->Validate()) {
            ShowPage(page);
            return false;
        }
    }
    // Asked before the pages apply, so that the answer describes the edits and not the state after
    // them.
    const bool changed = std::any_of(pages.begin(), pages.end(), [](const IOptionsPage* page) { return page->HasChanges(); });
    for (IOptionsPage* page : pages)
        page->Apply();
    // The pages have applied in any case; without a change or a pending style change, the writing
    // and the announcement are skipped.
    if (!changed && !Settings->stylesChanged)
        return true;
    // Each write reports its own failure; the others still run.
    Settings->SaveConfig();
    if (!Settings->GetThemeName().isEmpty())
        Settings->SaveTheme(Settings->GetThemeName());
    Settings->SaveAllLexers();
    // The flag as it stands now becomes the new base: a Cancel after this Apply returns to it and
    // not to the value at opening.
    m_stylesChangedAtApply = Settings->stylesChanged;
    AnnounceSettingsChanged(kAllSections);
    return true;
}

void COptionParentDlg::CancelAll()
{
    // Undone in the reverse of the order in which the pages were first shown, the last one first.
    for (auto it = m_shown.rbegin(); it != m_shown.rend(); ++it)
        (*it)->Cancel();
    // The styles are those of the opening or the last Apply again, and so is their flag.
    Settings->stylesChanged = m_stylesChangedAtApply;
    // Sent even when nothing was edited, so views that followed a page's changes while the dialog
    // was open return to the restored settings.
    AnnounceSettingsChanged(kAllSections);
}

bool COptionParentDlg::OnCommand(int id, int code)
{
    if (id != kApplyId)
        return CBannerDialog::OnCommand(id, code);
    // The result is not needed: the dialog stays open either way, and on a refusal ApplyAll has
    // already shown the page concerned.
    ApplyAll();
    return true;
}

void COptionParentDlg::OnOK()
{
    // A refused page keeps the dialog open for correction.
    if (ApplyAll())
        EndDialog(Win32xx::IDOK);
}

void COptionParentDlg::OnCancel()
{
    CancelAll();
    EndDialog(Win32xx::IDCANCEL);
}
