// Split views: splitting a text view, the switch between text and hex, and the caret history across
// the documents of the tabs.
#include "core/document/BookmarkTable.h"
#include "core/document/Document.h"
#include "core/ids/CommandIds.h"
#include "core/services/ServiceScope.h"
#include "core/settings/AppSettings.h"
#include "frame/MainFrame.h"
#include "frame/documents/DocumentManager.h"
#include "tests/frame/EmptyFrameTest.h"
#include "frame/splitview/SplitView.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QFile>
#include <QSplitter>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

using namespace CommandId;

class SplitViews : public EmptyFrameTest {
protected:
    // Writes the file anew and opens it through the frame. The result is null when the frame does
    // not open it, so callers assert on it before use.
    CDocument* Open(const QString& name, const QByteArray& bytes)
    {
        const QString path = folder.FilePath(name);
        TestSupport::WriteFile(path, bytes);
        return frame->OpenFile(path, CmdLinePos()) ? frame->GetActiveDocument() : nullptr;
    }
};

TEST_F(SplitViews, SplittingSharesTheTextAndKeepsItsState)
{
    CDocument* doc = Open(QStringLiteral("split.txt"), "one\ntwo\n");
    ASSERT_NE(doc, nullptr);
    // Index 0 is the first half, which is there with or without a split. Index 1 is the second
    // half and gives null while the document is not split.
    CTextEditView* upper = CSplitView::Of(doc, 0)->GetTextView();
    upper->SetText(QStringLiteral("typed before the split"));
    // Set by hand, so that every step below has a modified mark that it could lose.
    doc->SetModified(true);

    // The steps build on each other, each starting from the split the one before left. The other
    // command turns an existing split round without removing it first, and only the same command
    // given twice ends it.
    const struct {
        int command;
        int kind;
        Qt::Orientation orientation;
    } steps[] = {
        {SplitHorizontally, CSplitView::SplitBelow, Qt::Vertical},
        {SplitVertically, CSplitView::SplitRight, Qt::Horizontal},
        {SplitVertically, CSplitView::NotSplit, Qt::Horizontal},  // the same command again removes it
        {SplitVertically, CSplitView::SplitRight, Qt::Horizontal},
        {SplitHorizontally, CSplitView::SplitBelow, Qt::Vertical},
        {SplitHorizontally, CSplitView::NotSplit, Qt::Vertical},
    };
    for (const auto& step : steps) {
        Trigger(step.command);
        SCOPED_TRACE(step.kind);
        EXPECT_EQ(doc->GetSplitType(), step.kind);
        CSplitView* second = CSplitView::Of(doc, 1);
        EXPECT_EQ(second != nullptr, step.kind != CSplitView::NotSplit);
        EXPECT_EQ(frame->GetCommandAction(SplitHorizontally)->isChecked(), step.kind == CSplitView::SplitBelow);
        EXPECT_EQ(frame->GetCommandAction(SplitVertically)->isChecked(), step.kind == CSplitView::SplitRight);
        // Hex mode is offered only for an unsplit document, so the action must be disabled in
        // every split step and enabled again after the split is removed.
        EXPECT_EQ(frame->GetCommandAction(HexMode)->isEnabled(), step.kind == CSplitView::NotSplit);
        // Splitting keeps the edits, their mark and their undo.
        EXPECT_TRUE(doc->IsModified());
        EXPECT_TRUE(upper->SendEditor(QsciScintillaBase::SCI_CANUNDO));
        if (second == nullptr)
            continue;
        // Qt names a splitter by the direction in which its panes follow each other, so a half
        // below the other means Qt::Vertical.
        EXPECT_EQ(CSplitView::Of(doc, 0)->GetSplitter()->orientation(), step.orientation);
        // Typing in one half shows in the other at once.
        second->GetTextView()->AppendText(QStringLiteral("+"));
        EXPECT_EQ(upper->GetTextRange(0, upper->GetLength()), second->GetTextView()->GetTextRange(0, upper->GetLength()));
    }
    // Four of the six steps leave a split and append one "+" each in the second half. All four are
    // still in the upper view after that half has been removed.
    EXPECT_EQ(upper->GetTextRange(0, upper->GetLength()), QStringLiteral("typed before the split++++"));
}

TEST_F(SplitViews, ReloadingRemovesTheSplitFromTheScreenToo)
{
    for (const int command : {SplitHorizontally, SplitVertically}) {
        // The fixture is set up and torn down again for each command, besides the pair that gtest
        // runs around the test body, so the second command does not start from the first one's
        // document.
        SetUp();
        SCOPED_TRACE(command);
        CDocument* doc = Open(QStringLiteral("reload.txt"), "old\n");
        ASSERT_NE(doc, nullptr);
        Trigger(command);
        ASSERT_NE(CSplitView::Of(doc, 1), nullptr);
        // The file gets other bytes than the view was loaded with, so the final text check can
        // tell a real reload from a kept view.
        TestSupport::WriteFile(doc->GetPathName(), "new\n");
        // The edit goes into the second half, the very view that the reload has to take away.
        CSplitView::Of(doc, 1)->GetTextView()->AppendText(QStringLiteral("typed"));
        doc->SetModified(true);  // Reload is offered for a modified document
        {
            // Answers Yes to the question about the unsaved text. The inner block limits the
            // capture to the Reload command.
            TestSupport::MessageCapture discard(Platform::IdYes);
            Trigger(Reload);
        }
        CSplitView* first = CSplitView::Of(doc, 0);
        EXPECT_EQ(CSplitView::Of(doc, 1), nullptr);
        // The document's own record of the split is not enough: the pane must also have left the
        // splitter, or an orphaned half would stay on the screen.
        EXPECT_EQ(first->GetSplitter()->count(), 1);
        EXPECT_EQ(doc->GetSplitType(), CSplitView::NotSplit);
        EXPECT_FALSE(frame->GetCommandAction(command)->isChecked());
        EXPECT_EQ(first->GetTextView()->GetTextRange(0, 4), QStringLiteral("new\n"));
        // The next Split splits again.
        Trigger(command);
        // Had the document kept its old split type, this command would have counted as the same
        // one given twice and removed a split where a new one is due.
        EXPECT_NE(CSplitView::Of(doc, 1), nullptr);
        EXPECT_EQ(first->GetSplitter()->count(), 2);
        TearDown();
    }
}

TEST_F(SplitViews, SwitchingModesAsksAndKeepsUnsavedText)
{
    enum Start { Titled, Untitled, TitledHex };
    // SaveFails makes the write itself fail, while FileGone deletes the file after it was opened,
    // so that loading it for the other mode fails.
    enum Fault { None, SaveFails, FileGone };
    const struct {
        const char* name;
        Start start;
        bool modified;
        // -1 marks a row in which no question may appear at all.
        int answer;
        Fault fault;
        const char* saveAsName;  // what Save As is answered with; null cancels it
        bool switched;
        bool modifiedAfter;
        // Null where there is no file to read afterwards, as for an untitled document that was not
        // saved or a file that was deleted.
        const char* fileAfter;
    } cases[] = {
        {"unmodified: no question", Titled, false, -1, None, nullptr, true, false, "on disk"},
        {"modified, Yes: saved, then hex", Titled, true, Platform::IdYes, None, nullptr, true, false, "typed"},
        {"modified, No: hex of the file", Titled, true, Platform::IdNo, None, nullptr, true, false, "on disk"},
        {"modified, Cancel: no change", Titled, true, Platform::IdCancel, None, nullptr, false, true, "on disk"},
        {"untitled, No: no change", Untitled, true, Platform::IdNo, None, nullptr, false, true, nullptr},
        {"untitled, Yes: Save As, then hex of the saved file", Untitled, true, Platform::IdYes, None, "named.txt", true,
         false, "typed"},
        {"untitled, Yes, Save As cancelled: no change", Untitled, true, Platform::IdYes, None, nullptr, false, true,
         nullptr},
        {"Yes with a failing save: stays text and modified", Titled, true, Platform::IdYes, SaveFails, nullptr, false,
         true, "on disk"},
        {"a failing load: old mode, still modified", Titled, true, Platform::IdNo, FileGone, nullptr, false, true, nullptr},
        {"hex, modified, Yes: the bytes saved, then text", TitledHex, true, Platform::IdYes, None, nullptr, true, false,
         "typedsk"},
        {"hex, Yes with a failing save: stays hex and modified", TitledHex, true, Platform::IdYes, SaveFails, nullptr,
         false, true, "on disk"},
    };
    for (const auto& c : cases) {
        SetUp();
        SCOPED_TRACE(c.name);
        const ServiceScope<IMainFrame> asFrame(*frame);
        int saveAsOffered = 0;
        // Takes the place of the Save As dialog and counts how often it is asked. An empty path is
        // the answer for a cancelled dialog.
        frame->Documents().SetSavePathChooser([&](CDocument&, QString&) {
            ++saveAsOffered;
            return c.saveAsName != nullptr ? folder.FilePath(QString::fromLatin1(c.saveAsName)) : QString();
        });
        CDocument* doc = nullptr;
        if (c.start == Untitled) {
            frame->NewFile();
            doc = frame->GetActiveDocument();
        } else {
            doc = Open(QStringLiteral("switch.txt"), "on disk");
        }
        ASSERT_NE(doc, nullptr);
        const bool fromHex = c.start == TitledHex;
        CSplitView* split = CSplitView::Of(doc, 0);
        if (fromHex) {
            Trigger(HexMode);
            ASSERT_TRUE(doc->IsHexMode());
            // Overwrites from offset 0 and leaves the rest: "on disk" has seven bytes, five are
            // replaced by "typed", and "sk" stays, which gives "typedsk".
            split->FindHexView()->SetData(0, "typed");
        } else {
            split->GetTextView()->SetText(QStringLiteral("typed"));
            // The bookmark shows later whether the text view was kept or given up, since it is
            // listed only as long as that view lives.
            Trigger(ToggleBookmark);
        }
        // Comes after the edits so that the row's value wins. The unmodified row therefore has
        // "typed" in its view, gets no question, and shows the hex of "on disk".
        doc->SetModified(c.modified);
        if (c.fault == FileGone)
            QFile::remove(doc->GetPathName());
        // Created only now, so that the messages counted below are those of the mode switch alone.
        TestSupport::MessageCapture answers(c.answer);
        {
            std::unique_ptr<TestSupport::FileSizeLimit> limit;
            if (c.fault == SaveFails)
                limit = std::make_unique<TestSupport::FileSizeLimit>(2);
            // Runs while the limit of 2 bytes is in force, too little for the five bytes of
            // "typed". The limit ends with this block, before the files are read back.
            Trigger(HexMode);
        }
        // Read after the switch, because an untitled document has its path only once Save As has
        // given it one.
        const QString path = doc->GetPathName();
        EXPECT_EQ(answers.Messages().empty(), c.answer == -1) << answers.Texts().join(u'|').toStdString();
        // A failed save stays with its own message after the question.
        if (c.fault == SaveFails) {
            EXPECT_EQ(answers.Messages().size(), 2u) << answers.Texts().join(u'|').toStdString();
        }
        // The path is asked for once when an untitled document is to be saved, also when the
        // dialog is then cancelled, and never for a document that has a file.
        EXPECT_EQ(saveAsOffered, c.start == Untitled && c.answer == Platform::IdYes ? 1 : 0);
        // The inequality works as an exclusive or: a switch turns text into hex and hex into text,
        // and without one the starting mode stays.
        const bool hexAfter = fromHex != c.switched;
        EXPECT_EQ(doc->IsHexMode(), hexAfter);
        EXPECT_EQ(doc->IsModified(), c.modifiedAfter);
        EXPECT_EQ(frame->GetCommandAction(HexMode)->isChecked(), hexAfter);
        EXPECT_EQ(split->ShownView(), hexAfter ? CSplitView::HexKind : CSplitView::TextKind);
        // The text view's bookmark stays listed as long as the text view stays.
        BookmarkTable& bookmarks = BookmarkTable::Instance();
        const unsigned long long id = bookmarks.IdOf(doc);
        // A row that starts in hex never set a bookmark, and a switch to hex gives up the text
        // view with its own. Only a text document that stayed text still lists one.
        const int listed = fromHex || c.switched ? 0 : 1;
        EXPECT_EQ(std::count_if(bookmarks.Entries().begin(), bookmarks.Entries().end(),
                                [id](const BookmarkTable::Entry& entry) { return entry.documentId == id; }),
                  listed);
        EXPECT_EQ(doc->GetBookmarkCount(), listed);
        if (c.fileAfter != nullptr) {
            EXPECT_EQ(TestSupport::ReadFile(path), QByteArray(c.fileAfter));
        }
        if (hexAfter && c.switched) {
            EXPECT_EQ(split->FindHexView()->GetData(0, 64), TestSupport::ReadFile(path));
            // And back: the text view shows the file again.
            Trigger(HexMode);
            EXPECT_FALSE(doc->IsHexMode());
        }
        // Covers the rows that ended in text, those that went to hex and back, and titled ones
        // that refused the switch. After a switch the file's text is due, otherwise the unsaved
        // "typed".
        if (!doc->IsHexMode() && (c.switched || c.start == Titled)) {
            CTextEditView* text = split->GetTextView();
            ASSERT_NE(text, nullptr);
            const QString expected = c.switched ? QString::fromUtf8(TestSupport::ReadFile(path)) : QStringLiteral("typed");
            EXPECT_EQ(text->GetTextRange(0, text->GetLength()), expected);
        }
        if (doc->IsHexMode() && !c.switched) {
            // The failed save must not cost the edit: the hex view still holds the changed bytes,
            // while the file has its old ones.
            EXPECT_EQ(split->FindHexView()->GetData(0, 64), QByteArray("typedsk"));
        }
        TearDown();
    }
}

TEST_F(SplitViews, CaretHistoryGoesBackAndForwardAcrossDocuments)
{
    const QByteArray lines = "l1\nl2\nl3\nl4\nl5\nl6\n";
    // Steps: "a3" puts the caret of document a on line 3 and records it; "<" and ">" go back and
    // forward; "xb" closes document b. The expectation is where the active caret is.
    const struct {
        const char* steps;
        const char* at;
    } cases[] = {
        {"a2 b3 a5 <", "b3"},
        {"a2 b3 a5 < <", "a2"},
        {"a2 b3 a5 < < <", "a2"},  // the oldest record stays
        {"a2 b3 a5 < < >", "b3"},
        {"a2 b3 a5 < < > >", "a5"},
        {"a2 b3 a5 < < > > >", "a5"},
        {"a2 b3 a5 xb <", "a2"},  // a closed document's records are gone
        {"a2 b3 a5 < xa <", "b3"},  // the only records left are b's: nothing to go back to
        {"a2 a2 b3 <", "a2"},  // the same line records once
    };
    for (const auto& c : cases) {
        SetUp();
        SCOPED_TRACE(c.steps);
        std::map<QChar, CDocument*> docs = {{u'a', Open(QStringLiteral("a.txt"), lines)},
                                            {u'b', Open(QStringLiteral("b.txt"), lines)}};
        // Take "a2 b3 a5 < < >": three records are made, the two steps back lead from a5 to b3 and
        // a2, and the step forward leads to b3 again.
        for (const QString& step : QString::fromLatin1(c.steps).split(u' ')) {
            if (step == u'<') {
                Trigger(PreviousEditPosition);
            } else if (step == u'>') {
                Trigger(NextEditPosition);
            } else if (step.startsWith(u'x')) {
                // The map keeps its pointer when the document closes, so a row must not name a
                // document again after its "x" step.
                frame->ActivateDocument(docs.at(step.at(1)));
                Trigger(Close);
            } else {
                // The document has to be active first, because the next line takes whichever text
                // view is active.
                frame->ActivateDocument(docs.at(step.at(0)));
                CTextEditView* view = frame->GetActiveTextView();
                view->GotoPos(view->PositionFromLine(step.mid(1).toInt() - 1));
                // Moving the caret alone is not relied on to make a record, so the test pushes the
                // place itself.
                frame->History().Push(view);
            }
        }
        CTextEditView* view = frame->GetActiveTextView();
        ASSERT_NE(view, nullptr);
        const QString at = view->GetDocument()->GetFileTitle() + QString::number(view->GetCurrentLine() + 1);
        EXPECT_EQ(at, QString::fromLatin1(c.at));
        TearDown();
    }
}

} // namespace
