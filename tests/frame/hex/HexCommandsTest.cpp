// Find, Find Next and Go to Line in hex mode reach the hex pages and the go-to-offset dialog.
#include "core/document/Document.h"
#include "core/ids/CommandIds.h"
#include "editing/hex/HexEditView.h"
#include "editing/hex/HexFindReplaceDlg.h"
#include "editing/hex/HexGotoDlg.h"
#include "frame/splitview/SplitView.h"
#include "tests/frame/EmptyFrameTest.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>

namespace {

using namespace CommandId;

// Opens small binary files in hex mode and checks that the general Find, Find Next and Go to Line
// commands act on the hex view. The fixture opens the file and returns its view, the tests trigger
// commands, and the lookup here finds the visible page or dialog, or gives null. Search and go-to
// settings live in global state, which TearDown resets so that tests do not depend on their order.
template <typename T>
T* TopLevel()
{
    for (QWidget* w : QApplication::allWidgets()) {
        if (auto* found = qobject_cast<T*>(w); found != nullptr && found->isVisible())
            return found;
    }
    return nullptr;
}

class HexCommands : public EmptyFrameTest {
protected:
    void TearDown() override
    {
        HexSearchState::Global() = HexSearchState();
        HexGotoState::Global() = HexGotoState();
        EmptyFrameTest::TearDown();
    }
    // Gives null when the file does not open or does not end up in hex mode, so callers assert on
    // the result first.
    CHexEditView* OpenInHex(const QByteArray& bytes)
    {
        const QString path = folder.FilePath(QStringLiteral("data.bin"));
        TestSupport::WriteFile(path, bytes);
        if (!frame->OpenFile(path, CmdLinePos()))
            return nullptr;
        CDocument* doc = frame->GetActiveDocument();
        if (!doc->IsHexMode())
            Trigger(HexMode);
        return doc->IsHexMode() ? CSplitView::Of(doc, 0)->FindHexView() : nullptr;
    }
};

TEST_F(HexCommands, FindAndFindNextUseTheHexPages)
{
    CHexEditView* hex = OpenInHex("xxABxxAB");
    ASSERT_NE(hex, nullptr);
    frame->UpdateCommandStates();
    for (const int id : {Find, FindNext, FindPrevious, Replace, GoToLine})
        EXPECT_TRUE(frame->GetCommandAction(id)->isEnabled()) << id;
    hex->SetCurrentEditPane(0);
    // Covers the two bytes from offset 2, the letters AB, which Find is expected to take over as
    // the text 41 42.
    hex->SetSel(2, 2);
    Trigger(Find);
    auto* page = TopLevel<CHexFindDlg>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(HexSearchState::Global().findText, QStringLiteral("41 42"));
    page->hide();
    // The hidden page searches with the kept text.
    Trigger(FindNext);
    EXPECT_EQ(hex->GetSelStart(), 6u);
    Trigger(FindPrevious);
    EXPECT_EQ(hex->GetSelStart(), 2u);
    EXPECT_EQ(TopLevel<CHexFindDlg>(), nullptr);
}

TEST_F(HexCommands, GoToLineOpensTheGoToOffsetDialog)
{
    CHexEditView* hex = OpenInHex(QByteArray(64, '\0'));
    ASSERT_NE(hex, nullptr);
    bool seen = false;
    // Queued before the command, because the dialog has to be filled in and closed while Trigger
    // is still running.
    QTimer::singleShot(0, [&seen] {
        auto* dialog = TopLevel<CHexGotoDlg>();
        if (dialog == nullptr)
            return;
        seen = true;
        qobject_cast<QRadioButton*>(dialog->GetDlgItem(CHexGotoDlg::IdBeginning))->setChecked(true);
        qobject_cast<QCheckBox*>(dialog->GetDlgItem(CHexGotoDlg::IdHexOffset))->setChecked(true);
        // Read as hex, 2a is 2 * 16 + 10 = 42, counted from the beginning and inside the 64 bytes.
        qobject_cast<QLineEdit*>(dialog->GetDlgItem(CHexGotoDlg::IdOffset))->setText(QStringLiteral("2a"));
        dialog->OnOK();
    });
    Trigger(GoToLine);
    EXPECT_TRUE(seen);
    EXPECT_EQ(hex->GetCursorPos(), 42u);
}

} // namespace
