// The Templates page: list operations in place, the button states, and Cancel.
#include "options/pages/OptionPageTemplate.h"

#include "core/services/NullServices.h"
#include "core/services/ServiceScope.h"
#include "core/settings/AppSettings.h"
#include "options/pages/PageInteraction.h"
#include "platform/FileNameBytes.h"
#include "platform/Win32xx/WndBase.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Reads the list through the global Settings, so the calling test needs a live SettingsScope. It
// gives what is stored, not what the list widget displays.
QStringList Names()
{
    QStringList names;
    for (const TemplateItem& item : Settings->templates)
        names << item.menuText;
    return names;
}

} // namespace

TEST(OptionPageTemplate, ListOperationsAndButtonStates)
{
    // start and select set the scene, act makes the change, and the last three fields are expected
    // afterwards.
    struct Case {
        const char* what;
        std::vector<TemplateItem> start;
        int select;
        std::function<void(COptionPageTemplate&)> act;
        QStringList names;
        bool upEnabled;
        bool downEnabled;
    };
    // Shared by reference between the file dialog's replacement and the acts below: an act sets it
    // and then calls Add, which gets it as the dialog's answer. Empty means the dialog was
    // cancelled.
    QString chosen;
    // Stays installed for the whole test, so no real dialog waits for a user. The second function
    // reports that no modifier key is held.
    PageInteraction::Scope answers([&](QWidget*, PageInteraction::FileMode, const QString&, const QString&) { return chosen; },
                                   [] { return Qt::KeyboardModifiers(); });
    const std::vector<TemplateItem> two = {{"a", "/t/a"}, {"b", "/t/b"}};
    // Up is enabled when a row stands above the selected one, Down when one stands below. A moved
    // entry stays selected: "down" puts a in the second of two rows, which leaves Up alone
    // enabled. A new entry goes to the end and is selected; it is named after the file without
    // folder and extension, or "New Template" when no file was picked.
    const Case cases[] = {
        {"first of two", two, 0, [](COptionPageTemplate&) {}, {"a", "b"}, false, true},
        {"last of two", two, 1, [](COptionPageTemplate&) {}, {"a", "b"}, true, false},
        {"down", two, 0, [](COptionPageTemplate& p) { p.Move(1); }, {"b", "a"}, true, false},
        {"up on the first", two, 0, [](COptionPageTemplate& p) { p.Move(-1); }, {"a", "b"}, false, true},
        {"remove the only one", {{"a", "/t/a"}}, 0, [](COptionPageTemplate& p) { p.Remove(); }, {}, false, false},
        {"empty list", {}, -1, [](COptionPageTemplate& p) { p.Move(1); p.Move(-1); p.Remove(); }, {}, false, false},
        {"add, file dialog cancelled", {}, -1, [&](COptionPageTemplate& p) { chosen.clear(); p.Add(); }, {"New Template"}, false, false},
        {"add header.cpp", two, 0, [&](COptionPageTemplate& p) { chosen = QStringLiteral("/src/header.cpp"); p.Add(); },
         {"a", "b", "header"}, true, false},
        // A name that is not UTF-8 gives a menu text that reads as it is and is stored as such.
        {"add a name with stray bytes", {}, -1,
         [&](COptionPageTemplate& p) { chosen = FileNameFromBytes("/src/tpl\xFF.cpp"); p.Add(); },
         {QStringLiteral("tpl\\xFF")}, false, false},
    };
    for (const Case& c : cases) {
        // Settings and page are new in each round, because the acts change the stored list in
        // place.
        AppSettings settings;
        SettingsScope scope(settings);
        settings.templates = c.start;
        COptionPageTemplate page;
        std::unique_ptr<QWidget> widget(page.Build(nullptr));
        auto* list = qobject_cast<QListWidget*>(Win32xx::FindDlgItem(widget.get(), COptionPageTemplate::kListId));
        // -1 selects nothing, which is what the cases with an empty list start from.
        list->setCurrentRow(c.select);
        c.act(page);
        EXPECT_EQ(Names(), c.names) << c.what;
        // Stops on a wrong count, since the loop below indexes c.names by the widget's rows.
        ASSERT_EQ(list->count(), c.names.size()) << c.what;
        for (int i = 0; i < list->count(); ++i)
            EXPECT_EQ(list->item(i)->text(), c.names[i]) << c.what;
        EXPECT_EQ(Win32xx::FindDlgItem(widget.get(), COptionPageTemplate::kUpId)->isEnabled(), c.upEnabled) << c.what;
        EXPECT_EQ(Win32xx::FindDlgItem(widget.get(), COptionPageTemplate::kDownId)->isEnabled(), c.downEnabled) << c.what;
        auto* menuText = qobject_cast<QLineEdit*>(Win32xx::FindDlgItem(widget.get(), COptionPageTemplate::kMenuTextId));
        auto* file = qobject_cast<QLineEdit*>(Win32xx::FindDlgItem(widget.get(), COptionPageTemplate::kFileId));
        // Read after the act, because moving, adding and removing shift the selection. With no
        // rows left it is -1, and both fields must then be blank.
        const int row = list->currentRow();
        EXPECT_EQ(menuText->text(), row >= 0 ? c.names[row] : QString()) << c.what;
        // The field shows the file as it reads; the settings keep its bytes.
        EXPECT_EQ(file->text(), row >= 0 ? ShownFileName(settings.templates[static_cast<size_t>(row)].templateFile) : QString())
            << c.what;
    }
}

TEST(OptionPageTemplate, TypingRenamesAndCancelRestoresTheListExactly)
{
    AppSettings settings;
    SettingsScope scope(settings);
    settings.templates = {{"a", "/t/a"}, {"b", "/t/b"}, {"c", "/t/c"}};
    COptionPageTemplate page;
    std::unique_ptr<QWidget> widget(page.Build(nullptr));
    auto* list = qobject_cast<QListWidget*>(Win32xx::FindDlgItem(widget.get(), COptionPageTemplate::kListId));
    auto* menuText = qobject_cast<QLineEdit*>(Win32xx::FindDlgItem(widget.get(), COptionPageTemplate::kMenuTextId));
    list->setCurrentRow(1);
    // Puts the cursor behind the "b" without selecting it, so typed letters are added instead of
    // replacing it.
    menuText->end(false);
    QTest::keyClick(menuText, Qt::Key_X);
    // The entry follows at the first key, before the field loses focus.
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("bx"));
    QTest::keyClick(menuText, Qt::Key_Y);
    EXPECT_EQ(Names(), (QStringList{"a", "bxy", "c"}));
    // The moved entry stays selected, so the steps give a, c, bxy and then a, c. Cancel has to
    // undo a rename, a move and a removal together.
    page.Move(1);
    page.Remove();
    page.Cancel();
    EXPECT_EQ(Names(), (QStringList{"a", "b", "c"}));
    // The names alone would not show a path that was lost or ended up at another entry.
    EXPECT_EQ(settings.templates[2].templateFile, QStringLiteral("/t/c"));
}

TEST(OptionPageTemplate, OpenButtonOpensTheSelectedTemplateFile)
{
    // Records the paths the page asks the main window to open; the rest of the interface comes
    // from NullMainFrame.
    struct OpenRecorder : NullMainFrame {
        bool OpenFile(const QString& path, const CmdLinePos& pos) override
        {
            opened << path;
            EXPECT_EQ(pos, CmdLinePos{});
            return true;
        }
        QStringList opened;
    } frame;
    // frame is declared first and so outlives the scope that installs it.
    ServiceScope<IMainFrame> frameScope(frame);
    AppSettings settings;
    SettingsScope scope(settings);
    // A name that is not UTF-8 shows as \xHH and opens by its bytes.
    const QString byteNamed = QStringLiteral("/t/c") + QChar(0xDCFF) + QStringLiteral(".cpp");
    // The middle entry has no file, so its click must open nothing: three clicks below, two
    // recorded paths. In the third name the code unit 0xDCFF carries the stray byte 0xFF.
    settings.templates = {{"a", "/t/a.cpp"}, {"b", ""}, {"c", byteNamed}};
    COptionPageTemplate page;
    std::unique_ptr<QWidget> widget(page.Build(nullptr));
    auto* list = qobject_cast<QListWidget*>(Win32xx::FindDlgItem(widget.get(), COptionPageTemplate::kListId));
    auto* open = qobject_cast<QPushButton*>(Win32xx::FindDlgItem(widget.get(), COptionPageTemplate::kOpenId));
    ASSERT_NE(open, nullptr);
    list->setCurrentRow(0);
    open->click();
    list->setCurrentRow(1);
    open->click();
    list->setCurrentRow(2);
    // The field spells the byte out as the four characters \xFF, while the click below must pass
    // on the stored name, not this text.
    EXPECT_EQ(qobject_cast<QLineEdit*>(Win32xx::FindDlgItem(widget.get(), COptionPageTemplate::kFileId))->text(),
              QStringLiteral("/t/c\\xFF.cpp"));
    open->click();
    EXPECT_EQ(frame.opened, QStringList({QStringLiteral("/t/a.cpp"), byteNamed}));
}
