// The Function List: outline selection and caret following as tables, then the panel over a real ctags run:
// scope nodes, the filter, a click on a line-1 tag, and the selection following the caret.
#include "core/document/Document.h"
#include "core/language/LexerInfo.h"
#include "core/services/NullServices.h"
#include "core/services/ServiceScope.h"
#include "core/textview/TextEditView.h"
#include "core/ids/NotificationCodes.h"
#include "panels/FunctionList/FunctionListDlg.h"
#include "panels/FunctionList/FunctionListDocker.h"
#include "panels/Tags/TagKinds.h"
#include "panels/FunctionList/FunctionListLayout.h"
#include "platform/FileNameBytes.h"
#include "platform/WriteFileAtomically.h"

#include "tests/support/TestSupport.h"
#include "tests/support/UiWait.h"

#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

constexpr int H = 0x2000;
constexpr int B = 0x400;

TEST(FunctionListLayout, OutlineKeepsHeadersAtMostOneLevelBelowTheLastKept)
{
    struct Case {
        std::vector<int> levels;
        std::vector<std::pair<int, int>> kept; // line, depth
    };
    const Case cases[] = {
        {{B | H, B + 1, (B + 1) | H, B + 2, B}, {{0, 0}, {2, 1}}},
        // Line 1 is two levels below line 0: left out, and so is line 2 inside it; line 3 is listed again.
        {{B | H, (B + 2) | H, (B + 3) | H, (B + 1) | H, B}, {{0, 0}, {3, 1}}},
        {{B, B, B}, {}},
        // The first header one level in is two below the start: left out.
        {{(B + 1) | H}, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<int, int>> kept;
        for (const OutlineEntry& e : SelectOutlineHeaders(c.levels))
            kept.emplace_back(e.line, e.depth);
        EXPECT_EQ(kept, c.kept);
    }
}

TEST(FunctionListLayout, FollowingPicksTheLastEntryAtOrAboveTheLineElseTheFirst)
{
    const std::vector<int> lines = {3, 3, 7, 12};
    const std::pair<int, int> cases[] = {{1, 0}, {3, 1}, {6, 1}, {7, 2}, {100, 3}};
    for (const auto& [line, index] : cases)
        EXPECT_EQ(FollowLine(lines, line), index) << line;
    EXPECT_EQ(FollowLine({}, 5), -1);
}

class TestFrame : public NullMainFrame {
public:
    bool batch = false;
    bool IsBatch() override { return batch; }
    CDocument* doc = nullptr;
    CTextEditView* view = nullptr;
    std::vector<std::pair<QString, int>> opened;
    CDocument* GetActiveDocument() const override { return doc; }
    CTextEditView* GetActiveTextView() override { return view; }
    bool OpenFile(const QString& path, const CmdLinePos& pos) override
    {
        opened.emplace_back(path, pos.line);
        view->Calls().GotoLine(pos.line - 1);
        return true;
    }
};

// A C file written to disk and open in a view, the active document of a test frame.
struct ActiveCFile {
    ActiveCFile(const QString& path, const QByteArray& text) : doc(DocSaved, path, true)
    {
        TestSupport::WriteFile(path, text);
        view.Create();
        view.SetDocument(&doc);
        doc.SetTextView(0, &view);
        view.Calls().SetText(text);
        lexer.name = QStringLiteral("C");
        doc.SetLexer(&lexer);
        frame.doc = &doc;
        frame.view = &view;
    }
    CDocument doc;
    CTextEditView view;
    LexerInfo lexer;
    TestFrame frame;
};

QStringList Texts(QTreeWidgetItem* parent)
{
    QStringList texts;
    for (int i = 0; i < parent->childCount(); ++i)
        texts << parent->child(i)->text(0);
    return texts;
}

TEST(FunctionList, ShowsScopesFiltersGoesToLineOneAndFollowsTheCaret)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("f.c"));
    ActiveCFile active(path, "struct S { int a; };\nint main() { return 0; }\nint min(int x) { return x; }\nint name;\n");
    CTextEditView& view = active.view;
    TestFrame& frame = active.frame;
    ServiceScope<IMainFrame> scope{frame};

    CFunctionListDlg list;
    list.Refresh();
    QTreeWidget* tree = list.Tree();
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), QStringLiteral("File Scope"));
    EXPECT_EQ(Texts(tree->topLevelItem(0)), (QStringList{"S", "main", "min", "name"}));
    EXPECT_EQ(tree->topLevelItem(1)->text(0), QStringLiteral("S"));
    EXPECT_EQ(Texts(tree->topLevelItem(1)), QStringList{"a"});

    list.FilterBox()->setText(QStringLiteral("mn"));
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    EXPECT_EQ(Texts(tree->topLevelItem(0)), (QStringList{"main", "min"}));
    EXPECT_EQ(tree->currentItem()->text(0), QStringLiteral("main"));
    list.FilterBox()->clear();
    EXPECT_EQ(tree->topLevelItemCount(), 2);

    // A tag on line 1 puts the caret at the start of line 1.
    view.Calls().GotoLine(3);
    list.GoToItem(tree->topLevelItem(0)->child(0));
    ASSERT_EQ(frame.opened.size(), 1U);
    EXPECT_EQ(frame.opened.back(), std::make_pair(path, 1));
    EXPECT_EQ(view.LineFromPosition(view.GetCaret()), 0);

    // The caret inside min selects min.
    view.Calls().GotoPos(view.PositionFromLine(2) + 5);
    list.FollowCaret();
    EXPECT_EQ(tree->currentItem()->text(0), QStringLiteral("min"));
}

// ctags is handed the file's own name: one that is not UTF-8 gets its tags, saved or with edits not saved yet.
TEST(FunctionList, ListsTheTagsOfAFileWhoseNameIsNotUtf8)
{
    QTemporaryDir dir;
    const QString path = FileNameFromBytes(QFile::encodeName(dir.path()) + "/bad\xFF\xFE.c");
    const QByteArray text = "int bad_func(void) { return 0; }\n";
    for (const bool modified : {false, true}) {
        ActiveCFile active(path, text);
        ASSERT_TRUE(Platform::WriteFileAtomically(path, text).Ok());
        active.doc.SetModified(modified);
        ServiceScope<IMainFrame> scope{active.frame};
        CFunctionListDlg list;
        list.Refresh();
        QTreeWidget* tree = list.Tree();
        ASSERT_EQ(tree->topLevelItemCount(), 1) << (modified ? "modified" : "saved");
        EXPECT_EQ(Texts(tree->topLevelItem(0)), QStringList{"bad_func"}) << (modified ? "modified" : "saved");
    }
}

// A long list fills in slices from the event loop: it ends complete and in line order, scope by scope, and a
// caret followed while its entry was still to come is followed once the entry is in.
TEST(FunctionList, ALongListFilledInSlicesEndsCompleteAndInOrder)
{
    constexpr int kScopes = 3;
    constexpr int kPerScope = 3000;
    QByteArray text;
    QStringList fileScope;
    std::vector<QStringList> members(kScopes);
    for (int s = 0; s < kScopes; ++s) {
        text += "struct S" + QByteArray::number(s) + " {\n";
        fileScope << QStringLiteral("S%1").arg(s);
        for (int k = 0; k < kPerScope; ++k) {
            text += "    int m" + QByteArray::number(s) + "_" + QByteArray::number(k) + ";\n";
            members[static_cast<std::size_t>(s)] << QStringLiteral("m%1_%2").arg(s).arg(k);
        }
        text += "};\n";
        for (int k = 0; k < kPerScope; ++k) {
            text += "int f" + QByteArray::number(s) + "_" + QByteArray::number(k) + "(void) { return 0; }\n";
            fileScope << QStringLiteral("f%1_%2").arg(s).arg(k);
        }
    }
    QTemporaryDir dir;
    ActiveCFile active(dir.filePath(QStringLiteral("long.c")), text);
    ServiceScope<IMainFrame> scope{active.frame};

    CFunctionListDlg list;
    list.Refresh();
    QTreeWidget* tree = list.Tree();
    ASSERT_TRUE(list.IsFilling());
    ASSERT_GT(tree->topLevelItemCount(), 0);
    // The caret on the last function, whose entry comes in the last slice.
    active.view.Calls().GotoLine(active.view.GetLineCount() - 2);
    list.FollowCaret();
    ASSERT_TRUE(UiWait::Until([&] { return !list.IsFilling(); }));

    ASSERT_EQ(tree->topLevelItemCount(), 1 + kScopes);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), QStringLiteral("File Scope"));
    EXPECT_EQ(Texts(tree->topLevelItem(0)), fileScope);
    for (int s = 0; s < kScopes; ++s) {
        EXPECT_EQ(tree->topLevelItem(1 + s)->text(0), QStringLiteral("S%1").arg(s));
        EXPECT_EQ(Texts(tree->topLevelItem(1 + s)), members[static_cast<std::size_t>(s)]) << s;
        EXPECT_TRUE(tree->topLevelItem(1 + s)->isExpanded()) << s;
    }
    ASSERT_NE(tree->currentItem(), nullptr);
    EXPECT_EQ(tree->currentItem()->text(0), fileScope.back());
}

// While the frame opens a batch of files the panel parses nothing; it lists the active file once the batch
// is over, with each tag's kind picture.
TEST(FunctionListPanel, WaitsForTheEndOfABatchThenListsTheActiveFileOnce)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("b.c"));
    ActiveCFile active(path, "struct S { int a; };\nint main() { return 0; }\n");
    TestFrame& frame = active.frame;
    frame.batch = true;
    ServiceScope<IMainFrame> scope{frame};

    CFunctionListDocker docker;
    docker.OnPanelNotify({NotifyFileOpened, 0, 0});
    docker.OnPanelNotify({NotifyActiveDocumentChanged, 0, 0});
    QTreeWidget* tree = docker.View().Tree();
    EXPECT_TRUE(docker.ListedPath().isEmpty());
    EXPECT_EQ(tree->topLevelItemCount(), 0);
    frame.batch = false;
    ASSERT_TRUE(UiWait::Until([&] { return docker.ListedPath() == path; }));
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    const QTreeWidgetItem* mainItem = tree->topLevelItem(0)->child(1);
    ASSERT_EQ(mainItem->text(0), QStringLiteral("main"));
    EXPECT_EQ(mainItem->icon(0).pixmap(16, 16).toImage(), TagKindIcon(TagKindImage("function")).pixmap(16, 16).toImage());
    EXPECT_NE(mainItem->icon(0).pixmap(16, 16).toImage(), TagKindIcon(TagKindImage("member")).pixmap(16, 16).toImage());
}

} // namespace
