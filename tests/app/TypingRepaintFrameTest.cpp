// A character typed at the end of a C++ file on a main window repaints the margin and the typed line, not
// the whole text view, and what is shown is what a whole paint draws.
#include "core/textview/TextEditView.h"
#include "tests/app/EditingFrameTest.h"
#include "tests/support/UiWait.h"

#include <QCoreApplication>
#include <QPaintEvent>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <vector>

namespace {

class PaintLog : public QObject {
public:
    std::vector<QRegion> regions;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            regions.push_back(static_cast<QPaintEvent*>(event)->region());
        return false;
    }
};

// Delivers the posted events and those they post in turn, in the order the event loop would, but no timer:
// what a key sets off (its queued calls, the paints it asks for and any paint those ask for) and nothing else.
void SendPostedEvents()
{
    for (int round = 0; round < 20; ++round)
        QCoreApplication::sendPostedEvents();
}

class TypingRepaintFrame : public EditingFrameTest {
protected:
    // The text in a file opened on the shown main window, its view painted with nothing left to deliver.
    CTextEditView* OpenPainted(const QString& name, const QByteArray& text)
    {
        TestSupport::WriteFile(folder.FilePath(name), text);
        if (!frame->OpenFile(folder.FilePath(name), CmdLinePos()))
            return nullptr;
        CTextEditView* view = frame->GetActiveTextView();
        if (view == nullptr)
            return nullptr;
        view->setFocus();
        view->SendEditor(QsciScintillaBase::SCI_SETCARETPERIOD, 0UL); // a caret that does not blink
        PaintLog log;
        view->viewport()->installEventFilter(&log);
        const bool painted = UiWait::Until([&log] { return !log.regions.empty(); });
        view->viewport()->removeEventFilter(&log);
        SendPostedEvents();
        return painted ? view : nullptr;
    }
};

TEST_F(TypingRepaintFrame, AKeyAtTheEndOfAFoldedFileRepaintsTheMarginAndTheLine)
{
    ASSERT_NO_FATAL_FAILURE(ShowWithLanguage(QStringLiteral("CPP")));
    QByteArray source;
    for (int i = 0; i < 60; ++i)
        source += "int f" + QByteArray::number(i) + "()\n{\n    return " + QByteArray::number(i) + ";\n}\n";
    source += "int last = 0;"; // no line end after the last line
    CTextEditView* view = OpenPainted(QStringLiteral("a.cpp"), source);
    ASSERT_NE(view, nullptr);
    view->Calls().DocumentEnd();
    SendPostedEvents();

    // Only the keys' own work is delivered while the paints are logged: a late paint of the window cannot
    // land among them.
    PaintLog log;
    view->viewport()->installEventFilter(&log);
    QTest::keyClicks(view, QStringLiteral("xy"));
    SendPostedEvents();
    view->viewport()->removeEventFilter(&log);

    ASSERT_FALSE(log.regions.empty());
    const QRect whole = view->viewport()->rect();
    for (const QRegion& region : log.regions)
        EXPECT_FALSE((QRegion(whole) - region).isEmpty()) << "a paint of the whole view";
    // The backing store holds what the partial paints drew; a whole paint draws the same.
    QWindow* window = frame->windowHandle();
    const QPoint at = view->viewport()->mapTo(frame.get(), QPoint(0, 0));
    const QImage shown = window->screen()->grabWindow(window->winId(), at.x(), at.y(), whole.width(), whole.height())
                             .toImage().convertToFormat(QImage::Format_RGB32);
    const QImage painted = view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), painted.size());
    EXPECT_TRUE(shown == painted);
}

// The lines after a change are styled ahead of the paint one by one while they are blank: a long run of them
// is left to the paint, which styles what it shows.
TEST_F(TypingRepaintFrame, AKeyBeforeALongRunOfBlankLinesStylesOnlyWhatIsShown)
{
    ASSERT_NO_FATAL_FAILURE(ShowWithLanguage(QStringLiteral("CPP")));
    const QByteArray source = "int a;\n" + QByteArray(20'000, '\n') + "int b;";
    CTextEditView* view = OpenPainted(QStringLiteral("blank.cpp"), source);
    ASSERT_NE(view, nullptr);
    view->Calls().GotoPos(view->Calls().LineEndPosition(0));
    SendPostedEvents();

    PaintLog log;
    view->viewport()->installEventFilter(&log);
    QTest::keyClick(view, Qt::Key_X);
    SendPostedEvents();
    view->viewport()->removeEventFilter(&log);
    ASSERT_FALSE(log.regions.empty()) << "the key's paint";
    EXPECT_EQ(view->GetLineText(0), QStringLiteral("int a;x"));
    EXPECT_LT(view->Calls().EndStyled(), view->Calls().PositionFromLine(1'000));
}

} // namespace
