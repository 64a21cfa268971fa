// Caret history: scripts of caret moves, steps back and forward and closed documents across two documents.
#include "frame/navigation/NavigationHistory.h"

#include "core/document/Document.h"
#include "core/textview/TextEditView.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>

namespace {

// Two documents "a" and "b" of ten lines, each in a text view, and the history over them.
class TwoDocuments {
public:
    // The host's first two callbacks read and set `active`, so a step to another document shows up
    // there. They capture `this`, so the fixture must stay where it was built. The third, for hex
    // offsets, is left empty as both documents are text.
    TwoDocuments()
        : history(NavigationHost{[this] { return active; }, [this](CDocument* doc) { active = doc; }, {}})
    {
        for (const char name : {'a', 'b'}) {
            auto doc = std::make_unique<CDocument>(DocSaved, QString(), true);
            auto view = std::make_unique<CTextEditView>();
            view->Create();
            view->AttachDocument(*doc);
            // Each line is three characters long, so line n starts at position 3n. The last line
            // break leaves an empty eleventh line.
            view->AddText(QStringLiteral("l0\nl1\nl2\nl3\nl4\nl5\nl6\nl7\nl8\nl9\n"));
            names[doc.get()] = name;
            views[name] = std::move(view);
            docs[name] = std::move(doc);
        }
        active = docs['a'].get();
    }
    ~TwoDocuments()
    {
        views.clear(); // views go before their documents
    }

    // Tokens: "a3" caret of a to line 3 (one past its start) and a caret update; "a0" caret to position 0;
    // "<" back; ">" forward; "xa" document a closes.
    void Run(const std::string& script)
    {
        for (const QString& token : QString::fromStdString(script).split(u' ', Qt::SkipEmptyParts)) {
            if (token == u"<") {
                history.GoBack();
            } else if (token == u">") {
                history.GoForward();
            } else if (token.startsWith(u'x')) {
                // Only the history is told. The document and its view stay alive and `active` is
                // not touched here, so Shown still works after a close.
                history.RemoveDocument(docs[token[1].toLatin1()].get());
            } else {
                CTextEditView& view = *views[token[0].toLatin1()];
                const int line = token.mid(1).toInt();
                // Set before Push, so the history finds the document of the moved caret active.
                active = view.GetDocument();
                // For "a3" this is 3 * 3 + 1 = 10. The extra one keeps carets off position 0,
                // which the history does not record.
                view.GotoPos(line == 0 ? 0 : view.PositionFromLine(line) + 1);
                history.Push(&view);
            }
        }
    }

    // The active document and its caret line, as "a3".
    std::string Shown()
    {
        // `active` must be one of the two documents: for another pointer the lookup would add an
        // empty name and the view below would be null.
        const char name = names[active];
        CTextEditView& view = *views[name];
        return name + std::to_string(view.LineFromPosition(view.GetCaret()));
    }

    std::string Render(const std::deque<NavigationRecord>& list)
    {
        std::string text;
        // The inner parentheses join letter and number to a string first; without them the
        // separator plus the letter would be pointer arithmetic.
        for (const NavigationRecord& record : list)
            text += (text.empty() ? "" : " ") + (names[record.doc] + std::to_string(record.line));
        return text;
    }

    std::map<char, std::unique_ptr<CDocument>> docs;
    std::map<char, std::unique_ptr<CTextEditView>> views;
    std::map<CDocument*, char> names;
    CDocument* active = nullptr;
    NavigationHistory history;
};

struct HistoryCase {
    const char* what;
    const char* script;
    // The last record of the back list is the present place, which is why a step back needs two
    // records.
    const char* shown;     // active document and caret line afterwards
    const char* back;      // back list, oldest first
    const char* forward;   // forward list, oldest first
};

// In "a3 b5 < b8 b9" the step moves b5 to the forward list and shows a3. The update b8 right after
// it is swallowed, and b9 is recorded behind a3. In "a3 b5 < xa" the close empties the back list,
// so b5 moves over from the forward list, while the view still shows a3.
const HistoryCase kHistoryCases[] = {
    {"moves within one line record once", "a2 a2 a2", "a2", "a2", ""},
    {"a move to another line records again", "a2 a5 a2", "a2", "a2 a5 a2", ""},
    {"a caret at position 0 is never recorded", "a0 a3 a0", "a0", "a3", ""},
    {"going back with one record does nothing", "a3 <", "a3", "a3", ""},
    {"back crosses to the other document", "a3 b5 <", "a3", "a3", "b5"},
    {"forward returns to the other document", "a3 b5 < >", "b5", "a3 b5", ""},
    {"forward with nothing ahead does nothing", "a3 b5 >", "b5", "a3 b5", ""},
    {"back twice across documents", "a3 b5 a7 < <", "a3", "a3", "a7 b5"},
    {"the caret update after a step records nothing", "a3 b5 < b8", "b8", "a3", "b5"},
    {"the next one records again, the forward list stays", "a3 b5 < b8 b9", "b9", "a3 b9", "b5"},
    {"a closed document leaves both lists", "a3 b5 a7 < < xb", "a3", "a3", "a7"},
    {"going back skips a closed document", "a3 b5 a7 xb <", "a3", "a3", "a7"},
    {"the same line of another document records", "a3 b3", "b3", "a3 b3", ""},
    {"an emptied back list takes the newest forward record", "a3 b5 < xa", "a3", "b5", ""},
};

class NavigationHistoryScript : public testing::TestWithParam<HistoryCase> {};

TEST_P(NavigationHistoryScript, EndsWhereExpected)
{
    const HistoryCase& c = GetParam();
    TwoDocuments fixture;
    fixture.Run(c.script);
    EXPECT_EQ(fixture.Shown(), c.shown) << c.what;
    EXPECT_EQ(fixture.Render(fixture.history.BackList()), c.back) << c.what;
    EXPECT_EQ(fixture.Render(fixture.history.ForwardList()), c.forward) << c.what;
    EXPECT_EQ(fixture.history.CanGoBack(), fixture.history.BackList().size() > 1) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, NavigationHistoryScript, testing::ValuesIn(kHistoryCases));

TEST(NavigationHistory, KeepsOnlyTheNewestRecords)
{
    TwoDocuments fixture;
    // Runs to kMaxRecords inclusive, one push more than fits. The lines alternate because a
    // repeated line would not be recorded. The last push is "a1" only while kMaxRecords is even,
    // which the check of back() relies on.
    for (std::size_t i = 0; i <= NavigationHistory::kMaxRecords; ++i)
        fixture.Run(i % 2 == 0 ? "a1" : "a2");
    const std::deque<NavigationRecord>& back = fixture.history.BackList();
    ASSERT_EQ(back.size(), NavigationHistory::kMaxRecords);
    EXPECT_EQ(back.front().line, 2); // the first "a1" went
    EXPECT_EQ(back.back().line, 1);
}

TEST(NavigationHistory, AStepToARecordOfADestroyedViewUsesTheDocumentsFirstView)
{
    TwoDocuments fixture;
    CDocument& doc = *fixture.docs['a'];
    auto split = std::make_unique<CTextEditView>();
    split->Create();
    split->AttachDocument(doc, 1);
    split->AddText(fixture.views['a']->GetText());
    split->GotoPos(split->PositionFromLine(4) + 1);
    // Pushed by hand because Run knows only the views in the map.
    fixture.history.Push(split.get());
    // A second record, without which GoBack would do nothing.
    fixture.Run("b6");
    split.reset(); // the split view is removed
    fixture.history.GoBack();
    // Shown reads the view in the map, so "a4" proves that the caret moved there, and not just
    // that the document became active.
    EXPECT_EQ(fixture.Shown(), "a4");
}

TEST(NavigationHistory, HexCursorRecordsEveryMoveAndStepsGoToTheOffset)
{
    std::vector<int64_t> shownOffsets;
    CDocument doc(DocSaved, QString(), true);
    doc.SetHexMode(true);
    NavigationHistory history(NavigationHost{[&doc] { return &doc; }, [](CDocument*) {},
                                             [&shownOffsets](CDocument*, int64_t offset) {
                                                 shownOffsets.push_back(offset);
                                             }});
    // The repeated 16 must give a record of its own, unlike a repeated line in text. The last
    // offset, 2 to the power 33, would be lost if it passed through 32 bits.
    for (const int64_t offset : {int64_t{16}, int64_t{16}, int64_t{1} << 33})
        history.PushHexCursor(&doc, offset);
    EXPECT_EQ(history.BackList().size(), 3u);
    history.GoBack();
    history.GoBack();
    history.GoForward();
    // Two steps back show the second and then the first 16, and the step forward shows the second
    // again. The forward list is thus used from its end, and 1 << 33 comes last.
    EXPECT_EQ(shownOffsets, (std::vector<int64_t>{16, 16, 16}));
    history.GoForward();
    EXPECT_EQ(shownOffsets.back(), int64_t{1} << 33);
    // A hex record has no text line and holds -1 instead.
    EXPECT_EQ(history.BackList().back().line, -1);
}

} // namespace
