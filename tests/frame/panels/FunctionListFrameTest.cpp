// The Function List on a real main window: the list always belongs to the active document, also when the
// tabs change while ctags still runs, and a document without a file shows none of another file's tags.
#include "core/document/Document.h"
#include "core/ids/CommandIds.h"
#include "core/ids/PanelIds.h"
#include "core/language/LexerMap.h"
#include "core/services/ServiceScope.h"
#include "core/textview/TextEditView.h"
#include "editing/typing/TagsFile.h"
#include "frame/panels/PanelManager.h"
#include "panels/FunctionList/FunctionListDocker.h"
#include "panels/Tags/TagsManager.h"
#include "tests/frame/EmptyFrameTest.h"
#include "tests/support/UiWait.h"

#include <QAction>
#include <QFile>
#include <QTest>
#include <QTreeWidget>

#include <Qsci/qsciscintillabase.h>

namespace {

class FunctionListFrame : public EmptyFrameTest {
protected:
    void SetUp() override
    {
        EmptyFrameTest::SetUp();
        // The panels reach the main window through the service.
        frameService = std::make_unique<ServiceScope<IMainFrame>>(*frame);
        LexerInfo& c = LexerMap[QStringLiteral("C")];
        c.name = QStringLiteral("C");
        c.extensions = QStringLiteral("c");
        c.lexerId = QsciScintillaBase::SCLEX_CPP;
        // ctags that, while the file "hold" exists, takes its time over a file named "slow.c" as over a very
        // large one: it makes the file "started" and goes on once the file "go" exists (or a minute passed).
        m_ctags = DocumentTagsManager().ctagsPath;
        const QString wrapper = folder.FilePath(QStringLiteral("slow-ctags"));
        const auto flag = [this](const char* name) {
            return "'" + QFile::encodeName(folder.FilePath(QString::fromLatin1(name))) + "'";
        };
        TestSupport::WriteFile(wrapper, "#!/bin/sh\ncase \"$*\" in *slow.c*) if [ -e " + flag("hold") + " ]; then\n"
                                        "  touch " + flag("started") + "; n=0\n"
                                        "  while [ ! -e " + flag("go") + " ] && [ $n -lt 600 ]; do sleep 0.1; n=$((n+1)); done\n"
                                        "fi;; esac\n"
                                        "exec '" + m_ctags.toUtf8() + "' \"$@\"\n");
        QFile::setPermissions(wrapper, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        DocumentTagsManager().ctagsPath = wrapper;
        Trigger(CommandId::ShowFunctionList);
    }
    void TearDown() override
    {
        frameService.reset();
        EmptyFrameTest::TearDown();
        DocumentTagsManager().ctagsPath = m_ctags;
        DocumentTagsManager().Clear();
        LexerMap.erase(QStringLiteral("C"));
    }
    CFunctionListDocker& Panel() const
    {
        return *dynamic_cast<CFunctionListDocker*>(frame->Panels().GetMadeDocker(PanelFunctionList));
    }
    // The names the list shows, scope nodes left out.
    QStringList Listed() const
    {
        QStringList names;
        QTreeWidget* tree = Panel().View().Tree();
        for (int top = 0; top < tree->topLevelItemCount(); ++top)
            for (int child = 0; child < tree->topLevelItem(top)->childCount(); ++child)
                names << tree->topLevelItem(top)->child(child)->text(0);
        return names;
    }
    QStringList ManagerTags() const
    {
        QStringList names;
        const TagIndex& tags = DocumentTagsManager().Tags();
        for (std::size_t i = 0; i < tags.Size(); ++i)
            names << QString::fromUtf8(tags.Name(i));
        return names;
    }
    CDocument* Open(const char* name, const QByteArray& text)
    {
        const QString path = folder.FilePath(QString::fromLatin1(name));
        TestSupport::WriteFile(path, text);
        EXPECT_TRUE(frame->OpenFile(path, CmdLinePos{}));
        // The panel lists a file opened in a batch once the batch is over.
        EXPECT_TRUE(UiWait::Until([&] { return Panel().ListedPath() == path; }));
        return frame->GetActiveDocument();
    }

    QString m_ctags;
    std::unique_ptr<ServiceScope<IMainFrame>> frameService;
};

TEST_F(FunctionListFrame, ATabSwitchDuringASlowRunEndsWithTheActiveDocumentsTags)
{
    ASSERT_NE(frame->Panels().GetMadeDocker(PanelFunctionList), nullptr);
    CDocument* slow = Open("slow.c", "int slow_one(void) { return 1; }\nint slow_two(void) { return 2; }\n");
    CDocument* small = Open("small.c", "int small_fn(void) { return 0; }\n");
    ASSERT_EQ(Listed(), QStringList{"small_fn"});
    // Back to the slow file, and away again while its ctags still runs: the panel waits for it inside the
    // activation, and the switch comes during that wait.
    TestSupport::WriteFile(folder.FilePath(QStringLiteral("hold")), "");
    bool switched = false;
    UiWait::When([this] { return QFile::exists(folder.FilePath(QStringLiteral("started"))); }, [&] {
        switched = true;
        frame->ActivateDocument(small);
        TestSupport::WriteFile(folder.FilePath(QStringLiteral("go")), "");
    });
    frame->ActivateDocument(slow);
    ASSERT_TRUE(switched);
    EXPECT_EQ(frame->GetActiveDocument(), small);
    EXPECT_EQ(Listed(), QStringList{"small_fn"});
    EXPECT_EQ(ManagerTags(), QStringList{"small_fn"});
    EXPECT_EQ(CurrentTags::Instance().Tags(CurrentTags::DocumentTags)->Size(), 1U);
}

TEST_F(FunctionListFrame, ATabSwitchDuringAFillLeavesOnlyTheNewDocumentsEntries)
{
    QByteArray many;
    for (int n = 0; n < 20000; ++n)
        many += "int many_" + QByteArray::number(n) + "(void) { return 0; }\n";
    frame->show();
    CDocument* small = Open("small.c", "int small_fn(void) { return 0; }\n");
    Open("many.c", many);
    // The long list is still filling from the event loop when the user goes back to the other tab.
    ASSERT_TRUE(Panel().View().IsFilling());
    ASSERT_FALSE(Listed().isEmpty());
    frame->ActivateDocument(small);
    ASSERT_TRUE(UiWait::Until([&] { return !Panel().View().IsFilling(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(Listed(), QStringList{"small_fn"});
}

TEST_F(FunctionListFrame, AnUntitledDocumentShowsNoOtherFilesTags)
{
    Open("small.c", "int small_fn(void) { return 0; }\n");
    ASSERT_EQ(Listed(), QStringList{"small_fn"});
    Trigger(CommandId::New);
    CDocument* untitled = frame->GetActiveDocument();
    ASSERT_TRUE(untitled != nullptr && untitled->IsUntitled());
    // Given the C language (as the status bar's language box does), then parsed from the panel's toolbar.
    untitled->SetLexer(FindLexer(QStringLiteral("C")));
    auto* container = dynamic_cast<CFunctionListDockContainer*>(Panel().GetContainer());
    ASSERT_NE(container, nullptr);
    container->GetToolBar().GetAction(CommandId::FunctionParse)->trigger();
    EXPECT_TRUE(Listed().isEmpty()) << Listed().join(u' ').toStdString();
    EXPECT_TRUE(ManagerTags().isEmpty());
    EXPECT_EQ(CurrentTags::Instance().Tags(CurrentTags::DocumentTags)->Size(), 0U);
}

TEST_F(FunctionListFrame, ARightClickOnAnEntryGoesToIt)
{
    Open("small.c", "int x;\n\nint small_fn(void) { return 0; }\n");
    QTreeWidget* tree = Panel().View().Tree();
    QTreeWidgetItem* entry = tree->topLevelItem(0)->child(1);
    ASSERT_EQ(entry->text(0), QStringLiteral("small_fn"));
    frame->show();
    ASSERT_TRUE(UiWait::Until([&] { return tree->isVisible(); }));
    tree->scrollToItem(entry);
    QTest::mouseClick(tree->viewport(), Qt::RightButton, Qt::NoModifier, tree->visualItemRect(entry).center());
    CTextEditView* view = frame->GetActiveTextView();
    EXPECT_EQ(view->LineFromPosition(view->GetCaret()), 2);
}

// A click goes to the entry's line in the text as the editor holds it: a list parsed since the text was
// edited has its lines, an older one finds its entry's line text nearest to the line it read.
TEST_F(FunctionListFrame, AClickGoesToTheEntryInTheEditedText)
{
    struct Case {
        const char* name;
        const char* edit;  // typed at the start of the first line
        bool parsed;       // Parse chosen after the edit
        int entry;         // of x, get, other, get
        int line;          // 0-based line of the caret after the click
    };
    const Case cases[] = {
        {"unchanged", "", false, 3, 4},
        {"three lines more at the top, parsed", "\n\n\n", true, 3, 7},
        {"three lines more at the top, not parsed", "\n\n\n", false, 2, 6},
    };
    for (const Case& c : cases) {
        Open("get.c", "int x;\nint get(void) { return 0; }\n\nint other(void) { return 1; }\nint get(void) { return 0; }\n");
        CTextEditView* view = frame->GetActiveTextView();
        ASSERT_NE(view, nullptr);
        view->GotoPos(0);
        view->Calls().AddText(QByteArrayView(c.edit));
        if (c.parsed) {
            auto* container = dynamic_cast<CFunctionListDockContainer*>(Panel().GetContainer());
            ASSERT_NE(container, nullptr);
            container->GetToolBar().GetAction(CommandId::FunctionParse)->trigger();
        }
        QTreeWidget* tree = Panel().View().Tree();
        ASSERT_EQ(tree->topLevelItemCount(), 1) << c.name;
        ASSERT_EQ(Listed(), (QStringList{"x", "get", "other", "get"})) << c.name;
        QTreeWidgetItem* entry = tree->topLevelItem(0)->child(c.entry);
        emit tree->itemClicked(entry, 0);
        EXPECT_EQ(view->LineFromPosition(view->GetCaret()), c.line) << c.name;
        // The list names the file, not the copy ctags read.
        TagInfo info;
        ASSERT_TRUE(DocumentTagsManager().GetTagInfo(0, info));
        EXPECT_EQ(info.file, frame->GetActiveDocument()->GetPathName()) << c.name;
        view->Calls().SetSavePoint();
        Trigger(CommandId::Close);
    }
}

} // namespace
