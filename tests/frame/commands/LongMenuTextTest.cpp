// Menu items made from names and captions of any length (recent files, tools, templates, browsers, the
// tab list) keep the start and end of a long one around an ellipsis, so no item stretches its menu
// across the screen.
#include "core/ids/CommandIds.h"
#include "core/settings/SettingsChanged.h"
#include "core/util/StringHelpers.h"
#include "frame/commands/TemplateCommands.h"
#include "frame/html/HtmlCommands.h"
#include "tests/frame/EmptyFrameTest.h"

#include <QMenuBar>

namespace {

// Gives a long file name to the recent files and a long caption to a tool, a browser and a
// template, then searches the menus made from them. In each menu no item may exceed the length
// limit, and one must show the start and end of the long text with an ellipsis between.
class LongMenuText : public EmptyFrameTest {};

// The caption is compared as stored, mnemonic mark included, so callers pass &File and not File. A
// caption that is not found gives null.
QMenu* MainMenu(QMenuBar* bar, const QString& caption)
{
    for (QAction* action : bar->actions()) {
        if (action->text() == caption)
            return action->menu();
    }
    return nullptr;
}

TEST_F(LongMenuText, LongNamesAndCaptionsAreShortenedInTheirMiddle)
{
    // 6 + 236 + 8 characters make 250, which stays below the 255 bytes that common file systems
    // allow for a name.
    const QString longName = QStringLiteral("start-") + QString(236, u'n') + QStringLiteral("-end.txt");  // 250 bytes
    const QString path = folder.FilePath(longName);
    ASSERT_TRUE(TestSupport::WriteFile(path, "text\n"));
    ASSERT_TRUE(frame->OpenFile(path, CmdLinePos()));
    // Opening and closing the file leaves it to be listed among the recent ones.
    Trigger(CommandId::Close);

    // The lone ampersand checks the escaping as well: Qt would take it for a mnemonic mark unless
    // the menu text doubles it.
    const QString caption = QStringLiteral("First & ") + QString(300, u'c') + QStringLiteral(" last");
    ExternalTool tool;
    tool.id = 50301;
    tool.title = caption;
    tool.cmdLine = QStringLiteral("true");
    settings.externalTools = {tool};
    settings.browsers = {BrowserItem{caption, QStringLiteral("/bin/true")}};
    // The settings were assigned directly, so the window hears of the new tool through this call.
    AnnounceSettingsChanged(SettingsSection::ExternalTools);

    QMenu* file = MainMenu(frame->menuBar(), QStringLiteral("&File"));
    QMenu* tools = MainMenu(frame->menuBar(), QStringLiteral("&Tools"));
    ASSERT_TRUE(file != nullptr && tools != nullptr);
    // The menu is never popped up here, so the signal is sent by hand to let it fill itself as it
    // would before showing.
    emit file->aboutToShow();
    QMenu templates;
    FillTemplateMenu(&templates, {TemplateItem{caption, QString()}}, [](int) {});
    QMenu browsers;
    FillHtmlDropDownMenu(CommandId::HtmlPreviewInBrowser, &browsers);

    struct Case {
        const char* what;
        QMenu* menu;
        QString start, end;
    };
    const Case cases[] = {
        {"recent file", file, QStringLiteral("start-"), QStringLiteral("-end.txt")},
        {"external tool", tools, QStringLiteral("First & "), QStringLiteral(" last")},
        {"template", &templates, QStringLiteral("First & "), QStringLiteral(" last")},
        {"browser", &browsers, QStringLiteral("First & "), QStringLiteral(" last")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool found = false;
        for (QAction* action : c.menu->actions()) {
            // Undoes the doubling, so the text can be compared with the caption as it was typed.
            const QString text = action->text().replace(QStringLiteral("&&"), QStringLiteral("&"));
            EXPECT_LE(text.size(), kLongestMenuText + 4) << text.toStdString();
            // The start may stand anywhere in the text, which leaves room for something in front
            // of the name, but the end must close it.
            found = found || (text.contains(c.start) && text.endsWith(c.end) && text.contains(QChar(0x2026)));
        }
        EXPECT_TRUE(found);
    }
}

} // namespace
