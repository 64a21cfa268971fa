// The HTML and browser toolbars.
#include "frame/html/HtmlToolbar.h"

#include "controls/MyToolBar.h"
#include "core/ids/CommandIds.h"
#include "core/settings/AppSettings.h"
#include "frame/commands/CommandActions.h"
#include "frame/html/HtmlCommands.h"
#include "frame/preview/HtmlPreview.h"
#include "frame/preview/MyWebView.h"
#include "frame/preview/ToolbarWebAddrCombo.h"
#include "frame/toolbars/MainToolBars.h"
#include "platform/DeferredIcon.h"
#include "platform/PathStatus.h"

#include <QAction>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QStandardPaths>
#include <QToolButton>

namespace {

using namespace CommandId;

// Builds the HTML and browser toolbars from two tables of ids and tips, and finds the pictures for
// browser programs. SetupHtmlToolbars is the entry: it fills both bars with the shared command
// actions, then adds the address box and the row break. Drop-down menus are filled anew by
// FillHtmlDropDownMenu each time they open, so they follow the settings. The external-preview
// button's picture is looked up late, through a deferred icon.
constexpr int kHtmlBitmap = 238;
constexpr int kBrowserBitmap = 239;
constexpr int kAddressBoxWidth = 250;

struct ButtonTip {
    int id;  // 0: a separator
    const char* tip;
};

constexpr ButtonTip kHtmlButtons[] = {
    {51400, "Preview With Built-in Browser"}, {51401, "Preview With External Browser"}, {0, nullptr},
    {51425, "Bold"}, {51402, "Italic"}, {51403, "Underline"}, {51404, "Font"}, {51405, "Html Color"}, {0, nullptr},
    {51406, "Non Breaking Space"}, {51407, "Break"}, {51408, "Paragraph"}, {51409, "Heading"}, {0, nullptr},
    {51410, "Image"}, {51411, "Link"}, {51412, "Horizontal Line"}, {51413, "Comment"}, {51414, "Special Character"},
    {0, nullptr},
    {51415, "Table"}, {51416, "Center"}, {51417, "Block Quotation"}, {51418, "Preformat"}, {51419, "Item List"},
    {0, nullptr},
    {51420, "Style"}, {51421, "Div"}, {51422, "Span"}, {0, nullptr},
    {51423, "Script"}, {51424, "Java Applet"}, {0, nullptr},
    {51426, "Form"}, {51427, "Form Control"}, {0, nullptr},
    {51428, "Image Map"}, {51429, "Frame"},
};

constexpr ButtonTip kBrowserButtons[] = {
    {BrowserBack, "Back"}, {BrowserForward, "Forward"}, {BrowserRefresh, "Refresh"}, {BrowserStop, "Stop"},
    {BrowserHome, "Home"},
};

// Text and tips are written to the shared action, so they show wherever else that action is used.
// The given function must return an action for every id in the table, as the result is used
// unchecked.
void AddButtons(CMyToolBar& bar, const ActionOf& action, std::span<const ButtonTip> buttons)
{
    for (const ButtonTip& button : buttons) {
        if (button.id == 0) {
            bar.AddButton(0);
            continue;
        }
        QAction* command = action(button.id);
        command->setText(QString::fromLatin1(button.tip));
        command->setToolTip(QString::fromLatin1(button.tip));
        command->setStatusTip(QString::fromLatin1(button.tip));
        bar.AddButton(command);
    }
}

// A click on the button runs its command (51401) or, with instant, opens the menu.
void MakeDropDown(CMyToolBar& bar, int id, bool instant)
{
    // The button is looked up on the bar by its id, so the buttons must have been added before; an
    // id without a tool button is skipped.
    auto* button = qobject_cast<QToolButton*>(bar.GetButtonWidget(id));
    if (button == nullptr)
        return;
    auto* menu = new QMenu(button);
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, id] {
        // Removes the items of the last opening, which would otherwise pile up, and their
        // connections with them.
        menu->clear();
        FillHtmlDropDownMenu(id, menu);
    });
    button->setMenu(menu);
    button->setPopupMode(instant ? QToolButton::InstantPopup : QToolButton::MenuButtonPopup);
}

} // namespace

QString HtmlToolbarTip(int id)
{
    for (const auto& list : {std::span<const ButtonTip>(kHtmlButtons), std::span<const ButtonTip>(kBrowserButtons)}) {
        for (const ButtonTip& button : list) {
            // The id 0 marks separators, which have no tip, so it is not treated as a command.
            if (button.id == id && id != 0)
                return QString::fromLatin1(button.tip);
        }
    }
    return {};
}

void SetupHtmlToolbar(CMyToolBar& bar, const ActionOf& action)
{
    // Emptying the bar first lets a second call rebuild it instead of adding every button twice.
    bar.clear();
    AddButtons(bar, action, kHtmlButtons);
    bar.SetBitmap(kHtmlBitmap);
    MakeDropDown(bar, HtmlPreviewInBrowser, false);
    for (int id : {HtmlHeading, HtmlImage, HtmlItemList, HtmlFormControl})
        MakeDropDown(bar, id, true);
    // Placed after SetBitmap because the icon the action has at this moment becomes the fallback
    // picture.
    UpdateHtmlToolbarIcon(action(HtmlPreviewInBrowser));
    bar.NotifyResize();
}

void SetupBrowserToolbar(CMyToolBar& bar, const ActionOf& action)
{
    bar.clear();
    AddButtons(bar, action, kBrowserButtons);
    bar.SetBitmap(kBrowserBitmap);
    // The command states enable them while a preview is shown.
    for (const ButtonTip& button : kBrowserButtons)
        action(button.id)->setEnabled(false);
}

void AddWebAddressBox(CMyToolBar& bar, std::function<CDocument*()> activeDocument)
{
    auto* box = new CToolbarWebAddrCombo([activeDocument = std::move(activeDocument)](const QUrl& url) {
        // The document is asked for at each address entered, not when the box is made, so the box
        // follows the active document. With no preview shown the address is dropped.
        if (CMyWebView* preview = ShownPreview(activeDocument ? activeDocument() : nullptr))
            preview->Navigate(url);
    }, &bar);
    box->setFixedWidth(kAddressBoxWidth);
    box->setToolTip(QStringLiteral("Address"));
    bar.addWidget(box);
}

QIcon BrowserIcon(const QString& browserPath)
{
    QString program = browserPath;
    // A name without a slash is searched for on the system's program path, while a path is taken
    // as given. So "mybrowser" can become /usr/bin/mybrowser, and its theme icon is then looked up
    // as "mybrowser".
    if (!program.isEmpty() && !program.contains(u'/'))
        program = QStandardPaths::findExecutable(program);
    // A browser that is not installed keeps the button's own picture, without a search of the icon theme.
    if (!IsProgramPath(program))
        return {};
    // An installed browser usually names its theme icon after its program.
    const QIcon themed = QIcon::fromTheme(QFileInfo(program).completeBaseName());
    // A theme without that icon leaves the picture to the file icon provider.
    return themed.isNull() ? QFileIconProvider().icon(QFileInfo(program)) : themed;
}

void UpdateHtmlToolbarIcon(QAction* previewInBrowser)
{
    // With no browser configured the button keeps the picture it has.
    if (previewInBrowser == nullptr || Settings->browsers.empty())
        return;
    // Looking the browser up in the icon theme is slow: done when the button is first drawn.
    const QString path = Settings->browsers.front().browserPath;
    const QIcon fallback = previewInBrowser->icon();
    // The function runs later, at drawing time, so it holds copies of the path and the old icon
    // instead of reading the settings, which may have changed by then.
    previewInBrowser->setIcon(DeferredIcon([path, fallback] {
        const QIcon icon = BrowserIcon(path);
        return icon.isNull() ? fallback : icon;
    }));
}

void SetupHtmlToolbars(MainToolBars& bars, CommandActions& actions, std::function<CDocument*()> activeDocument)
{
    const ActionOf action = [&actions](int id) { return actions.Action(id); };
    // Both bars must exist already, since the pointers are used without a test.
    CMyToolBar* html = bars.GetToolBar(MainToolBars::HtmlBar);
    SetupHtmlToolbar(*html, action);
    SetupBrowserToolbar(*bars.GetToolBar(MainToolBars::BrowserBar), action);
    // Has to follow SetupBrowserToolbar, which clears the bar and would take the address box away.
    AddWebAddressBox(*bars.GetToolBar(MainToolBars::BrowserBar), std::move(activeDocument));
    if (auto* window = qobject_cast<QMainWindow*>(html->parentWidget()))
        window->insertToolBarBreak(html);
}
