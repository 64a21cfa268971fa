// The HTML and browser toolbar commands.
#include "frame/html/HtmlCommands.h"

#include "controls/SymbolPopup.h"
#include "controls/TablePopup.h"
#include "controls/WebColorPopup.h"
#include "core/document/Document.h"
#include "core/ids/CommandIds.h"
#include "core/services/IMainFrame.h"
#include "core/services/Services.h"
#include "core/settings/AppSettings.h"
#include "core/util/Log.h"
#include "frame/commands/CommandRouter.h"
#include "frame/html/HtmlSnippets.h"
#include "frame/preview/HtmlPreview.h"
#include "frame/preview/MyWebView.h"

#include <QCursor>
#include <QFileDialog>
#include <QMenu>

namespace {

struct HtmlMenuItem {
    int id;  // 0: a separator
    const char* text;
};

const std::vector<HtmlMenuItem>* HtmlDropDownMenu(int id)
{
    static const std::vector<HtmlMenuItem> heading = {{51430, "H1"}, {51431, "H2"}, {51432, "H3"},
                                                      {51433, "H4"}, {51434, "H5"}, {51435, "H6"}};
    static const std::vector<HtmlMenuItem> image = {{51451, "Image Tag"}, {51452, "Image From File"}};
    static const std::vector<HtmlMenuItem> list = {
        {51448, "UnOrdered List"}, {51449, "Ordered List"}, {51450, "DefinatioOn List"}};
    static const std::vector<HtmlMenuItem> form = {
        {51436, "Text Box"}, {51440, "Text Area"}, {51443, "Password Box"}, {0, nullptr},
        {51446, "Button"}, {51441, "Reset Button"}, {51442, "Commit Button"}, {51445, "Image"}, {0, nullptr},
        {51438, "Radio Button"}, {51439, "Check Box"}, {0, nullptr}, {51447, "Dropdown"}, {51444, "Hidden Field"}};
    switch (id) {
    case 51409: return &heading;
    case 51410: return &image;
    case 51419: return &list;
    case 51427: return &form;
    default: return nullptr;
    }
}

// Shows a drop-down menu at the mouse and sends the chosen command to the main window.
void ShowHtmlMenu(QWidget* frame, const std::vector<HtmlMenuItem>& items)
{
    QMenu menu(frame);
    for (const HtmlMenuItem& item : items) {
        if (item.id == 0)
            menu.addSeparator();
        else
            menu.addAction(QString::fromLatin1(item.text))->setData(item.id);
    }
    if (QAction* chosen = menu.exec(QCursor::pos()))
        Services::Frame().SendCommand(chosen->data().toInt());
}

void ShowBrowserMenu(QWidget* frame, CDocument& doc)
{
    if (Settings == nullptr)
        return;
    QMenu menu(frame);
    for (const BrowserItem& browser : Settings->browsers)
        menu.addAction(browser.menuText);
    if (QAction* chosen = menu.exec(QCursor::pos())) {
        const auto index = static_cast<std::size_t>(menu.actions().indexOf(chosen));
        if (index < Settings->browsers.size())
            PreviewInBrowser(doc, Settings->browsers[index]);
    }
}

int OnHtmlToolbar(int id, QWidget* frame, CDocument* doc)
{
    if (doc == nullptr)
        return 1;
    if (id == CommandId::HtmlPreview)
        return ShowHtmlPreview(*doc);
    if (id == CommandId::HtmlPreviewInBrowser) {
        if (Settings == nullptr || Settings->browsers.empty())
            ShowMessage(MessageInformation, "No browser is configured for previews.");
        else if (Settings->browsers.size() == 1)
            PreviewInBrowser(*doc, Settings->browsers.front());
        else
            ShowBrowserMenu(frame, *doc);
        return 1;
    }
    CTextEditView* view = Services::Frame().GetActiveTextView();
    if (view == nullptr)
        return 1;
    if (const HtmlSnippet* snippet = FindHtmlSnippet(id)) {
        InsertHtmlSnippet(*view, *snippet);
        return 1;
    }
    if (const std::vector<HtmlMenuItem>* menu = HtmlDropDownMenu(id)) {
        ShowHtmlMenu(frame, *menu);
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
        const QString image = QFileDialog::getOpenFileName(
            frame, QString(), doc->GetDirectory(), QStringLiteral("Image Files (*.jpg *.jpeg *.jpe *.png *.gif *.bmp)"));
        if (!image.isEmpty())
            InsertImageTag(*view, image, doc->IsUntitled() ? QString() : doc->GetDirectory());
        return 1;
    }
    default:
        return 1;
    }
    popup->Create(QCursor::pos());
    return 1;
}

int OnBrowserToolbar(int id, CDocument* doc)
{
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

void RegisterHtmlCommands(CommandRouter& router, QWidget* frame, std::function<CDocument*()> activeDocument)
{
    router.SetRangeHandler(CommandRanges::HtmlToolbar,
                           [frame, activeDocument](int id) { return OnHtmlToolbar(id, frame, activeDocument()); });
    router.SetRangeHandler(CommandRanges::BrowserToolbar,
                           [activeDocument](int id) { return OnBrowserToolbar(id, activeDocument()); });
}
