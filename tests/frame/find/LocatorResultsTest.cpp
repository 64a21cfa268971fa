// The locator strip on a main window beside the Find Result panel: the active document's matches after
// Find in Folder, a refresh that costs the same however many files the panel lists, and a blank strip
// beside a hex document. The panel's Clear All leaves the caption and strip of a panel without results.
#include "core/document/Document.h"
#include "core/ids/CommandIds.h"
#include "core/ids/PanelIds.h"
#include "core/search/FindOptions.h"
#include "core/services/ServiceScope.h"
#include "core/textview/TextEditView.h"
#include "editing/find/FindResultDocker.h"
#include "editing/find/TextFindInDirDlg.h"
#include "editing/locator/Locator.h"
#include "editing/locator/LocatorDocker.h"
#include "editing/locator/LocatorGeometry.h"
#include "frame/panels/PanelManager.h"
#include "tests/frame/EmptyFrameTest.h"
#include "tests/support/UiWait.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QMenu>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace {

using namespace CommandId;

const QColor kMatch(0, 200, 200);
const QColor kBookmark(200, 100, 0);

class LocatorResults : public EmptyFrameTest {
protected:
    LocatorResults() : m_saved(GlobalFindOptions) {}
    ~LocatorResults() override { GlobalFindOptions = m_saved; }
    // Also a fresh window for each case.
    void SetUp() override
    {
        frameService.reset();
        GlobalFindOptions = FindOptions();
        settings.showLocator = true;
        EmptyFrameTest::SetUp();
        frameService = std::make_unique<ServiceScope<IMainFrame>>(*frame);
    }
    void TearDown() override
    {
        frameService.reset();
        EmptyFrameTest::TearDown();
    }

    CLocator* Strip()
    {
        auto* docker = frame->findChild<CLocatorDocker*>();
        return docker != nullptr ? docker->GetLocator() : nullptr;
    }
    CFindResultDocker* Results()
    {
        return dynamic_cast<CFindResultDocker*>(frame->Panels().GetDockerByID(PanelFindResult));
    }

    // Search > Find in Folder, the text, the folder and every file type, then List All.
    void ListAllInFolder(const QString& text, const QString& dir)
    {
        Trigger(FindInFolder);
        CTextFindInDirDlg* page = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* found = qobject_cast<CTextFindInDirDlg*>(w); found != nullptr && found->isVisible())
                page = found;
        }
        ASSERT_NE(page, nullptr);
        const auto setCombo = [page](int id, const QString& value) {
            qobject_cast<QComboBox*>(page->GetDlgItem(id))->setEditText(value);
        };
        setCombo(CTextFindReplaceDlg::IdFindCombo, text);
        setCombo(CTextFindInDirDlg::IdFolderCombo, dir);
        setCombo(CTextFindInDirDlg::IdFilterCombo, QStringLiteral("*.*"));
        qobject_cast<QAbstractButton*>(page->GetDlgItem(CTextFindInDirDlg::IdListAll))->click();
        ASSERT_TRUE(UiWait::Until([this] { return Results() != nullptr && Results()->IsDone(); }));
    }

    // The colour in the middle of the line's row in a lane (0 bookmarks, 2 find matches).
    QColor LaneColour(int lane, long long line)
    {
        CLocator* strip = Strip();
        const LocatorGeometry::Span row =
            LocatorGeometry::MarkedLine(line, frame->GetActiveTextView()->GetLineCount(), strip->height());
        const QPoint at(strip->width() / 3 * lane + 6, row.top + row.height / 2);
        return strip->Picture().rect().contains(at) ? strip->Picture().pixelColor(at) : QColor(); // none before the first paint
    }

    std::unique_ptr<ServiceScope<IMainFrame>> frameService;
    FindOptions m_saved;
};

QString NumberedLines(int count, const std::vector<int>& needles)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += std::find(needles.begin(), needles.end(), i) != needles.end() ? QStringLiteral("a needle\n")
                                                                               : QStringLiteral("line %1\n").arg(i);
    return text;
}

// After a folder search the strip marks the active document's matched lines, none of another document,
// and a refresh after a caret move sends the views as many messages with 2,000 files listed as with one.
TEST_F(LocatorResults, FolderSearchMarksTheActiveDocumentAtACostApartFromTheFilesListed)
{
    const std::vector<int> needles = {10, 150, 290};
    std::map<int, unsigned long long> messagesPerRefresh;
    for (const int otherFiles : {1, 2000}) {
        SCOPED_TRACE(otherFiles);
        SetUp();
        const QString dir = folder.FilePath(QStringLiteral("tree%1").arg(otherFiles));
        for (int i = 0; i < otherFiles; ++i)
            TestSupport::WriteFile(dir + QStringLiteral("/f%1.txt").arg(i), "needle\n");
        const QString active = dir + QStringLiteral("/active.txt");
        TestSupport::WriteFile(active, NumberedLines(300, needles).toUtf8());
        const QString outside = folder.FilePath(QStringLiteral("outside%1.txt").arg(otherFiles));
        TestSupport::WriteFile(outside, NumberedLines(300, {}).toUtf8());
        ASSERT_TRUE(frame->OpenFile(outside, CmdLinePos()));
        CDocument* outsideDoc = frame->GetActiveDocument();
        ASSERT_TRUE(frame->OpenFile(active, CmdLinePos()));
        CDocument* activeDoc = frame->GetActiveDocument();
        ListAllInFolder(QStringLiteral("needle"), dir);
        ASSERT_EQ(Results()->GetResultFiles().size(), otherFiles + 1);
        ASSERT_EQ(frame->GetActiveDocument(), activeDoc);
        CLocator* strip = Strip();
        ASSERT_NE(strip, nullptr);

        EXPECT_TRUE(UiWait::Until([&] { return LaneColour(2, needles[1]) == kMatch; }));
        for (const int line : needles)
            EXPECT_EQ(LaneColour(2, line), kMatch) << line;
        EXPECT_NE(LaneColour(2, 200), kMatch);

        CTextEditView* view = frame->GetActiveTextView();
        CTextEditView& resultView = Results()->GetView();
        view->Calls().GotoLine(120);
        const auto sent = [&] { return view->SentMessages() + resultView.SentMessages(); };
        const unsigned long long before = sent();
        strip->Refresh();
        strip->grab();
        messagesPerRefresh[otherFiles] = sent() - before;
        EXPECT_LE(messagesPerRefresh[otherFiles], 40U);

        frame->ActivateDocument(outsideDoc);
        EXPECT_TRUE(UiWait::Until([&] { return LaneColour(2, needles[1]) != kMatch; }));
        frame->ActivateDocument(activeDoc);
        EXPECT_TRUE(UiWait::Until([&] { return LaneColour(2, needles[1]) == kMatch; }));
    }
    EXPECT_EQ(messagesPerRefresh[2000], messagesPerRefresh[1]);

    // Clear All from the panel's popup: neither the caption nor the strip shows what was cleared.
    ASSERT_TRUE(UiWait::Until([&] { return LaneColour(2, needles[1]) == kMatch; }));
    ASSERT_TRUE(Results()->GetCaption().startsWith(QStringLiteral("Search Result: "))) << Results()->GetCaption().toStdString();
    CTextEditView& resultView = Results()->GetView();
    // The press that opens the popup gives the view the keyboard, which makes it the commands' target (the
    // search gave it back to the document's view).
    ASSERT_TRUE(Focus(&resultView));
    bool chosen = false;
    UiWait::OnPopup([&chosen](QMenu* menu) {
        for (QAction* action : menu->actions()) {
            if (action->data().toInt() == OutputClearAll && action->isEnabled()) {
                menu->setActiveAction(action);
                chosen = true;
            }
        }
        UiWait::SendKey(menu, Qt::Key_Return);
    });
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), resultView.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(resultView.viewport(), &click);
    ASSERT_TRUE(chosen);
    EXPECT_TRUE(UiWait::Until([&] { return resultView.GetLength() == 0; }));
    EXPECT_EQ(Results()->GetCaption(), QStringLiteral("Find Result"));
    EXPECT_EQ(Results()->Caption(), QStringLiteral("Find Result"));
    EXPECT_TRUE(UiWait::Until([&] { return LaneColour(2, needles[1]) != kMatch; }));
}

// Without an active text view the strip shows what a strip without a view shows: no marks at all.
TEST_F(LocatorResults, AHexDocumentLeavesTheStripBlank)
{
    const struct {
        const char* name;
        bool otherDocument; // a hex document activated, or the active document switched to hex
    } cases[] = {{"hex document activated", true}, {"active document switched to hex", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const QString binary = folder.FilePath(QStringLiteral("data.bin"));
        TestSupport::WriteFile(binary, QByteArray("xx\0AB", 5));
        if (c.otherDocument) {
            ASSERT_TRUE(frame->OpenFile(binary, CmdLinePos()));
            if (!frame->GetActiveDocument()->IsHexMode())
                Trigger(HexMode);
            ASSERT_TRUE(frame->GetActiveDocument()->IsHexMode());
        }
        CDocument* hexDoc = frame->GetActiveDocument();
        const QString path = folder.FilePath(QStringLiteral("text.txt"));
        TestSupport::WriteFile(path, NumberedLines(100, {}).toUtf8());
        ASSERT_TRUE(frame->OpenFile(path, CmdLinePos()));
        frame->GetActiveTextView()->AddMarker(40, TextViewIds::MarkerBookmark);
        CLocator* strip = Strip();
        ASSERT_NE(strip, nullptr);
        ASSERT_TRUE(UiWait::Until([&] {
            strip->Refresh();
            return LaneColour(0, 40) == kBookmark;
        }));

        if (c.otherDocument)
            frame->ActivateDocument(hexDoc);
        else
            Trigger(HexMode);
        ASSERT_EQ(frame->GetActiveTextView(), nullptr);
        CLocator blank;
        blank.SetViewSource([] { return nullptr; });
        blank.resize(strip->size());
        const QImage background = blank.grab().toImage();
        EXPECT_TRUE(UiWait::Until([&] { return strip->Picture() == background; }));
    }
}

} // namespace
