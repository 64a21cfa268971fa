// The HTML and browser toolbars in the main window: buttons in order with their pictures and tips, the
// drop-down menus, and which buttons a document enables.
#include "frame/html/HtmlToolbar.h"

#include "controls/MyToolBar.h"
#include "core/document/Document.h"
#include "core/ids/CommandIds.h"
#include "core/settings/AppSettings.h"
#include "frame/commands/CommandActions.h"
#include "frame/html/HtmlCommands.h"
#include "frame/toolbars/MainToolBars.h"
#include "frame/documents/DocumentManager.h"
#include "frame/tabs/FileTab.h"
#include "frame/tabs/FileTabbedMDI.h"
#include "frame/tabs/TabGroupArea.h"
#include "tests/frame/EmptyFrameTest.h"
#include "tests/support/UiWait.h"

#include <QImage>
#include <QMenu>
#include <QToolButton>
#include <QWidgetAction>

namespace {

using namespace CommandId;

// Drives the HTML and browser toolbars through the actions and buttons of a main frame that the
// base fixture supplies. Bar looks a toolbar up and ButtonIds flattens it to a list of ids for the
// layout check. The other tests go through GetCommandAction, which gives the action whose enabled
// state, check mark, tip and icon they read. Commands run by Trigger change the document or the
// preview, and the tab text shows which of the two is on screen. Two tests replace the browser
// list in the settings before they fill the menu or update the icon.
class HtmlToolbars : public EmptyFrameTest {
protected:
    CMyToolBar* Bar(int bar) { return frame->ToolBars().GetToolBar(bar); }
    // Separators become 0, and widget actions are skipped because they carry no button. A bar's
    // expected list therefore reads as groups of ids divided by zeros.
    std::vector<int> ButtonIds(int bar)
    {
        std::vector<int> ids;
        for (QAction* action : Bar(bar)->actions()) {
            if (qobject_cast<QWidgetAction*>(action) == nullptr)  // the address box
                ids.push_back(action->isSeparator() ? 0 : action->data().toInt());
        }
        return ids;
    }
};

TEST_F(HtmlToolbars, ButtonsStandInOrderWithPicturesAndTips)
{
    // The order is that of the bar and not of the numbers: 51425 stands between 51401 and 51402.
    EXPECT_EQ(ButtonIds(MainToolBars::HtmlBar),
              std::vector<int>({51400, 51401, 0, 51425, 51402, 51403, 51404, 51405, 0, 51406, 51407, 51408, 51409, 0,
                                51410, 51411, 51412, 51413, 51414, 0, 51415, 51416, 51417, 51418, 51419, 0, 51420,
                                51421, 51422, 0, 51423, 51424, 0, 51426, 51427, 0, 51428, 51429}));
    EXPECT_EQ(ButtonIds(MainToolBars::BrowserBar), std::vector<int>({51460, 51461, 51462, 51463, 51464}));
    for (int bar : {MainToolBars::HtmlBar, MainToolBars::BrowserBar}) {
        for (QAction* action : Bar(bar)->actions()) {
            if (!action->isSeparator() && qobject_cast<QWidgetAction*>(action) == nullptr) {
                EXPECT_FALSE(action->icon().isNull()) << action->data().toInt();
                EXPECT_FALSE(action->toolTip().isEmpty()) << action->data().toInt();
            }
        }
    }
    EXPECT_EQ(frame->GetCommandAction(HtmlBold)->toolTip(), QStringLiteral("Bold"));
    // isVisibleTo tells whether the bar would show once the frame does, so the frame need not be
    // on screen.
    EXPECT_TRUE(Bar(MainToolBars::HtmlBar)->isVisibleTo(frame.get()));
}

TEST_F(HtmlToolbars, DropDownsOpenTheirMenus)
{
    // MenuButtonPopup keeps a click action of its own and opens the menu from the arrow;
    // InstantPopup opens the menu on any press.
    const std::pair<int, QToolButton::ToolButtonPopupMode> dropDowns[] = {
        {HtmlPreviewInBrowser, QToolButton::MenuButtonPopup}, {HtmlHeading, QToolButton::InstantPopup},
        {HtmlImage, QToolButton::InstantPopup}, {HtmlItemList, QToolButton::InstantPopup},
        {HtmlFormControl, QToolButton::InstantPopup}};
    for (const auto& [id, mode] : dropDowns) {
        auto* button = qobject_cast<QToolButton*>(Bar(MainToolBars::HtmlBar)->GetButtonWidget(id));
        ASSERT_NE(button, nullptr) << id;
        EXPECT_EQ(button->popupMode(), mode) << id;
        ASSERT_NE(button->menu(), nullptr) << id;
    }
    // Filled directly into a local menu, so nothing has to pop up. The size is asserted first
    // because front() needs a non-empty list.
    QMenu form;
    FillHtmlDropDownMenu(HtmlFormControl, &form);
    ASSERT_EQ(form.actions().size(), 14);
    EXPECT_EQ(form.actions().front()->text(), QStringLiteral("Text Box"));
    EXPECT_FALSE(form.actions().front()->icon().isNull());
    // The second browser has an empty path and must still be listed by its name.
    settings.browsers = {{QStringLiteral("One"), QStringLiteral("/bin/true")}, {QStringLiteral("Two"), QString()}};
    QMenu browsers;
    FillHtmlDropDownMenu(HtmlPreviewInBrowser, &browsers);
    QStringList texts;
    for (QAction* action : browsers.actions())
        texts << (action->isSeparator() ? QStringLiteral("|") : action->text());
    EXPECT_EQ(texts, QStringList({"Browser Config...", "|", "One", "Two"}));
}

TEST_F(HtmlToolbars, ATextDocumentEnablesTheTagsAndOnlyAShownPreviewTheBrowserButtons)
{
    Trigger(HtmlBold);  // no document: nothing
    EXPECT_FALSE(frame->GetCommandAction(HtmlBold)->isEnabled());
    frame->NewFile();
    frame->UpdateCommandStates();
    EXPECT_TRUE(frame->GetCommandAction(HtmlBold)->isEnabled());
    EXPECT_TRUE(frame->GetCommandAction(HtmlPreview)->isEnabled());
    // Counts through the ids, so a new id placed between BrowserBack and BrowserHome is checked
    // too.
    for (int id = BrowserBack; id <= BrowserHome; ++id)
        EXPECT_FALSE(frame->GetCommandAction(id)->isEnabled()) << id;
}

TEST_F(HtmlToolbars, ThePreviewButtonShowsThePageTitleInTheTabUntilTheTextComesBack)
{
    const QString page = folder.FilePath(QStringLiteral("page.html"));
    // The title differs from the file name, so the tab text tells the preview from the text view.
    TestSupport::WriteFile(page, "<html><head><title>Shown Title</title></head><body>x</body></html>");
    OpenFileRequest request;  // without language files an unknown type would open in hex
    request.path = page;
    request.mode = OpenAsText;
    ASSERT_EQ(frame->Documents().OpenFile(request), 1);
    const auto tabText = [this] { return frame->TabGroups().MainGroup()->GetTab()->GetTabText(0); };
    Trigger(HtmlPreview);
    EXPECT_TRUE(frame->GetCommandAction(HtmlPreview)->isChecked());
    // The title arrives only after the page has loaded, so the tab is polled instead of read once.
    EXPECT_TRUE(UiWait::Until([&] { return tabText() == QStringLiteral("Shown Title"); })) << tabText().toStdString();
    EXPECT_TRUE(frame->GetCommandAction(BrowserRefresh)->isEnabled());
    EXPECT_FALSE(frame->GetCommandAction(HtmlBold)->isEnabled());
    // The same command switches back. The tab is read without waiting, so the file name must be
    // there when Trigger returns.
    Trigger(HtmlPreview);
    EXPECT_EQ(tabText(), QStringLiteral("page.html"));
}

TEST_F(HtmlToolbars, ThePreviewInBrowserButtonTakesTheBrowsersIconOrKeepsItsPicture)
{
    QAction* button = frame->GetCommandAction(HtmlPreviewInBrowser);
    // QIcon has no comparison, so the picture is kept as a QImage, which compares by pixels.
    const QImage picture = button->icon().pixmap(16, 16).toImage();
    // Put back at the end. The checks in between are EXPECTs, which let the test run on to that
    // line; a failing ASSERT would leave its browsers in the settings.
    const std::vector<BrowserItem> saved = Settings->browsers;
    struct Case {
        QString path;
        bool keepsPicture;
    };
    // "sh" comes last because every case works on the same action, and an icon it sets would still
    // be there for a case after it. For "sh" only a non-null icon is asked for.
    for (const Case& c : {Case{QStringLiteral("/nonexistent/browser"), true}, Case{QStringLiteral("-x"), true},
                          Case{QStringLiteral("sh"), false}}) {
        Settings->browsers = {BrowserItem{QStringLiteral("Browser"), c.path}};
        UpdateHtmlToolbarIcon(button);
        EXPECT_FALSE(button->icon().isNull()) << c.path.toStdString();
        if (c.keepsPicture) {
            EXPECT_EQ(button->icon().pixmap(16, 16).toImage(), picture) << c.path.toStdString();
        }
    }
    Settings->browsers = saved;
}

} // namespace
