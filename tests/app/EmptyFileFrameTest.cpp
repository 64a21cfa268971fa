// An empty file opened from disk is a whole document at once: its language's typing aids work and the
// status bar names the line ends and character set a save writes.
#include "core/document/Document.h"
#include "frame/statusbar/MyStatusBar.h"
#include "frame/statusbar/StatusTexts.h"
#include "tests/app/EditingFrameTest.h"

#include <QTest>

namespace {

using EmptyFileFrame = EditingFrameTest;
using Sci = QsciScintillaBase;

TEST_F(EmptyFileFrame, TypingAidsWorkAndTheStatusBarSaysWhatASaveWrites)
{
    // An empty file has no line end to detect, so the new-document setting must decide. Its values
    // are Scintilla's own modes, 0 for CRLF and 2 for LF, which lets the last check compare them
    // directly with EOLMode.
    const struct {
        int newDocLineFeed;
        const char* eol;
        const char* statusText;
    } cases[] = {
        {0, "\r\n", "WIN (CRLF)"},
        {2, "\n", "UNIX (LF)"},
    };
    // A fatal assertion inside the helper leaves only the helper; the wrapper ends the test too.
    ASSERT_NO_FATAL_FAILURE(ShowWithLanguage(QStringLiteral("C")));
    int file = 0;
    for (const auto& c : cases) {
        // Set before the file opens, because the view's mode is expected to follow from it.
        settings.newDoc.newDocLineFeed = c.newDocLineFeed;
        CTextEditView* view = OpenEmptyFile(QStringLiteral("scratch%1.c").arg(file++));
        ASSERT_NE(view, nullptr);
        view->setFocus();
        // No Enter is typed: the brace alone must produce the line break, the indented line and
        // the closing brace.
        QTest::keyClicks(view, QStringLiteral("void foo(void) {"));
        const QByteArray text(view->Calls().CharacterPointer());
        // The two checks leave the middle open, so tabs or spaces of any width pass.
        EXPECT_TRUE(text.startsWith("void foo(void) {" + QByteArray(c.eol))) << text.constData();
        EXPECT_TRUE(text.endsWith(QByteArray(c.eol) + "}")) << text.constData();
        const sptr_t caretLine = view->Calls().LineFromPosition(view->Calls().CurrentPos());
        // Lines count from zero, so 1 is the line between the braces.
        EXPECT_EQ(caretLine, 1);
        EXPECT_GT(view->Calls().Call(Sci::SCI_GETLINEINDENTATION, static_cast<uptr_t>(caretLine)), 0) << text.constData();

        frame->UpdateStatusBar();
        EXPECT_EQ(frame->GetStatusBar()->PartText(StatusLineEnding), QString::fromLatin1(c.statusText));
        EXPECT_EQ(frame->GetStatusBar()->PartText(StatusCharset), QStringLiteral("UTF-8"));
        EXPECT_EQ(view->Calls().EOLMode(), c.newDocLineFeed);
    }
}

} // namespace
