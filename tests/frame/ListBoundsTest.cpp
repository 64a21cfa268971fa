// The settings that bound how long a list may grow, as the settings describe them: each bounds the list it
// names when the list is read at start, when an entry is added and when OK on its options page changes it.
#include "tests/frame/EmptyFrameTest.h"

#include "core/ids/CommandIds.h"
#include "core/services/Registries.h"
#include "frame/documents/DocumentManager.h"
#include "frame/documents/RecentFileList.h"
#include "options/OptionParentDlg.h"
#include "options/pages/OptionPage.h"
#include "tests/support/UiWait.h"

#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <functional>
#include <map>
#include <stdexcept>

namespace {

const QString kData = QStringLiteral(QUILLDEX_SOURCE_DIR "/data/");

// A list a setting bounds, as the user reaches it in the main window.
struct BoundedList {
    // Puts one more entry on the list, the user's way; each call a new one.
    std::function<void(CMainFrame&, int serial)> add;
    // The entries the user is shown.
    std::function<QStringList(CMainFrame&)> shown;
};

// The File menu's recent files, as the menu shows them when it opens.
QStringList ShownRecentFiles(CMainFrame& frame)
{
    QAction* first = frame.GetCommandAction(CommandRanges::RecentFiles.first);
    for (QObject* object : first->associatedObjects())
        if (auto* menu = qobject_cast<QMenu*>(object))
            emit menu->aboutToShow();
    QStringList shown;
    for (int id = CommandRanges::RecentFiles.first; id <= CommandRanges::RecentFiles.last; ++id) {
        QAction* action = frame.GetCommandAction(id);
        if (action->isVisible() && action->isEnabled())
            shown << action->text();
    }
    return shown;
}

class ListBounds : public EmptyFrameTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QFile::copy(kData + "config.xml", folder.FilePath("config.xml")));
        ASSERT_TRUE(settings.LoadConfig());
        EmptyFrameTest::SetUp();
    }
    // The edit of the page that edits the setting, with the dialog on that page; null when no page does.
    static QLineEdit* FieldOf(COptionParentDlg& dialog, const int& member)
    {
        for (const Registries::OptionsPageEntry& entry : Registries::OptionsPagesInTreeOrder()) {
            auto* page = dynamic_cast<OptionPage*>(entry.page);
            if (page == nullptr || !dialog.ShowPageByNumber(page->Place().number))
                continue;
            if (QLineEdit* edit = page->NumberFieldOf(member))
                return edit;
        }
        return nullptr;
    }
    // The int setting of the settings in force that the description names so.
    static int& Member(const QString& where)
    {
        for (const AppSettings::DescribedField& described : Settings->DescribedFields())
            if (described.where == where)
                return **std::get_if<int*>(&described.field.member);
        throw std::logic_error("not described: " + where.toStdString());
    }
    // Types the number into the setting's field and presses OK.
    void TypeAndOk(const int& member, int value)
    {
        COptionParentDlg dialog(0, frame.get());
        dialog.Create();
        QLineEdit* edit = FieldOf(dialog, member);
        ASSERT_NE(edit, nullptr) << "no options page edits it";
        edit->clear();
        QTest::keyClicks(edit, QString::number(value));
        dialog.DispatchCommand(Win32xx::IDOK);
        ASSERT_FALSE(dialog.IsWindow());
    }

    TestSupport::MessageCapture capture{Platform::IdNo};
};

TEST_F(ListBounds, EachSettingThatBoundsAListBoundsItWhenReadWhenAddedToAndAfterOk)
{
    const std::map<QString, BoundedList> lists{
        {QStringLiteral("ConfMain/Misc/mruSize"),
         {[this](CMainFrame& window, int serial) {
              const QString path = folder.FilePath(QStringLiteral("file%1.txt").arg(serial));
              ASSERT_TRUE(TestSupport::WriteFile(path, "x\n"));
              ASSERT_TRUE(window.OpenFile(path, CmdLinePos()));
          },
          ShownRecentFiles}},
    };
    int bounding = 0;
    for (const AppSettings::DescribedField& described : settings.DescribedFields()) {
        if (described.bounds == nullptr)
            continue;
        ++bounding;
        SCOPED_TRACE(described.where.toStdString() + ": " + described.bounds);
        const auto found = lists.find(described.where);
        ASSERT_NE(found, lists.end()) << "nothing checks that it bounds " << described.bounds;
        const BoundedList& list = found->second;
        int* const* number = std::get_if<int*>(&described.field.member);
        ASSERT_NE(number, nullptr);
        const auto member = [&described]() -> int& { return Member(described.where); };
        const std::optional<IntRange> range = settings.RangeOf(**number);
        ASSERT_TRUE(range);

        // More entries than the largest value allows, stored at the close; a smaller value stored in
        // config.xml after it.
        int serial = 0;
        while (serial < range->max + 2)
            list.add(*frame, serial++);
        EXPECT_EQ(list.shown(*frame).size(), range->max);
        const int lowered = range->max - 6;
        CloseWindow();
        {
            AppSettings stored;
            SettingsScope storing(stored);
            ASSERT_TRUE(stored.LoadConfig());
            member() = lowered;
            ASSERT_TRUE(stored.SaveConfig());
        }
        StartOnStoredSettings();

        // Read at the start: the longer list stored is shown as long as the setting says, and the entries past
        // it stay away after the next close and start.
        const QStringList read = list.shown(*frame);
        EXPECT_EQ(read.size(), lowered);
        RestartOnStoredSettings();
        EXPECT_EQ(list.shown(*frame), read);
        list.add(*frame, serial++);
        const QStringList afterAdd = list.shown(*frame);
        EXPECT_EQ(afterAdd.size(), lowered);

        // OK on its page with a smaller number: the list is that long at once, after an entry is added,
        // and after a restart.
        const int typed = range->min + 1;
        TypeAndOk(member(), typed);
        EXPECT_EQ(member(), typed);
        const QStringList afterOk = list.shown(*frame);
        EXPECT_EQ(afterOk, afterAdd.mid(0, typed));
        list.add(*frame, serial++);
        EXPECT_EQ(list.shown(*frame).size(), typed);
        const QStringList beforeRestart = list.shown(*frame);
        RestartOnStoredSettings();
        EXPECT_EQ(list.shown(*frame), beforeRestart);

        // A larger number lets the list grow again, up to it.
        TypeAndOk(member(), range->max);
        for (int i = 0; i < range->max + 1; ++i)
            list.add(*frame, serial++);
        EXPECT_EQ(list.shown(*frame).size(), range->max);
    }
    EXPECT_GE(bounding, 1);
}

} // namespace
