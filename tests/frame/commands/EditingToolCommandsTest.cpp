// The export, copy-as and line-tool commands of the main window, in text and in hex mode.
#include "core/document/Document.h"
#include "core/ids/CommandIds.h"
#include "core/textview/TextEditView.h"
#include "frame/splitview/SplitView.h"
#include "platform/Clipboard.h"
#include "tests/frame/EmptyFrameTest.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

using namespace CommandId;

class EditingToolCommands : public EmptyFrameTest {
protected:
    // The angle brackets in the file name are there for the HTML copy, which has to escape them.
    // Returns null when the file does not open.
    CDocument* Open(const QByteArray& bytes)
    {
        const QString path = folder.FilePath(QStringLiteral("a<b>.txt"));
        TestSupport::WriteFile(path, bytes);
        return frame->OpenFile(path, CmdLinePos()) ? frame->GetActiveDocument() : nullptr;
    }
    static QString Clipboard() { return Platform::ClipboardText(); }
};

TEST_F(EditingToolCommands, CopyAsFollowsTheModeOfTheDocument)
{
    CDocument* doc = Open("AB\n");
    ASSERT_NE(doc, nullptr);
    CTextEditView* view = frame->GetActiveTextView();
    ASSERT_NE(view, nullptr);
    view->SetSel(0, 2);
    Platform::SetClipboardText(QStringLiteral("before"));
    // Text mode: only Copy As HTML Format copies.
    for (const int id : {CopyAsText, CopyAsHexBytes})
        frame->OnCommand(static_cast<unsigned>(id));
    // The two hex formats must leave the clipboard alone in text mode, so the earlier text is
    // still there.
    EXPECT_EQ(Clipboard(), QStringLiteral("before"));
    Trigger(CopyAsHtml);
    // The HTML copy offers two forms at once: the plain text for ordinary pastes and the marked-up
    // text, checked next.
    EXPECT_EQ(Clipboard(), QStringLiteral("AB"));
    EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->html().contains(QStringLiteral(">AB</span>")));

    Trigger(HexMode);
    ASSERT_TRUE(doc->IsHexMode());
    CHexEditView* hex = CSplitView::Of(doc, 0)->FindHexView();
    ASSERT_NE(hex, nullptr);
    hex->SetSel(0, 2);
    struct Case { int id; const char* contains; };
    // The same two bytes in each format: 0x41 and 0x42 as hex digits, then behind their offset,
    // then as the decimal character references 65 and 66. In hex mode the plain clipboard text
    // holds the HTML source itself.
    const Case cases[] = {
        {CopyAsHexBytes, "41 42"},
        {CopyAsText, "00000000  41 42 "},
        {CopyAsHtml, "&#65;&#66;"},
        {CopyAsHtml, "a&lt;b&gt;.txt"},
    };
    for (const Case& c : cases) {
        // Emptied before each command, so a match can't come from the one before.
        Platform::SetClipboardText(QString());
        Trigger(c.id);
        EXPECT_TRUE(Clipboard().contains(QString::fromUtf8(c.contains))) << c.id << " " << c.contains;
    }
    // Looks at the last HTML copy: no unescaped piece of the file name may remain in it.
    EXPECT_EQ(Clipboard().count(QStringLiteral("<b>")), 0);
}

TEST_F(EditingToolCommands, LineToolsNeedATextView)
{
    // Without a document nothing opens and nothing is said.
    TestSupport::MessageCapture messages;
    // Each command reports itself handled with 1 even when there is no document to work on.
    for (const int id : {GoToLine, InsertNumbers, ExportAsHtml, Print, CopyAsHtml})
        EXPECT_EQ(frame->OnCommand(static_cast<unsigned>(id)), 1) << id;
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("Please select a rectangle block at first!")});

    ASSERT_NE(Open("one\ntwo\n"), nullptr);
    // The enabled states are computed here, so they have to be refreshed after the file opens and
    // again after the selection changes below.
    frame->UpdateCommandStates();
    for (const int id : {GoToLine, InsertNumbers, ExportAsHtml, Print})
        EXPECT_TRUE(frame->GetCommandAction(id)->isEnabled()) << id;
    Trigger(InsertNumbers); // no column selection: the message, no dialog
    // The capture keeps counting: one message from the run without a document and one from this
    // run.
    EXPECT_EQ(messages.Texts().size(), 2);
    // Selects "one" with its line end, 4 bytes, which is enough to enable sorting.
    frame->GetActiveTextView()->SetSel(0, 4);
    frame->UpdateCommandStates();
    EXPECT_TRUE(frame->GetCommandAction(SortLines)->isEnabled());
}

} // namespace
