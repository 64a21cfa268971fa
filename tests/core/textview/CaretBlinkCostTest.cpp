// At rest a text view pays for its caret's blink, not for the line the caret is on: the caret at the end of a
// long line costs what it costs at the line's start.
#include "tests/support/RestWatch.h"
#include "tests/support/UiWait.h"
#include "tests/support/ViewOnDocument.h"

#include <QTest>

#include <algorithm>
#include <ctime>

namespace {

// The process's CPU time, every thread: what /proc/self/stat counts in ticks, to the nanosecond.
double ProcessCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

class CaretBlinkCost : public ViewOnDocument {
protected:
    static constexpr int kBlinks = 30;

    // The CPU that a run of blinks costs with the caret there, the least of two runs.
    double BlinksCpuMs(sptr_t caret)
    {
        double least = 1e9;
        for (int run = 0; run < 2; ++run) {
            view.Calls().GotoPos(caret);
            view.viewport()->repaint();
            UiWait::RunDueWork();
            RestWatch watch(&view, static_cast<int>(view.SendEditor(QsciScintillaBase::SCI_TEXTHEIGHT, 0UL)));
            const double start = ProcessCpuMs();
            EXPECT_TRUE(UiWait::Until([&watch] { return watch.blinks >= kBlinks; })) << "the caret blinks";
            least = std::min(least, ProcessCpuMs() - start);
        }
        return least;
    }
};

TEST_F(CaretBlinkCost, TheCaretAtTheEndOfALongLineCostsWhatItCostsAtItsStart)
{
    // A line under the reading limit, and a line after it that the caret row's paint reaches.
    QByteArray text;
    while (text.size() < 120'000)
        text += "lorem ipsum dolor sit amet ";
    const auto lineEnd = static_cast<sptr_t>(text.size());
    text += "\nthe next line\n";
    view.Calls().SetText(text);
    view.show();
    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    view.setFocus();
    ASSERT_TRUE(UiWait::Until([this] { return view.hasFocus(); }));
    view.SendEditor(QsciScintillaBase::SCI_SETCARETPERIOD, 20UL);

    const double atStart = BlinksCpuMs(0);
    const double atEnd = BlinksCpuMs(lineEnd);
    // A blink that lays the line out again costs about ten milliseconds: thirty of them stand far above the
    // bound, which leaves room for a busy machine.
    EXPECT_LT(atEnd, 2 * atStart + kBlinks * 2.0) << "CPU of " << kBlinks << " blinks: " << atEnd
                                                     << " ms at the line's end, " << atStart << " ms at its start";
}

} // namespace
