// A minified file on a shown main window: its long line is shown broken for reading and read-only, keys
// change nothing, Save and Save As keep the bytes, and Hex Mode edits them; every road that loads it again
// breaks it again.
#include "core/document/Document.h"
#include "core/document/ReadingBreaks.h"
#include "core/ids/CommandIds.h"
#include "editing/hex/HexEditView.h"
#include "frame/documents/DocumentManager.h"
#include "frame/splitview/SplitView.h"
#include "tests/frame/EmptyFrameTest.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <algorithm>
#include <utility>

namespace {

using namespace CommandId;

class LongLineReading : public EmptyFrameTest {
protected:
    void SendKey(QWidget* target, int key, const QString& text = QString())
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(target, &release);
    }
    // The longest line the active text view holds, in bytes.
    sptr_t LongestShownLine()
    {
        CTextEditView* view = frame->GetActiveTextView();
        sptr_t longest = 0;
        for (sptr_t line = 0; view != nullptr && line < view->GetLineCount(); ++line)
            longest = std::max(longest, view->LineEndPosition(line) - view->PositionFromLine(line));
        return longest;
    }
};

TEST_F(LongLineReading, ReadOnlyBrokenTextKeepsTheFileAndHexModeEditsIt)
{
    const QByteArray minified =
        QByteArray("function f(a,b){return a+b;}var s=\"Grüße 漢字\";").repeated(3000) + "\r\n// end\r\n";
    ASSERT_GT(minified.size(), qsizetype(ReadingBreaks::kLongLine));
    const QString path = folder.FilePath(QStringLiteral("app.min.txt"));
    ASSERT_TRUE(TestSupport::WriteFile(path, minified));
    TestSupport::MessageCapture answers;
    ASSERT_TRUE(frame->OpenFile(path, CmdLinePos()));
    CDocument* doc = frame->GetActiveDocument();
    CTextEditView* view = frame->GetActiveTextView();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(doc->IsBrokenForReading());
    ASSERT_EQ(answers.Texts().size(), 1);
    EXPECT_TRUE(answers.Texts().front().contains(QStringLiteral("View > Hex Mode")));
    EXPECT_LE(LongestShownLine(), sptr_t(ReadingBreaks::kWidth));

    // Typed keys, Paste and Cut change nothing.
    const sptr_t length = view->Calls().Length();
    view->Calls().GotoPos(100);
    for (const auto& [key, text] : {std::pair{Qt::Key_X, QStringLiteral("x")}, std::pair{Qt::Key_Return, QStringLiteral("\r")},
                                   std::pair{Qt::Key_Backspace, QString()}, std::pair{Qt::Key_Delete, QString()}})
        SendKey(view, key, text);
    Trigger(Paste);
    Trigger(Cut);
    EXPECT_EQ(view->Calls().Length(), length);
    EXPECT_FALSE(doc->IsModified());

    Trigger(Save);
    EXPECT_EQ(TestSupport::ReadFile(path), minified);
    const QString copy = folder.FilePath(QStringLiteral("copy.min.txt"));
    frame->Documents().SetSavePathChooser([&copy](CDocument&, QString&) { return copy; });
    Trigger(SaveAs);
    frame->Documents().SetSavePathChooser(nullptr);
    ASSERT_EQ(doc->GetPathName(), copy);
    EXPECT_EQ(TestSupport::ReadFile(copy), minified);

    // Hex Mode shows the file's bytes, writable; back in text the line is broken again.
    Trigger(HexMode);
    ASSERT_TRUE(doc->IsHexMode());
    CHexEditView* hex = CSplitView::Of(doc, 0)->FindHexView();
    ASSERT_NE(hex, nullptr);
    EXPECT_FALSE(hex->IsReadOnly());
    EXPECT_FALSE(doc->IsBrokenForReading());
    Trigger(HexMode);
    ASSERT_FALSE(doc->IsHexMode());
    EXPECT_TRUE(doc->IsBrokenForReading());
    EXPECT_TRUE(frame->GetActiveTextView()->Calls().ReadOnly());
    EXPECT_LE(LongestShownLine(), sptr_t(ReadingBreaks::kWidth));

    // Reload takes the same road.
    ASSERT_EQ(frame->Documents().ReloadDocument(doc, QString()), 1);
    EXPECT_TRUE(doc->IsBrokenForReading());
    EXPECT_TRUE(frame->GetActiveTextView()->Calls().ReadOnly());
    EXPECT_LE(LongestShownLine(), sptr_t(ReadingBreaks::kWidth));
}

} // namespace
