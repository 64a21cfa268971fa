// The External Tools page: edits in place, the list operations, the placeholder menus, Apply and Cancel.
#include "options/pages/OptionPageExtTool.h"

#include "core/settings/AppSettings.h"
#include "core/settings/SettingsChanged.h"
#include "options/pages/PageInteraction.h"
#include "platform/Win32xx/WndBase.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Sets the title and command line only; the other fields keep the defaults of ExternalTool. Tests
// that need more, such as a start folder, set it afterwards.
ExternalTool Tool(const char* title, const char* cmdLine)
{
    ExternalTool tool;
    tool.title = QString::fromLatin1(title);
    tool.cmdLine = QString::fromLatin1(cmdLine);
    return tool;
}

// Reads through the global Settings rather than a local object, so it may be called only while a
// SettingsScope is alive. The titles come in stored order, which is how the tests see a move.
QStringList Titles()
{
    QStringList titles;
    for (const ExternalTool& tool : Settings->externalTools)
        titles << tool.title;
    return titles;
}

// T must be the control's class or a base of it, as qobject_cast gives null for anything else.
// Plain QWidget is enough where only the enabled state is read.
template <typename T>
T* Control(QWidget* page, int id)
{
    return qobject_cast<T*>(Win32xx::FindDlgItem(page, id));
}

} // namespace

// Every case builds a page over its start list, selects a row, runs one action, then checks that
// four things agree: the stored tools, the rows of the list, the two arrow buttons and the boxes
// for the current tool.
TEST(OptionPageExtTool, ListOperationsButtonStatesAndShownTool)
{
    struct Case {
        const char* what;
        std::vector<ExternalTool> start;
        // -1 stands for no current row, which is the only choice for an empty list.
        int select;
        std::function<void(COptionPageExtTool&)> act;
        QStringList titles;
        bool upEnabled;
        bool downEnabled;
    };
    // Shared by reference between the file picker answer below and the Add cases, which set it
    // just before calling Add. It is declared before both, so it outlives them.
    QString chosen;
    // The first callback returns chosen whatever it is asked, so no real dialog opens. The second
    // reports that no modifier key is held.
    PageInteraction::Scope answers([&](QWidget*, PageInteraction::FileMode, const QString&, const QString&) { return chosen; },
                                   [] { return Qt::KeyboardModifiers(); });
    const std::vector<ExternalTool> three = {Tool("a", "/bin/a"), Tool("b", "/bin/b"), Tool("c", "/bin/c")};
    const auto none = [](COptionPageExtTool&) {};
    // Some cases end on a row that the action picked. Deleting b from a, b, c leaves c on row 1,
    // now the last, so Up is enabled and Down is not. Adding /usr/bin/make.sh appends a tool
    // titled "make", without folder or extension, and selects it as row 3. A cancelled dialog
    // still leaves a new tool, titled NewTool. Moving the last tool down, or acting on an empty
    // list, changes nothing.
    const Case cases[] = {
        {"one tool", {Tool("a", "/bin/a")}, 0, none, {"a"}, false, false},
        {"first of three", three, 0, none, {"a", "b", "c"}, false, true},
        {"middle of three", three, 1, none, {"a", "b", "c"}, true, true},
        {"last of three", three, 2, none, {"a", "b", "c"}, true, false},
        {"up from the middle", three, 1, [](COptionPageExtTool& p) { p.Move(-1); }, {"b", "a", "c"}, false, true},
        {"down from the last", three, 2, [](COptionPageExtTool& p) { p.Move(1); }, {"a", "b", "c"}, true, false},
        {"delete the middle shows the last", three, 1, [](COptionPageExtTool& p) { p.Delete(); }, {"a", "c"}, true, false},
        {"delete the only one clears the boxes", {Tool("a", "/bin/a")}, 0, [](COptionPageExtTool& p) { p.Delete(); }, {}, false, false},
        {"empty list", {}, -1, [](COptionPageExtTool& p) { p.Move(1); p.Delete(); }, {}, false, false},
        {"add, dialog cancelled", {}, -1, [&](COptionPageExtTool& p) { chosen.clear(); p.Add(); }, {"NewTool"}, false, false},
        {"add make.sh", three, 0, [&](COptionPageExtTool& p) { chosen = QStringLiteral("/usr/bin/make.sh"); p.Add(); },
         {"a", "b", "c", "make"}, true, false},
    };
    for (const Case& c : cases) {
        AppSettings settings;
        SettingsScope scope(settings);
        settings.externalTools = c.start;
        COptionPageExtTool page;
        std::unique_ptr<QWidget> widget(page.Build(nullptr));
        auto* list = Control<QListWidget>(widget.get(), COptionPageExtTool::kListId);
        list->setCurrentRow(c.select);
        c.act(page);
        EXPECT_EQ(Titles(), c.titles) << c.what;
        // An assertion that stops the test, because the loop below uses the row number as an index
        // into the expected titles.
        ASSERT_EQ(list->count(), c.titles.size()) << c.what;
        for (int i = 0; i < list->count(); ++i)
            EXPECT_EQ(list->item(i)->text(), c.titles[i]) << c.what;
        EXPECT_EQ(Control<QWidget>(widget.get(), COptionPageExtTool::kUpId)->isEnabled(), c.upEnabled) << c.what;
        EXPECT_EQ(Control<QWidget>(widget.get(), COptionPageExtTool::kDownId)->isEnabled(), c.downEnabled) << c.what;
        const int row = list->currentRow();
        // With no current row the boxes must match an empty tool, so text of a deleted tool may
        // not linger in them.
        const ExternalTool shown = row >= 0 ? settings.externalTools[static_cast<size_t>(row)] : ExternalTool();
        EXPECT_EQ(Control<QLineEdit>(widget.get(), COptionPageExtTool::kTitleId)->text(), shown.title) << c.what;
        EXPECT_EQ(Control<QLineEdit>(widget.get(), COptionPageExtTool::kCmdLineId)->text(), shown.cmdLine) << c.what;
    }
}

// Edits go straight into the settings here, without waiting for Apply, so Cancel has to restore
// the whole list: the edited fields, the flags and a deleted tool.
TEST(OptionPageExtTool, ControlsStoreIntoTheSelectedToolAndCancelPutsTheListBack)
{
    AppSettings settings;
    SettingsScope scope(settings);
    settings.externalTools = {Tool("a", "/bin/a"), Tool("b", "/bin/b")};
    // A copy, taken before the page exists, since the page changes the list in place.
    const std::vector<ExternalTool> before = settings.externalTools;
    COptionPageExtTool page;
    std::unique_ptr<QWidget> widget(page.Build(nullptr));
    auto* list = Control<QListWidget>(widget.get(), COptionPageExtTool::kListId);
    list->setCurrentRow(1);
    // Selecting a row fills the boxes from code, and that must not be taken for typing.
    EXPECT_FALSE(page.HasChanges()) << "showing a tool is no change";

    struct Field {
        int id;
        QString ExternalTool::*field;
    };
    const Field fields[] = {{COptionPageExtTool::kTitleId, &ExternalTool::title},
                            {COptionPageExtTool::kCmdLineId, &ExternalTool::cmdLine},
                            {COptionPageExtTool::kParameterId, &ExternalTool::parameter},
                            {COptionPageExtTool::kInitDirId, &ExternalTool::initDir},
                            {COptionPageExtTool::kIconId, &ExternalTool::icon}};
    // The text typed is "v" plus the control's id, so each field gets a different value and text
    // stored in the wrong field is noticed.
    for (const Field& f : fields) {
        auto* box = Control<QLineEdit>(widget.get(), f.id);
        box->setFocus();
        // Selecting the old text first makes the typed keys replace it instead of adding to it.
        box->selectAll();
        QTest::keyClicks(box, QStringLiteral("v%1").arg(f.id));
        EXPECT_EQ(settings.externalTools[1].*f.field, QStringLiteral("v%1").arg(f.id)) << f.id;
    }
    Control<QCheckBox>(widget.get(), COptionPageExtTool::kShowOutputId)->setChecked(true);
    Control<QCheckBox>(widget.get(), COptionPageExtTool::kShowWindowId)->setChecked(true);
    EXPECT_EQ(settings.externalTools[1].showOutput, 1);
    EXPECT_EQ(settings.externalTools[1].showWindow, 1);
    // The row in the list follows the title as it is typed, while the tool that isn't selected
    // stays as it was.
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("v%1").arg(COptionPageExtTool::kTitleId));
    EXPECT_EQ(settings.externalTools[0].title, QStringLiteral("a"));
    EXPECT_TRUE(page.HasChanges());

    // Back to the first tool and again: the boxes show what was stored.
    list->setCurrentRow(0);
    list->setCurrentRow(1);
    EXPECT_EQ(Control<QLineEdit>(widget.get(), COptionPageExtTool::kParameterId)->text(),
              QStringLiteral("v%1").arg(COptionPageExtTool::kParameterId));

    // The edited tool is the current one, so this removes it. Cancel must then bring it back with
    // its first values, not the typed ones.
    page.Delete();
    page.Cancel();
    ASSERT_EQ(settings.externalTools.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(settings.externalTools[i].title, before[i].title);
        EXPECT_EQ(settings.externalTools[i].cmdLine, before[i].cmdLine);
        EXPECT_EQ(settings.externalTools[i].parameter, before[i].parameter);
        EXPECT_EQ(settings.externalTools[i].showOutput, before[i].showOutput);
    }
}

TEST(OptionPageExtTool, PlaceholderMenus)
{
    // selectStart is also the caret position when selectLength is 0. A caret of -1 means the
    // position isn't checked.
    struct Case {
        const char* what;
        QString text;
        int selectStart;
        int selectLength;
        int item;
        QString expected;
        int caret;
    };
    // In the first case the X at position 3 gives way to the two characters of %f, so the caret
    // ends at 3 + 2 = 5. In the second nothing is selected and %w goes in at position 3, again
    // ending at 5. Item -1 is a menu closed without a choice.
    const Case cases[] = {
        {"into the selection", "-a X -b", 3, 1, 0, "-a %f -b", 5},
        {"at the caret", "-a ", 3, 0, 4, "-a %w", 5},
        {"dismissed", "-a", 1, 1, -1, "-a", -1},
    };
    for (const Case& c : cases) {
        AppSettings settings;
        SettingsScope scope(settings);
        settings.externalTools = {Tool("a", "/bin/a")};
        COptionPageExtTool page;
        std::unique_ptr<QWidget> widget(page.Build(nullptr));
        auto* parameter = Control<QLineEdit>(widget.get(), COptionPageExtTool::kParameterId);
        // Text set from code has to reach the tool as well: in the dismissed case nothing else
        // puts "-a" there.
        parameter->setText(c.text);
        parameter->setSelection(c.selectStart, c.selectLength);
        if (c.selectLength == 0)
            parameter->setCursorPosition(c.selectStart);
        parameter->clearFocus();   // the button takes the focus
        // The insertion must still find the selection or caret that the box had before it lost the
        // focus.
        page.InsertParameter(c.item);
        EXPECT_EQ(settings.externalTools[0].parameter, c.expected) << c.what;
        if (c.caret >= 0) {
            EXPECT_EQ(parameter->cursorPosition(), c.caret) << c.what;
        }
    }

    AppSettings settings;
    SettingsScope scope(settings);
    settings.externalTools = {Tool("a", "/bin/a")};
    settings.externalTools[0].initDir = QStringLiteral("/somewhere");
    COptionPageExtTool page;
    std::unique_ptr<QWidget> widget(page.Build(nullptr));
    // Unlike the parameter menu, this one replaces the whole folder: /somewhere becomes %p, not
    // /somewhere%p. Choosing -1 leaves the folder alone.
    page.SetFolderPlaceholder(1);
    EXPECT_EQ(settings.externalTools[0].initDir, QStringLiteral("%p"));
    page.SetFolderPlaceholder(-1);
    EXPECT_EQ(settings.externalTools[0].initDir, QStringLiteral("%p"));
}

// Counts the announcements for the external tools section. Selecting another row is no change, so
// the first Apply stays silent.
TEST(OptionPageExtTool, ApplyAnnouncesTheToolsOnlyAfterAChange)
{
    AppSettings settings;
    SettingsScope scope(settings);
    settings.externalTools = {Tool("a", "/bin/a"), Tool("b", "/bin/b")};
    int announced = 0;
    QObject context;
    FollowSettings(&context, SettingsSection::ExternalTools, [&](SettingsSections) { ++announced; });
    COptionPageExtTool page;
    std::unique_ptr<QWidget> widget(page.Build(nullptr));
    Control<QListWidget>(widget.get(), COptionPageExtTool::kListId)->setCurrentRow(1);
    page.Apply();
    EXPECT_EQ(announced, 0);
    page.Move(-1);
    page.Apply();
    page.Apply();
    // Both calls after the move announce, 0 + 1 + 1 = 2: Apply doesn't clear the changed state.
    EXPECT_EQ(announced, 2);
}
