// The App object and its menus as scripts use them.
#include "tests/scripting/ScriptTestSupport.h"
#include "core/util/AppGlobals.h"
#include "tests/support/TestSupport.h"

#include <QThread>

namespace {

using TestSupport::MessageCapture;

// Runs short scripts against the App object and checks both what they return and what they do to
// the program around them. Return values are compared as strings, while effects are read from the
// fixture's menu bar, its commands by menu id, its recorded prompts and the captured message
// boxes. A menu item's action is run either by triggering its QAction or by calling the command
// stored under its id. Tests that depend on the script time limit set it on the host before the
// script runs.
class AppObjectTest : public ScriptFixture {};

TEST_F(AppObjectTest, OffersExactlyItsMembersGloballyAndThroughApp)
{
    // Most rows turn an exception into a result string, so "no" means the script went on. The
    // appPath row expects "no" because the assignment does not throw.
    const struct {
        const char* script;
        const char* result;
    } cases[] = {
        {"typeof App.alert + typeof alert + typeof addMenu", "functionfunctionfunction"},
        {"try { App.close(); 'no' } catch (e) { e instanceof TypeError }", "true"},
        {"try { App.foo; 'no' } catch (e) { e instanceof TypeError }", "true"},
        {"try { App.destroy; 'no' } catch (e) { 'hidden' }", "hidden"},
        {"try { App.objectName; 'no' } catch (e) { 'hidden' }", "hidden"},
        {"try { App.appPath = 'x'; 'no' } catch (e) { 'read only' }", "no"},
        {"appPath === App.appPath", "true"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Eval(QString::fromUtf8(c.script)).toString(), QString::fromUtf8(c.result)) << c.script;
}

TEST_F(AppObjectTest, AppPathAlertAndPrompt)
{
    TestSupport::TempAppFolder folder;
    EXPECT_EQ(Eval(QStringLiteral("App.appPath")).toString(), folder.Path());
    MessageCapture messages;
    // The percent signs must arrive as typed, a missing argument shows an empty text, and the
    // number 12 is shown as "12".
    Eval(QStringLiteral("alert('50%d %n %s'); App.alert(); alert(12)"));
    EXPECT_EQ(messages.Texts(), (QStringList{QStringLiteral("50%d %n %s"), QString(), QStringLiteral("12")}));
    Eval(QStringLiteral("alert('x'.repeat(5000))"));
    // A long text is cut: 1023 of the 5000 characters reach the box.
    EXPECT_EQ(messages.Texts().last().size(), 1023);

    // No answer (nullopt) gives the script its default "abc", whereas an empty answer counts as
    // one and gives "", so the two must stay distinct.
    const struct {
        std::optional<QString> answer;
        const char* result;
    } answers[] = {{std::nullopt, "abc"}, {QStringLiteral("xyz"), "xyz"}, {QString(), ""}};
    for (const auto& p : answers) {
        answer = p.answer;
        EXPECT_EQ(Eval(QStringLiteral("prompt('Name?', 'abc')")).toString(), QString::fromUtf8(p.result));
    }
    // The recorded prompt holds the question and the default text, joined by "|".
    EXPECT_EQ(prompts.first(), QStringLiteral("Name?|abc"));
}

TEST_F(AppObjectTest, ScriptMenusGoBeforeWindowAndTheirItemsRunTheirActions)
{
    MessageCapture messages;
    // cfg and goItem are globals so that the action, which runs only after this script has ended,
    // can compare its "this" and its argument with them.
    const QJSValue result = Eval(QStringLiteral(
        "var calls = [];"
        "var first = App.addMenu('Tools \\u00e9');"
        "var cfg = {menuText: 'Go', menuId: 60001, menuAction: function(item) { calls.push(this === cfg, item === goItem); }};"
        "var goItem = first.addItem(cfg);"
        "first.addItem({menuText: 'Twice', menuId: 60001});"
        "first.addItem({menuText: 'Line', menuId: 0});"
        "first.addItem({menuText: 'Wrapped', menuId: 65537});"
        "first.addItem({menuText: 'Text id', menuId: '5'});"
        "first.addItem({menuId: 60002});"
        "first.addSeparator();"
        "var none = first.addItem();"
        "var second = addMenu({});"
        "addMenu();"
        "[none === undefined, typeof second.addItem].join()"));
    ASSERT_FALSE(result.isError()) << result.toString().toStdString();
    EXPECT_EQ(result.toString(), QStringLiteral("true,function"));
    // The object passed to the second addMenu has no menuText and gets the title "menuText";
    // addMenu() without an argument adds no menu.
    EXPECT_EQ(MenuTitles(), (QStringList{QStringLiteral("&File"), QStringLiteral("&Macro"), QStringLiteral("Tools \u00e9"),
                                         QStringLiteral("menuText"), QStringLiteral("&Window"), QStringLiteral("&Help")}));
    QStringList entries;
    for (QAction* item : bar.actions().at(2)->menu()->actions())
        entries << (item->isSeparator() ? QStringLiteral("-") : item->text() + u':' + item->data().toString());
    // Id 0 makes a separator whatever its text. 65537 wraps at 65536 to 1, and an item without
    // menuText is called "Item". "Twice" and "Text id" are refused and leave no entry, and
    // addItem() without an argument adds none either.
    EXPECT_EQ(entries, (QStringList{QStringLiteral("Go:60001"), QStringLiteral("-"), QStringLiteral("Wrapped:1"),
                                    QStringLiteral("Item:60002"), QStringLiteral("-")}));
    EXPECT_EQ(messages.Texts(),
              (QStringList{QStringLiteral("Menu Id 60001 for \"Twice\" has been assigned to another menu item already!"),
                           QStringLiteral("Menu Id for \"Text id\" should be specified in script file when invoking "
                                          "function \"addItem()\"")}));
    // The action pushes two comparisons, so "true,true" means it was called on its own
    // configuration object and was given the item that addItem returned.
    bar.actions().at(2)->menu()->actions().at(0)->trigger();
    EXPECT_EQ(Eval(QStringLiteral("calls.join()")).toString(), QStringLiteral("true,true"));
    // Without a "menuAction" nothing happens; a menu item has no members.
    commands.at(60002)();
    EXPECT_EQ(Eval(QStringLiteral("try { goItem.menuText; 'no' } catch (e) { e instanceof TypeError }")).toString(),
              QStringLiteral("true"));
    // Still the two messages from addItem: neither running the actions nor the caught TypeError
    // showed another box.
    EXPECT_EQ(messages.Texts().size(), 2);
}

TEST_F(AppObjectTest, MenusRefuseWhatCannotConfigureThem)
{
    const QJSValue result = Eval(QStringLiteral(
        "var r = [];"
        "try { addMenu(App); } catch (e) { r.push('app'); }"
        "try { addMenu(function() {}); } catch (e) { r.push('function'); }"
        "try { addMenu('m').addItem(App); } catch (e) { r.push('item'); }"
        "r.join()"));
    EXPECT_EQ(result.toString(), QStringLiteral("app,function,item"));
    // The four standing menus and the one titled "m"; the two refused addMenu calls left nothing
    // behind.
    EXPECT_EQ(bar.actions().size(), 5);
}

TEST_F(AppObjectTest, AMenuActionThatFailsIsReportedAndStaysUsable)
{
    MessageCapture messages;
    // n is raised before null.x throws, so it counts the runs although each of them fails.
    Eval(QStringLiteral("var n = 0; addMenu('m').addItem({menuId: 700, menuAction: function() { n++; null.x; }});"));
    commands.at(700)();
    commands.at(700)();
    EXPECT_EQ(Eval(QStringLiteral("n")).toInt(), 2);
    // Each failed run shows two boxes, first the script error with its line and then the general
    // failure, so two runs make four.
    ASSERT_EQ(messages.Texts().size(), 4);
    EXPECT_TRUE(messages.Texts().at(0).contains(QStringLiteral("line: 1"))) << messages.Texts().at(0).toStdString();
    EXPECT_EQ(messages.Texts().at(1), QStringLiteral("Failed to run the function!"));
}

TEST_F(AppObjectTest, AnEndlessMenuActionIsInterrupted)
{
    MessageCapture messages;
    // The loop ends only when this limit is reached, so a short one keeps the test quick.
    host.SetTimeBound(std::chrono::milliseconds(200));
    Eval(QStringLiteral("addMenu('m').addItem({menuId: 701, menuAction: function() { for (;;) {} }});"));
    commands.at(701)();
    ASSERT_EQ(messages.Texts().size(), 2);
    EXPECT_TRUE(messages.Texts().at(0).contains(QStringLiteral("stopped"))) << messages.Texts().at(0).toStdString();
    // The interruption must not stick to the engine: a later script has to run normally.
    EXPECT_EQ(Eval(QStringLiteral("1 + 1")).toInt(), 2);
}

// The boxes addItem shows are answered after longer than the limit; the time they stay open is not the
// script's, so the items after them are still made.
TEST_F(AppObjectTest, TheTimeAnItemsBoxStaysOpenDoesNotCountAgainstTheScript)
{
    QStringList boxes;
    const Platform::MessageBoxAnswerer previous =
        Platform::SetMessageBoxAnswerer([&boxes](const Platform::MessageBoxRequest& request) {
            boxes << request.text;
            // One wait of 2500 ms is already longer than the 1500 ms the script gets, so counting
            // even a single box would stop it.
            QThread::msleep(2500);
            return static_cast<int>(Platform::IdOk);
        });
    // Room for the script's own work on a loaded machine, well short of one box's wait.
    host.SetTimeBound(std::chrono::milliseconds(1500));
    const bool ran = host.ParseScriptText(QStringLiteral("var m = addMenu('m');"
                                                         "m.addItem({menuText: 'No id'});"
                                                         "m.addItem({menuText: 'First', menuId: 702});"
                                                         "m.addItem({menuText: 'Again', menuId: 702});"
                                                         "m.addItem({menuText: 'After', menuId: 703});"),
                                          QStringLiteral("boxes.js"));
    // Put back before any ASSERT can leave the test, because the answerer holds a reference to the
    // local list of boxes.
    Platform::SetMessageBoxAnswerer(previous);
    EXPECT_TRUE(ran);
    ASSERT_EQ(boxes.size(), 2) << boxes.join(u'\n').toStdString();
    EXPECT_TRUE(boxes.at(0).contains(QStringLiteral("should be specified")));
    EXPECT_TRUE(boxes.at(1).contains(QStringLiteral("has been assigned")));
    // The item after both boxes exists, so the script ran to its end.
    EXPECT_TRUE(commands.contains(703));
}

} // namespace
