// Edits that make a line longer than the reading limit on a main window: once the edit is over the document
// is broken for reading and read-only, keys answer without changing it, and Save As writes the text exactly
// as the edit left it; what hands the text out gives it without the breaks.
#include "core/document/Document.h"
#include "core/document/ReadingBreaks.h"
#include "core/ids/CommandIds.h"
#include "core/services/ServiceScope.h"
#include "editing/tools/ChangeBar.h"
#include "frame/documents/DocumentManager.h"
#include "frame/statusbar/StatusTexts.h"
#include "platform/Clipboard.h"
#include "tests/frame/EmptyFrameTest.h"
#include "tests/support/UiWait.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>
#include <functional>
#include <vector>

namespace {

using namespace CommandId;

using LongLinesMadeByEdits = EmptyFrameTest;

TEST_F(LongLinesMadeByEdits, TheDocumentIsBrokenForReadingAndSavesTheEditedText)
{
    QByteArray lines;
    for (int line = 0; line < 20000; ++line)
        lines += "abcdefghi\n";
    struct Road {
        const char* name;
        std::function<void(CMainFrame&, CTextEditView&)> edit;
        sptr_t caretAfter = -1; // a paste leaves the caret after what it wrote
    };
    std::vector<Road> roads = {
        {"Join Lines over every line", [](CMainFrame& window, CTextEditView& view) {
             view.SetSel(0, view.GetLength());
             window.UpdateCommandStates();
             window.GetCommandAction(JoinLines)->trigger();
         }},
        {"a paste of one long line", [](CMainFrame& window, CTextEditView& view) {
             Platform::SetClipboardText(QString(200000, u'p'));
             view.GotoPos(5);
             window.UpdateCommandStates();
             window.GetCommandAction(Paste)->trigger();
         }, 200005},
        // The view's door, as a macro's step or a script reaches it.
        {"a paste step", [](CMainFrame&, CTextEditView& view) {
             Platform::SetClipboardText(QString(200000, u'p'));
             view.SetSel(5, 25);
             view.SendEditor(QsciScintillaBase::SCI_PASTE);
         }, 200005},
        {"Shift+Insert", [](CMainFrame&, CTextEditView& view) {
             Platform::SetClipboardText(QString(200000, u'p'));
             view.GotoPos(5);
             QKeyEvent press(QEvent::KeyPress, Qt::Key_Insert, Qt::ShiftModifier);
             QCoreApplication::sendEvent(&view, &press);
         }, 200005},
        {"a replacement of the selection", [](CMainFrame&, CTextEditView& view) {
             const QByteArray text(200000, 'r');
             view.SetSel(5, 5);
             view.SendEditor(QsciScintillaBase::SCI_REPLACESEL, 0, reinterpret_cast<sptr_t>(text.constData()));
         }, 200005},
    };
    // A middle click, where the platform has a primary selection (X11).
    if (QGuiApplication::clipboard()->supportsSelection()) {
        roads.push_back({"a middle click's paste of the primary selection", [](CMainFrame&, CTextEditView& view) {
             QGuiApplication::clipboard()->setText(QString(200000, u'm'), QClipboard::Selection);
             const ScintillaCalls calls = view.Calls();
             const QPoint at(static_cast<int>(calls.Call(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, 5)),
                             static_cast<int>(calls.Call(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0, 5)) + 1);
             QMouseEvent press(QEvent::MouseButtonPress, at, view.viewport()->mapToGlobal(at), Qt::MiddleButton,
                               Qt::MiddleButton, Qt::NoModifier);
             QCoreApplication::sendEvent(view.viewport(), &press);
         }, 200005});
    }
    CChangeBar changeBar;
    const ServiceScope<IChangeBar> changes(changeBar);
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        TestSupport::MessageCapture answers;
        frame->NewFile();
        CDocument* doc = frame->GetActiveDocument();
        CTextEditView* view = frame->GetActiveTextView();
        ASSERT_NE(view, nullptr);
        view->Calls().SetText(lines);
        changeBar.MarkAllSaved(view); // as a save leaves them
        road.edit(*frame, *view);
        const QByteArray edited(view->Calls().RangePointer(0, view->GetLength()), view->GetLength());
        const sptr_t anchor = view->GetAnchor();
        const sptr_t caret = view->GetCaret();
        if (road.caretAfter >= 0) {
            EXPECT_EQ(caret, road.caretAfter);
        }
        ASSERT_TRUE(UiWait::Until([doc] { return doc->IsBrokenForReading(); }));
        // The edit's selection, set while the line waited to be broken, is kept on its text and shown.
        EXPECT_EQ(view->FileOffsetOf(view->GetAnchor()), anchor);
        EXPECT_EQ(view->FileOffsetOf(view->GetCaret()), caret);
        const sptr_t caretLine = view->LineFromPosition(view->GetCaret());
        EXPECT_LE(view->Calls().FirstVisibleLine(), caretLine);
        EXPECT_LT(caretLine, view->Calls().FirstVisibleLine() + std::max<sptr_t>(view->Calls().LinesOnScreen(), 1));
        EXPECT_TRUE(view->viewport()->updatesEnabled());
        EXPECT_TRUE(view->Calls().ReadOnly());
        EXPECT_TRUE(doc->IsModified());
        EXPECT_EQ(answers.Texts().size(), 1);
        sptr_t longest = 0;
        for (sptr_t line = 0; line < view->GetLineCount(); ++line)
            longest = std::max(longest, view->LineEndPosition(line) - view->PositionFromLine(line));
        EXPECT_LE(longest, sptr_t(ReadingBreaks::kWidth));
        // The change bar marks the line the edit changed, on every piece of it; a paste leaves the next line unmarked.
        const unsigned unsaved = 1u << TextViewIds::MarkerChangeUnsaved;
        const sptr_t second = view->ViewLineOfFileLine(1);
        EXPECT_GT(second, 1);
        for (sptr_t piece = 0; piece < second; ++piece) {
            if ((view->Calls().MarkerGet(piece) & unsaved) == 0) {
                ADD_FAILURE() << "piece " << piece << " of the changed line is not marked";
                break;
            }
        }
        if (road.caretAfter >= 0) {
            EXPECT_EQ(view->Calls().MarkerGet(second) & unsaved, 0u);
        }

        // The text handed out is the edited text, without the breaks.
        Trigger(SelectAll);
        Trigger(Copy);
        EXPECT_EQ(QGuiApplication::clipboard()->text().toUtf8(), edited);

        // End and a typed key answer and change nothing.
        const sptr_t length = view->GetLength();
        UiWait::SendKey(view, Qt::Key_End);
        UiWait::SendKey(view, Qt::Key_X, QStringLiteral("x"));
        EXPECT_EQ(view->GetLength(), length);

        // The status bar counts the file's lines and bytes: at the end of the long line, line 1, its length.
        const qsizetype longLineEnd = edited.contains('\n') ? edited.indexOf('\n') : edited.size();
        view->GotoPos(view->PositionOfFileOffset(longLineEnd));
        const StatusSnapshot status = TakeStatusSnapshot(doc, view, false);
        EXPECT_EQ(status.line, 0);
        EXPECT_EQ(status.column, longLineEnd);
        EXPECT_EQ(status.position, longLineEnd);

        const QString path = folder.FilePath(QStringLiteral("edited.txt"));
        frame->Documents().SetSavePathChooser([&path](CDocument&, QString&) { return path; });
        Trigger(SaveAs);
        frame->Documents().SetSavePathChooser(nullptr);
        EXPECT_EQ(TestSupport::ReadFile(path), edited);
        EXPECT_FALSE(doc->IsModified());
        Trigger(Close);
    }
}

} // namespace
