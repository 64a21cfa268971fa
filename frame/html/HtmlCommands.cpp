// The HTML and browser toolbar commands.
#include "frame/html/HtmlCommands.h"

#include "controls/SymbolPopup.h"
#include "controls/filedialogs/FileDialog.h"
#include "controls/TablePopup.h"
#include "controls/WebColorPopup.h"
#include "core/document/Document.h"
#include "core/ids/CommandIds.h"
#include "core/services/IMainFrame.h"
#include "core/services/Services.h"
#include "core/settings/AppSettings.h"
#include "core/textview/TextEditView.h"
#include "core/util/Log.h"
#include "core/util/StringHelpers.h"
#include "frame/commands/CommandRouter.h"
#include "frame/html/HtmlSnippets.h"
#include "frame/html/HtmlToolbar.h"
#include "frame/preview/BrowserCfgDlg.h"
#include "platform/Win32xx/Resource.h"
#include "frame/preview/HtmlPreview.h"
#include "frame/preview/MyWebView.h"

#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QPointer>

namespace {

// Carries out the HTML toolbar's and the browser toolbar's commands and fills the drop-down menus
// of the HTML buttons. RegisterHtmlCommands must run first: it installs one handler per id range
// and keeps the function that finds the active document, which browser menu choices need because
// they run outside those handlers. OnHtmlToolbar tries the previews, then the snippets, then the
// menus, and last the popups and the image file dialog. A menu item other than a browser entry
// only sends its own id back as a command.
struct HtmlMenuItem {
    int id;  // 0: a separator
    const char* text;
    int icon;  // icon resource, 0 for none
};

// The lists are static, so the returned pointer stays valid. Null means that the id has no fixed
// menu, and OnHtmlToolbar uses that as its test; the browser menu is not here because its items
// come from the settings.
const std::vector<HtmlMenuItem>* HtmlDropDownItems(int id)
{
    static const std::vector<HtmlMenuItem> heading = {{51430, "H1", 0}, {51431, "H2", 0}, {51432, "H3", 0},
                                                      {51433, "H4", 0}, {51434, "H5", 0}, {51435, "H6", 0}};
    static const std::vector<HtmlMenuItem> image = {{51451, "Image Tag", 0}, {51452, "Image From File", 0}};
    static const std::vector<HtmlMenuItem> list = {
        {51448, "UnOrdered List", 0}, {51449, "Ordered List", 0}, {51450, "DefinatioOn List", 0}};
    static const std::vector<HtmlMenuItem> form = {
        {51436, "Text Box", 310}, {51440, "Text Area", 309}, {51443, "Password Box", 306}, {0, nullptr, 0},
        {51446, "Button", 299}, {51441, "Reset Button", 307}, {51442, "Commit Button", 308}, {51445, "Image", 303},
        {0, nullptr, 0}, {51438, "Radio Button", 305}, {51439, "Check Box", 300}, {0, nullptr, 0},
        {51447, "Dropdown", 301}, {51444, "Hidden Field", 302}};
    switch (id) {
    case 51409: return &heading;
    case 51410: return &image;
    case 51419: return &list;
    case 51427: return &form;
    default: return nullptr;
    }
}

// The main window's active document, for the menus that run after their command returned.
std::function<CDocument*()>& ActiveDocument()
{
    // A function-local static is empty until RegisterHtmlCommands fills it, so callers test it
    // before calling it.
    static std::function<CDocument*()> active;
    return active;
}

QWidget* DialogOwner()
{
    // Asked for at the moment a dialog opens; it is null while no window of the application is
    // active.
    return QApplication::activeWindow();
}

void ConfigureBrowsers()
{
    // The function given to the dialog renews the preview button's picture, which depends on the
    // first browser in the settings.
    CBrowserCfgDlg dialog([] { UpdateHtmlToolbarIcon(Services::Frame().GetCommandAction(CommandId::HtmlPreviewInBrowser)); });
    dialog.DoModal(DialogOwner());
}

// The browser menu's choice: 1 configures, 2 and up preview in browser (choice - 2).
void OnBrowserMenuChoice(int choice)
{
    if (choice == kBrowserConfigChoice) {
        ConfigureBrowsers();
        return;
    }
    CDocument* doc = ActiveDocument() ? ActiveDocument()() : nullptr;
    const auto index = static_cast<std::size_t>(choice - kFirstBrowserChoice);
    // The list can have changed since the menu was filled, so the index is checked against the
    // current one. Choice 3 gives index 1, the second browser. A choice below 2 would wrap to a
    // huge unsigned index, and the first comparison keeps it out as well.
    if (doc != nullptr && choice >= kFirstBrowserChoice && index < Settings->browsers.size())
        PreviewInBrowser(*doc, Settings->browsers[index]);
}

// Shows a drop-down menu at the mouse (a command without its button).
void ShowHtmlMenu(QWidget* frame, int id)
{
    QMenu menu(frame);
    FillHtmlDropDownMenu(id, &menu);
    // Blocks until the menu closes, which is why the menu can live on the stack.
    menu.exec(QCursor::pos());
}

int OnHtmlToolbar(int id, QWidget* frame, CDocument* doc)
{
    if (doc == nullptr)
        return 1;
    // The two previews need only a document, so they come before the test for a text view that the
    // other commands depend on.
    if (id == CommandId::HtmlPreview)
        return ShowHtmlPreview(*doc);
    if (id == CommandId::HtmlPreviewInBrowser) {
        // With no browser configured the command opens the configuration instead, and does not go
        // on to a preview after it.
        if (Settings->browsers.empty())
            ConfigureBrowsers();
        else
            PreviewInBrowser(*doc, Settings->browsers.front());
        return 1;
    }
    CTextEditView* view = Services::Frame().GetActiveTextView();
    if (view == nullptr)
        return 1;
    if (const HtmlSnippet* snippet = FindHtmlSnippet(id)) {
        InsertHtmlSnippet(*view, *snippet);
        return 1;
    }
    if (HtmlDropDownItems(id) != nullptr) {
        ShowHtmlMenu(frame, id);
        return 1;
    }
    CGridPopup* popup = nullptr;
    switch (id) {
    case CommandId::HtmlColor:
        popup = new CWebColorPopup(view, QStringLiteral("Default"), QStringLiteral("More..."));
        break;
    case CommandId::HtmlSpecialCharacter:
        popup = new CSymbolPopup(view);
        break;
    case CommandId::HtmlTable:
        popup = new CTablePopup(view, QStringLiteral("Cancel"));
        break;
    case 51452: {
        // The view and its document can close while the file dialog is open: nothing is inserted then.
        const QPointer<CTextEditView> alive(view);
        // Both strings are taken before the dialog opens, as doc is a plain pointer and is not
        // touched afterwards.
        const QString folder = doc->GetDirectory();
        // An untitled document still gives the dialog a folder to start in, but with an empty base
        // the tag gets the image's full path instead of a relative one.
        const QString base = doc->IsUntitled() ? QString() : folder;
        const QString image = CFileDialog::ChooseFile(frame, CFileDialog::Purpose::Open, folder,
                                                      QStringLiteral("Image Files (*.jpg *.jpeg *.jpe *.png *.gif *.bmp)"));
        if (!image.isEmpty() && alive != nullptr)
            InsertImageTag(*view, image, base);
        return 1;
    }
    default:
        return 1;
    }
    // Only the three popup cases leave the switch by break; the others return, so popup is set
    // here.
    popup->Create(QCursor::pos());
    return 1;
}

int OnBrowserToolbar(int id, CDocument* doc)
{
    // The buttons act on the preview shown for this document; without one the command counts as
    // handled and does nothing.
    CMyWebView* pane = ShownPreview(doc);
    if (pane == nullptr)
        return 1;
    switch (id) {
    case CommandId::BrowserBack: pane->GoBack(); break;
    case CommandId::BrowserForward: pane->GoForward(); break;
    case CommandId::BrowserRefresh: pane->Refresh(); break;
    case CommandId::BrowserStop: pane->Stop(); break;
    case CommandId::BrowserHome: pane->GoHome(); break;
    case CommandId::BrowserBlank: pane->NavigateBlank(); break;
    default: break;
    }
    return 1;
}

} // namespace

void FillHtmlDropDownMenu(int id, QMenu* menu)
{
    // Items are added to whatever the menu holds, so a caller that reuses a menu has to clear it
    // first. An id without a menu adds nothing.
    if (id == CommandId::HtmlPreviewInBrowser) {
        QAction* config = menu->addAction(Win32xx::LoadIconResource(313), QStringLiteral("Browser Config..."));
        QObject::connect(config, &QAction::triggered, config, [] { OnBrowserMenuChoice(kBrowserConfigChoice); });
        menu->addSeparator();
        const std::vector<BrowserItem> browsers = Settings->browsers;
        for (std::size_t i = 0; i < browsers.size(); ++i) {
            QAction* item = menu->addAction(BrowserIcon(browsers[i].browserPath), UserMenuCaption(browsers[i].menuText));
            // The item carries its position, not the browser: the first entry gets 2, the second
            // 3, and OnBrowserMenuChoice turns that back into an index.
            const int choice = kFirstBrowserChoice + static_cast<int>(i);
            QObject::connect(item, &QAction::triggered, item, [choice] { OnBrowserMenuChoice(choice); });
        }
        return;
    }
    const std::vector<HtmlMenuItem>* items = HtmlDropDownItems(id);
    if (items == nullptr)
        return;
    for (const HtmlMenuItem& item : *items) {
        if (item.id == 0) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(QString::fromLatin1(item.text));
        if (item.icon != 0)
            action->setIcon(Win32xx::LoadIconResource(item.icon));
        const int command = item.id;
        // With the action itself as context, the connection ends when the menu is cleared or
        // destroyed.
        QObject::connect(action, &QAction::triggered, action, [command] { Services::Frame().SendCommand(command); });
    }
}

void RegisterHtmlCommands(CommandRouter& router, QWidget* frame, std::function<CDocument*()> activeDocument)
{
    ActiveDocument() = activeDocument;
    // The document is looked up on every command, so each one works on the document active at that
    // time. The frame pointer is captured as it is and must outlive the handlers.
    router.SetRangeHandler(CommandRanges::HtmlToolbar,
                           [frame, activeDocument](int id) { return OnHtmlToolbar(id, frame, activeDocument()); });
    router.SetRangeHandler(CommandRanges::BrowserToolbar,
                           [activeDocument](int id) { return OnBrowserToolbar(id, activeDocument()); });
}
