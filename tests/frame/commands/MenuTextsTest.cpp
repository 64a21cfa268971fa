// What a user reads in the menus, the text view's context menu and the status bar's help part: no known typo, and
// a help sentence of its own for every menu command.
#include "core/document/Document.h"
#include "core/ids/CommandIds.h"
#include "core/services/ServiceScope.h"
#include "core/textview/TextEditView.h"
#include "core/services/TextViewMenuItem.h"
#include "frame/toolbars/CommandImages.h"
#include "panels/FileExplorer/ShellContextMenu.h"
#include "tests/frame/EmptyFrameTest.h"

#include <QMenuBar>
#include <QRegularExpression>
#include <QToolBar>

#include <functional>

namespace {

using namespace CommandId;

// Misspellings and Windows words that once reached the screen.
const char* const kKnownFaults[] = {
    "mulitple", "Sperator", "Seperator", "BomboBox", "Delet ", "Defination", "Extention", "Pixes",
    "Hightlight", "existed folder", "Projetct", "Tilte", "Alpah", "inforamtion", "ordred", "book mark",
    "Microsoft", "IE Engine", "Dos Prompt", "Go to Column",
};

// Matching is case-sensitive and by substring. A text is added once for each fault it holds, so
// one with two faults appears twice; an empty result means that nothing was found.
QStringList KnownFaultsIn(const QStringList& texts)
{
    // Needs word boundaries, which the plain substring search over the table cannot give: "Past"
    // is a fault, but "Paste" must pass.
    static const QRegularExpression past(QStringLiteral("\\bPast\\b"));
    QStringList found;
    for (const QString& text : texts) {
        for (const char* fault : kKnownFaults) {
            if (text.contains(QLatin1String(fault)))
                found << text;
        }
        if (past.match(text).hasMatch())
            found << text;
    }
    return found;
}

// Goes depth first and appends to the caller's list, a submenu's own caption before its contents.
// Actions without a text or tip add empty strings, which match no fault.
void CollectMenu(const QMenu* menu, QStringList& texts)
{
    for (QAction* action : menu->actions()) {
        texts << action->text() << action->statusTip();
        if (action->menu() != nullptr)
            CollectMenu(action->menu(), texts);
    }
}

void CollectItems(const std::vector<TextViewMenuItem>& items, QStringList& texts)
{
    for (const TextViewMenuItem& item : items) {
        texts << item.text;
        CollectItems(item.subItems, texts);
    }
}

class MenuTexts : public EmptyFrameTest {};

TEST_F(MenuTexts, NoKnownTypoInMenusPopupsTipsOrHelp)
{
    ServiceScope<IMainFrame> asFrame(*frame);
    QStringList texts;
    for (QAction* item : frame->menuBar()->actions()) {
        texts << item->text();
        if (item->menu() != nullptr)
            CollectMenu(item->menu(), texts);
    }
    // findChildren searches nested widgets too, so a toolbar need not be a direct child of the
    // frame.
    for (QToolBar* bar : frame->findChildren<QToolBar*>()) {
        for (QAction* action : bar->actions())
            texts << action->toolTip() << action->statusTip();
    }
    for (const ContextMenuItem& item : CShellContextMenu::BuildItems({QStringLiteral("/tmp/")}))
        texts << item.text;

    // The context menu is built by a text view, so a document has to be open first.
    Trigger(New);
    CTextEditView* view = frame->GetActiveTextView();
    ASSERT_NE(view, nullptr);
    QStringList textMenu;  // what a right click in the text offers
    CollectItems(view->BuildContextMenuItems(), textMenu);
    // Guards against a hollow pass: if the context menu came back empty, the typo check would have
    // nothing to object to.
    EXPECT_TRUE(textMenu.contains(QStringLiteral("Paste"))) << textMenu.join(u'|').toStdString();
    texts << textMenu;

    EXPECT_EQ(KnownFaultsIn(texts), QStringList());
}

TEST_F(MenuTexts, EveryMenuCommandHasAHelpSentenceBeyondItsCaption)
{
    // Failures are gathered over all menus, so one run names them all.
    QStringList missing;
    // A std::function, because the lambda has to call itself by name for submenus.
    std::function<void(const QMenu*)> walk = [&](const QMenu* menu) {
        for (QAction* action : menu->actions()) {
            if (action->menu() != nullptr) {
                walk(action->menu());
                continue;
            }
            if (action->isSeparator() || !action->isVisible() || !action->data().isValid())
                continue;
            // The caption only labels the report. For the word count, "Open file" splits into 2
            // parts and fails, "Open a file" gives 3 and passes; an empty tip also stays below 3
            // and is reported.
            const QString caption = ToolTipText(action->text(), QString());
            // A sentence: a few words, not the caption again.
            if (action->statusTip().split(u' ').size() < 3 || action->statusTip() == MenuHelpText(action->text()))
                missing << caption + QStringLiteral(": ") + action->statusTip();
        }
    };
    for (QAction* item : frame->menuBar()->actions()) {
        if (item->menu() != nullptr)
            walk(item->menu());
    }
    EXPECT_EQ(missing, QStringList());
}

} // namespace
