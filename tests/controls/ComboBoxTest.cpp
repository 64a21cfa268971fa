// History combos: order, duplicates and limits of the history, its binding to a settings list,
// the enumerator's protocol, folder completion and the explorer's filter combo.
#include "controls/CustomAutoComplete.h"
#include "controls/FileExplorerFilterCombo.h"
#include "controls/MyComboBox.h"
#include "controls/MyThemeComboBox.h"
#include "controls/PathLineEdit.h"
#include "core/language/LexerMap.h"
#include "core/services/ServiceScope.h"
#include "platform/FileNameBytes.h"
#include "tests/support/ThemedFrame.h"
#include "tests/support/UiWait.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <functional>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {
QStringList ComboItems(const QComboBox& combo)
{
    QStringList items;
    for (int i = 0; i < combo.count(); ++i)
        items.append(combo.itemText(i));
    return items;
}
} // namespace

TEST(HistoryCombo, AddingKeepsMostRecentFirstWithoutDuplicatesAndWithinLengthLimits)
{
    const QString longest(1023, 'a');
    const QString tooLong(1024, 'b');
    struct Case {
        const char* name;
        QStringList added;
        QStringList expected;
    };
    const std::vector<Case> cases = {
        {"newest on top", {"one", "two", "three"}, {"three", "two", "one"}},
        {"a duplicate moves to the top", {"one", "two", "one"}, {"one", "two"}},
        {"the only item added again keeps its text", {"one", "one"}, {"one"}},
        {"case counts", {"Foo", "foo"}, {"foo", "Foo"}},
        {"empty text is ignored", {"one", ""}, {"one"}},
        {"1023 characters are accepted", {"one", longest}, {longest, "one"}},
        {"1024 characters are ignored", {"one", tooLong}, {"one"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMyComboBox combo(CMyComboBox::HistoryCompletion);
        combo.Create();
        for (const QString& text : c.added)
            combo.AddHistoryItem(text, 0);
        EXPECT_EQ(ComboItems(combo), c.expected);
        EXPECT_EQ(combo.GetEnumerator()->GetItems(), c.expected);
        EXPECT_EQ(combo.currentIndex(), 0);
        EXPECT_EQ(combo.currentText(), c.expected.first());
    }
}

TEST(HistoryCombo, BoundListGetsTheTwentyNewestNewestFirst)
{
    QStringList settings = {"old1", "old2"};
    CMyComboBox combo(CMyComboBox::HistoryCompletion);
    combo.Create();
    combo.AddHistoryItem("old2", 0);
    combo.SetHistory(&settings);
    // The list's first entry ends on top; an item already there moves rather than doubles.
    EXPECT_EQ(ComboItems(combo), QStringList({"old1", "old2"}));

    for (int i = 1; i <= 30; ++i)
        combo.AddHistoryItem(QString("search %1").arg(i), 0);
    EXPECT_EQ(combo.SyncHistory(), 32);
    ASSERT_EQ(settings.size(), CMyComboBox::kMaxBoundHistory);
    EXPECT_EQ(settings.first(), "search 30");
    EXPECT_EQ(settings.last(), "search 11");

    combo.SetTextAndRemember("search 15");
    EXPECT_EQ(combo.itemText(0), "search 15");
    EXPECT_EQ(combo.currentIndex(), 0);
    EXPECT_EQ(combo.currentText(), "search 15");
    EXPECT_EQ(combo.count(), 32);
}

TEST(HistoryCombo, CompletionOffersHistoryEntriesCaseSensitively)
{
    CMyComboBox combo(CMyComboBox::HistoryCompletion);
    combo.Create();
    for (const char* text : {"Alpha", "alpine", "beta"})
        combo.AddHistoryItem(text, 0);
    QCompleter* completer = combo.GetCompleter();
    ASSERT_NE(completer, nullptr);
    completer->setCompletionPrefix("al");
    EXPECT_EQ(completer->completionCount(), 1);
    EXPECT_EQ(completer->currentCompletion(), "alpine");
}

TEST(HistoryCombo, EnumeratorCountsZeroAsOneAndRestartsAfterSkippingPastTheEnd)
{
    CCustomAutoComplete list(QStringList({"a", "b", "c"}));
    EXPECT_EQ(list.Next(0), QStringList({"a"}));
    auto copy = list.Clone();
    EXPECT_EQ(list.Next(5), QStringList({"b", "c"}));
    EXPECT_EQ(list.Next(1), QStringList());
    EXPECT_EQ(copy->Next(1), QStringList({"b"}));
    list.Reset();
    list.Skip(3);
    EXPECT_EQ(list.GetPosition(), 3);
    list.Skip(1);
    EXPECT_EQ(list.GetPosition(), 0);
    EXPECT_TRUE(list.AddItem(""));
    EXPECT_EQ(list.GetCount(), 3);
}

TEST(FolderCombo, CompletesFoldersOnlyAndKeepsItsHistoryAsPaths)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QDir root(tmp.path());
    for (const char* folder : {"alpha", "-options", "locked/inner"})
        ASSERT_TRUE(root.mkpath(folder));
    for (const char* file : {"-notes.txt", "alpha.txt"}) {
        QFile f(root.filePath(file));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QFile::setPermissions(root.filePath("locked"), QFileDevice::Permissions()));

    CMyComboBox combo(CMyComboBox::FolderCompletion);
    combo.Create();
    // The folders searched before come back (Find in Folder's Directory): the bound list's entries are
    // the items, a new one goes on top.
    QStringList settings = {"/kept"};
    combo.SetHistory(&settings);
    EXPECT_EQ(combo.count(), 1);
    combo.AddHistoryItem(QStringLiteral("/newer"), 0);
    EXPECT_EQ(combo.SyncHistory(), 2);
    EXPECT_EQ(settings, QStringList({"/newer", "/kept"}));
    // One folder typed another way is the same entry, moved on top.
    for (const char* sameFolder : {"/kept/", "/kept//", "/kept/."})
        combo.AddHistoryItem(QString::fromLatin1(sameFolder), 0);
    EXPECT_EQ(combo.SyncHistory(), 2);
    EXPECT_EQ(settings, QStringList({"/kept", "/newer"}));
    // Two folders that read alike (a stray byte, the same text typed as backslash and letters): the item
    // picked is the folder searched.
    const QString strayByte = QStringLiteral("/alike") + QChar(0xDCFF);
    const QString literal = QStringLiteral("/alike\\xFF");
    for (const QString& folder : {strayByte, literal})
        combo.AddHistoryItem(folder, 0);
    for (const QString& folder : {strayByte, literal}) {
        combo.setCurrentIndex(combo.FindExactString(folder));
        EXPECT_EQ(combo.Path(), folder);
    }
    combo.clear();

    // The field lists folders while it is shown.
    combo.show();
    QCompleter* completer = combo.GetCompleter();
    ASSERT_NE(completer, nullptr);
    auto completions = [&](const QString& prefix) {
        combo.setEditText(prefix);
        completer->setCompletionPrefix(prefix);
        QStringList found;
        for (int i = 0; completer->setCurrentRow(i); ++i)
            found.append(completer->currentCompletion());
        found.sort();
        return found;
    };
    const QString base = root.path() + '/';
    const QStringList folders = {base + "-options", base + "alpha", base + "locked"};
    EXPECT_TRUE(UiWait::Until([&] { return completions(base) == folders; }));
    EXPECT_TRUE(UiWait::Until([&] { return completions(base + "-") == QStringList({base + "-options"}); }));
    // An unreadable folder offers nothing inside it (root reads it anyway) and blocks nothing.
    const QStringList inside = geteuid() == 0 ? QStringList({base + "locked/inner"}) : QStringList();
    EXPECT_TRUE(UiWait::Until([&] { return completions(base + "locked/") == inside; }));
    // Hidden, it lists nothing, and shown again it lists afresh.
    combo.hide();
    EXPECT_TRUE(completions(base).isEmpty());
    ASSERT_TRUE(root.mkpath("beta"));
    combo.show();
    EXPECT_TRUE(UiWait::Until([&] { return completions(base).contains(base + "beta"); }));
    QFile::setPermissions(root.filePath("locked"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST(FilterCombo, EndsWithAllFilesSelectedAndReselectsAListedFilter)
{
    // The languages read from A to Z below "All Files", whatever the order of their names.
    const LexerInfoMap shipped = LexerMap;
    LexerMap.clear();
    for (const auto& [name, description, extension] : {std::tuple{"cpp", "C++", "cpp"}, std::tuple{"bash", "Shell", "sh"},
                                                       std::tuple{"zed", "awk", "awk"}, std::tuple{"text", "Text", "txt"}}) {
        LexerInfo& lexer = LexerMap[QString::fromLatin1(name)];
        lexer.description = QString::fromLatin1(description);
        lexer.extensions = QString::fromLatin1(extension);
    }
    CFileExplorerFilterCombo combo;
    combo.Create();
    LexerMap = shipped;
    QStringList items;
    for (int index = 0; index < combo.count(); ++index)
        items.append(combo.itemText(index));
    EXPECT_EQ(items, QStringList({"All Files (*.*)", "awk (*.awk)", "C++ (*.cpp)", "Shell (*.sh)", "Text (*.txt)"}));
    EXPECT_EQ(combo.currentText(), "All Files (*.*)");
    EXPECT_EQ(combo.GetFilters().last(), "All Files (*.*)");
    combo.AddFilter("Notes (*.note)");
    const int count = combo.count();
    combo.AddFilter("All Files (*.*)");
    EXPECT_EQ(combo.count(), count);
    QString selected;
    ASSERT_TRUE(combo.GetSelectedFilter(selected));
    EXPECT_EQ(selected, "All Files (*.*)");

    // In a narrow panel the open list still shows each filter whole.
    const QString wide = QStringLiteral("Many Patterns (*.aaaa;*.bbbb;*.cccc;*.dddd;*.eeee;*.ffff)");
    combo.AddFilter(wide);
    combo.resize(80, combo.sizeHint().height());
    combo.show();
    combo.showPopup();
    QAbstractItemView* list = combo.view();
    EXPECT_TRUE(UiWait::Until([list] { return list->isVisible(); }));
    EXPECT_GE(list->viewport()->width(), list->fontMetrics().horizontalAdvance(wide));
    combo.hidePopup();
}

TEST(ThemeCombo, HoverLookFollowsTheMouseAndTheWheelIsSwallowedOnlyWhenThemed)
{
    for (bool themed : {false, true}) {
        SCOPED_TRACE(themed);
        ThemedFrame frame{RebarTheme()};
        NullMainFrame plain;
        ServiceScope<IMainFrame> scope(themed ? static_cast<IMainFrame&>(frame) : plain);
        CMyThemeComboBox combo;
        combo.Create();
        for (const char* text : {"one", "two", "three"})
            combo.AddHistoryItem(text, 0);
        combo.show();
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(&combo, &enter);
        EXPECT_TRUE(combo.IsHot());
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&combo, &leave);
        EXPECT_FALSE(combo.IsHot());

        combo.setCurrentIndex(1);
        const QPointF at(combo.rect().center());
        QWheelEvent wheel(at, combo.mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(&combo, &wheel);
        EXPECT_EQ(combo.currentIndex() == 1, themed);
    }
}

// The fields that hold a path (a folder combo, a path line) show a name that is not UTF-8 as "\xHH" and
// hand back its bytes: set, typed as shown, typed as a picker that decodes stray bytes as U+FFFD reads it,
// and a name whose own characters look like an escape.
TEST(PathFields, ShowAStrayByteNameReadablyAndHandBackItsBytes)
{
    QTemporaryDir dir;
    const QByteArray root = QFile::encodeName(dir.path());
    const QByteArray stray = root + "/bad\xFF\xFE";
    const QByteArray literal = root + "/bad\\xFF\\xFE";  // a name of backslashes and letters
    const QByteArray missing = root + "/gone\xFF";
    for (const QByteArray& folder : {stray, literal})
        ASSERT_EQ(::mkdir(folder.constData(), 0700), 0);
    const QString shown = dir.path() + QStringLiteral("/bad\\xFF\\xFE");
    // Each road fills a field through the two ways a field is filled: a path set, a text typed.
    using Fill = std::function<void(const QString&)>;
    struct Case { const char* road; std::function<void(const Fill& set, const Fill& type)> fill; QString text; QByteArray path; };
    const Case cases[] = {
        {"set", [&](const Fill& set, const Fill&) { set(FileNameFromBytes(stray)); }, shown, stray},
        {"typed as shown, the literal name there too", [&](const Fill&, const Fill& type) { type(shown); }, shown, literal},
        {"the literal name set", [&](const Fill& set, const Fill&) { set(FileNameFromBytes(literal)); }, shown, literal},
        {"as a picker reads it", [&](const Fill&, const Fill& type) { type(dir.path() + QStringLiteral("/bad\uFFFD\uFFFD")); },
         dir.path() + QStringLiteral("/bad\uFFFD\uFFFD"), stray},
        {"a new name in it as a save picker reads it",
         [&](const Fill&, const Fill& type) { type(dir.path() + QStringLiteral("/bad\uFFFD\uFFFD/new\uFFFD")); },
         dir.path() + QStringLiteral("/bad\uFFFD\uFFFD/new\uFFFD"), stray + "/new\xEF\xBF\xBD"},
        {"typed, missing", [&](const Fill&, const Fill& type) { type(dir.path() + QStringLiteral("/gone\\xff")); },
         dir.path() + QStringLiteral("/gone\\xff"), missing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.road);
        CMyComboBox combo(CMyComboBox::FolderCompletion);
        CPathLineEdit line;
        c.fill([&](const QString& path) { combo.SetPath(path); }, [&](const QString& text) { combo.setEditText(text); });
        c.fill([&](const QString& path) { line.SetPath(path); }, [&](const QString& text) { line.setText(text); });
        EXPECT_EQ(combo.currentText(), c.text);
        EXPECT_EQ(line.text(), c.text);
        EXPECT_EQ(FileNameToBytes(combo.Path()), c.path);
        EXPECT_EQ(FileNameToBytes(line.Path()), c.path);
    }
    for (const QByteArray& folder : {stray, literal})
        ::rmdir(folder.constData());
}
