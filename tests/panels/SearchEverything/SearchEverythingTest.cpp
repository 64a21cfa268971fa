// Search Everything: matching and grouping as a table, then the pop-up: growing, Tab wrapping, opening a
// file and a symbol on line 1.
#include "core/services/NullServices.h"
#include "core/services/ServiceScope.h"
#include "core/textview/TextEditView.h"
#include "panels/SearchEverything/SearchEverythingDialog.h"
#include "panels/SearchEverything/SearchEverythingRows.h"

#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The returned sources hold the address of tags, so the manager must outlive them. A later reload
// of that manager is seen through the same sources.
SearchSources Sources(const CTagsManager& tags)
{
    SearchSources sources;
    // main.c is both an open document and a project file, and each gives a row: "mai" lists
    // 0:main.c twice before 0:MAIN.h.
    sources.openDocuments = {{QStringLiteral("/w/main.c")}, {QStringLiteral("Untitled_1.txt")}};
    sources.projectFiles = {QStringLiteral("/w/main.c"), QStringLiteral("/w/lib/MAIN.h"), QStringLiteral("/w/x.c")};
    sources.tagManagers = {&tags};
    sources.tools = {{QStringLiteral("Make It"), QStringLiteral("make")}, {QStringLiteral("Lint"), QStringLiteral("lint")}};
    return sources;
}

// Loads tags from a tags file of the given text in the folder.
void LoadTagsText(CTagsManager& tags, const QTemporaryDir& dir, const QByteArray& text)
{
    tags.tagsFilePath = dir.filePath(QStringLiteral("tags"));
    TestSupport::WriteFile(tags.tagsFilePath, text);
    tags.LoadTags();
}

TEST(SearchEverything, FilesBySubstringSymbolsAndToolsByLettersInOrderGroupByGroupUpToALimit)
{
    QTemporaryDir dir;
    CTagsManager tags(false);
    LoadTagsText(tags, dir, "main\t/w/main.c\t1;\"\tfunction\nmain_call\t/w/x.c\t9;\"\tfunction\n"
                            "other\t/w/x.c\t3;\"\tvariable\n");
    struct Case {
        const char* text;
        QStringList rows; // group:name
        int limit = kSearchRowsPerGroup;
    };
    // Files need the typed text in one piece, symbols and tools just its letters in order, in
    // either case. So "mc" finds main_call but not main.c, and "mai" finds Make It through M, a
    // and I. With "m" three files match: a limit of 1 lists one and "2 more", a limit of 0 gives
    // "3 more" alone.
    const Case cases[] = {
        {"mai", {"0:main.c", "0:main.c", "0:MAIN.h", "1:main", "1:main_call", "4:Make It"}},
        {"mc", {"1:main_call"}},
        {"MAIN_", {"1:main_call"}},
        {"", {}},
        {"zzz", {}},
        // Past the limit a group ends with the count of the matches it does not list.
        {"m", {"0:main.c", "0:2 more", "1:main", "1:1 more", "4:Make It"}, 1},
        {"m", {"0:main.c", "0:main.c", "0:1 more", "1:main", "1:main_call", "4:Make It"}, 2},
        {"m", {"0:3 more", "1:2 more", "4:1 more"}, 0},
    };
    for (const Case& c : cases) {
        QStringList rows;
        for (const SearchRow& row : CollectSearchRows(QString::fromUtf8(c.text), Sources(tags), c.limit))
            rows << QString::number(row.group) + u':' + row.name;
        EXPECT_EQ(rows, c.rows) << c.text << " " << c.limit;
    }
    // A count row is shown but never chosen.
    SearchEverythingModel model;
    model.SetRows(CollectSearchRows(QStringLiteral("m"), Sources(tags), 1));
    QStringList choosable;
    // NextRow(-1) gives the first row that can be chosen. The walk ends at a negative row or at a
    // name met before, so it also ends if NextRow wraps round. This needs distinct names: at limit
    // 2 the second main.c would stop it early.
    for (int row = model.NextRow(-1); row >= 0 && !choosable.contains(model.RowAt(row)->name); row = model.NextRow(row))
        choosable << model.RowAt(row)->name;
    EXPECT_EQ(choosable, (QStringList{"main.c", "main", "Make It"}));
    // The count is second among the collected rows but is expected at model row 2, so the model
    // has one row of its own above it.
    EXPECT_EQ(model.data(model.index(2, 0), Qt::DisplayRole).toString(), QStringLiteral("2 more"));
    EXPECT_EQ(model.flags(model.index(2, 0)), Qt::NoItemFlags);
}

// Typing, deleting and retyping in one pop-up lists what a fresh search of each text lists, also when the
// tags change between two characters.
TEST(SearchEverything, CollectorReusingEarlierMatchesListsWhatAFreshSearchLists)
{
    QTemporaryDir dir;
    CTagsManager tags(false);
    LoadTagsText(tags, dir, "main\t/w/main.c\t1;\"\tfunction\nmain_call\t/w/x.c\t9;\"\tfunction\n"
                            "other\t/w/x.c\t3;\"\tvariable\nMachine\t/w/x.c\t4;\"\tclass\n");
    const auto listed = [](const std::vector<SearchRow>& rows) {
        QStringList names;
        for (const SearchRow& row : rows)
            names << QString::number(row.group) + u':' + row.name + u':' + row.info;
        return names;
    };
    struct Case {
        const char* typed; // texts in the order typed; "!" reloads the tags with one more entry first
        int limit;
    };
    // "m ma m mc" goes back and then branches off, so what "ma" matched is no base for "mc". A
    // limit of 1 checks that matches left out of a short list still count for the next, longer
    // text.
    const Case cases[] = {
        {"m ma mai main main_ main_c", kSearchRowsPerGroup},
        {"m ma m mc", kSearchRowsPerGroup},
        {"M Ma MA mA", kSearchRowsPerGroup},
        {"m ma mai", 1},
        {"m ! ma mai", kSearchRowsPerGroup},
        {"x x. x.c X.C", kSearchRowsPerGroup},
    };
    for (const Case& c : cases) {
        tags.LoadTags();
        // One collector lives through all texts of a case and can carry matches from one to the
        // next, while CollectSearchRows starts afresh each time.
        SearchRowCollector collector;
        const SearchSources sources = Sources(tags);
        for (const QString& text : QString::fromUtf8(c.typed).split(u' ')) {
            if (text == u'!') {
                QFile file(tags.tagsFilePath);
                ASSERT_TRUE(file.open(QIODevice::Append));
                file.write("mainly\t/w/y.c\t2;\"\tfunction\n");
                // Closing writes out what QFile still buffers; without it the reload could miss
                // the new line.
                file.close();
                tags.LoadTags();
                continue;
            }
            EXPECT_EQ(listed(collector.Collect(text, sources, c.limit)), listed(CollectSearchRows(text, sources, c.limit)))
                << c.typed << " at " << text.toStdString();
        }
    }
}

class SymbolOpenRecorder : public NullMainFrame {
public:
    std::vector<std::pair<QString, int>> opened;
    CTextEditView view;
    CTextEditView* GetActiveTextView() override { return &view; }
    bool OpenFile(const QString& path, const CmdLinePos& pos) override
    {
        opened.emplace_back(path, pos.line);
        return true;
    }
};

TEST(SearchEverything, PopUpGrowsWrapsWithTabAndOpensFilesAndSymbolsAtTheirLine)
{
    QTemporaryDir dir;
    CTagsManager tags(false);
    LoadTagsText(tags, dir, "main\t/w/main.c\t1;\"\tfunction\n");
    SymbolOpenRecorder frame;
    ServiceScope<IMainFrame> scope{frame};
    struct Case {
        const char* text;
        int tabs;
        std::pair<QString, int> opened;
    };
    const Case cases[] = {
        {"main", 0, {QStringLiteral("/w/main.c"), -1}},
        // Rows: main.c (open), main.c and MAIN.h (project), main (symbol); a fourth Tab wraps to the first.
        {"main", 3, {QStringLiteral("/w/main.c"), 1}},
        {"main", 4, {QStringLiteral("/w/main.c"), -1}},
    };
    for (const Case& c : cases) {
        CSearchEverythingDialog dialog;
        // Set before any text, because setText is expected to fill the list and grow the pop-up at
        // once.
        dialog.sources = [&tags] { return Sources(tags); };
        const int boxHeight = dialog.height();
        dialog.FilterBox()->setText(QString::fromUtf8(c.text));
        EXPECT_GT(dialog.height(), boxHeight);
        for (int i = 0; i < c.tabs; ++i) {
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            // sendEvent goes straight to the box and returns after the key is handled, so the
            // choice has moved before accept() and no keyboard focus is needed.
            QCoreApplication::sendEvent(dialog.FilterBox(), &tab);
        }
        dialog.accept();
        ASSERT_FALSE(frame.opened.empty());
        EXPECT_EQ(frame.opened.back(), c.opened) << c.tabs;
        dialog.FilterBox()->setText(QStringLiteral("nothing matches"));
        EXPECT_EQ(dialog.height(), boxHeight);
    }
    // A tool row only closes the pop-up.
    const std::size_t before = frame.opened.size();
    CSearchEverythingDialog dialog;
    dialog.sources = [&tags] { return Sources(tags); };
    // "lint" matches the Lint tool and no file or symbol, so the chosen row must be a tool.
    dialog.FilterBox()->setText(QStringLiteral("lint"));
    dialog.accept();
    EXPECT_EQ(frame.opened.size(), before);
}

} // namespace
