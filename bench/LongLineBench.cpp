// Files whose one line is 1 MB and 10 MB long, opened on a shown main window as the program opens them:
// the open, then End and one typed character, beside the same bytes in lines of 100 (the baseline). The
// bare rows show what a text view pays to lay out one long line that is not broken for reading.
#include "bench/BenchSupport.h"

#include "core/document/Document.h"
#include "core/document/ReadingBreaks.h"
#include "core/settings/AppSettings.h"
#include "core/settings/CurrentSettings.h"
#include "core/textview/TextEditView.h"
#include "frame/MainFrame.h"
#include "frame/documents/DocumentManager.h"

#include <Qsci/qsciscintillabase.h>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <algorithm>
#include <ctime>

namespace {

using Sci = QsciScintillaBase;

CMainFrame& Frame()
{
    // Its message boxes (the notice that a file was broken for reading) are answered.
    return Bench::ShownMainFrame();
}

void RunUntilIdle()
{
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// A file of `size` bytes of "abcdefghij" in lines of `lineLength` bytes, line feed included.
QString LineFile(const char* name, std::size_t size, std::size_t lineLength)
{
    const QString path = Bench::ScratchFolder() + "/" + QString::fromLatin1(name);
    if (QFile::exists(path))
        return path;
    QByteArray text;
    text.reserve(static_cast<qsizetype>(size));
    while (static_cast<std::size_t>(text.size()) < size) {
        for (std::size_t i = 0; i + 1 < lineLength; ++i)
            text += static_cast<char>('a' + i % 10);
        text += '\n';
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

double ProcessCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

void SendKey(QWidget* target, int key, const QString& text = QString())
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &release);
}

// The open through the frame up to an idle window; then End and a typed x (Backspace after it where the
// x went in), each followed by a paint. The counters hold the process's CPU for the open and for the keys.
void BM_OpenEndType(benchmark::State& state, const char* name, std::size_t size, std::size_t lineLength)
{
    const QString path = LineFile(name, size, lineLength);
    CMainFrame& frame = Frame();
    RunUntilIdle();
    double openCpu = 0;
    double keysCpu = 0;
    bool broken = false;
    for (auto _ : state) {
        const double start = ProcessCpuMs();
        if (!frame.OpenFile(path, CmdLinePos()))
            state.SkipWithError("open failed");
        RunUntilIdle();
        CTextEditView* view = frame.GetActiveTextView();
        if (view == nullptr) {
            state.SkipWithError("no text view");
            break;
        }
        view->viewport()->repaint();
        const double opened = ProcessCpuMs();
        SendKey(view, Qt::Key_End);
        RunUntilIdle();
        view->viewport()->repaint();
        const sptr_t length = view->Calls().Length();
        SendKey(view, Qt::Key_X, QStringLiteral("x"));
        RunUntilIdle();
        view->viewport()->repaint();
        if (view->Calls().Length() != length) {
            SendKey(view, Qt::Key_Backspace);
            RunUntilIdle();
            view->viewport()->repaint();
        }
        const double keyed = ProcessCpuMs();
        openCpu += opened - start;
        keysCpu += keyed - opened;
        broken = frame.GetActiveDocument()->IsBrokenForReading();
        state.PauseTiming();
        frame.GetActiveDocument()->SetModified(false);
        frame.Documents().CloseDocument(frame.GetActiveDocument());
        RunUntilIdle();
        state.ResumeTiming();
    }
    state.counters["open_cpu_ms"] = openCpu / double(state.iterations());
    state.counters["keys_cpu_ms"] = keysCpu / double(state.iterations());
    state.counters["broken"] = broken ? 1 : 0;
}

// A bare Scintilla view shown with one line of `length` bytes: End and a typed x with their paints, the
// cost of laying the line out whole.
void BM_BareView(benchmark::State& state, std::size_t length)
{
    Sci view;
    view.resize(1200, 900);
    view.show();
    Bench::NewEmptyDocument(view);
    QByteArray line(static_cast<qsizetype>(length), 'a');
    for (qsizetype i = 0; i < line.size(); ++i)
        line[i] = static_cast<char>('a' + i % 10);
    view.SendScintilla(Sci::SCI_SETTEXT, line.constData());
    RunUntilIdle();
    for (auto _ : state) {
        view.SendScintilla(Sci::SCI_DOCUMENTSTART);
        view.viewport()->repaint();
        SendKey(&view, Qt::Key_End);
        view.viewport()->repaint();
        SendKey(&view, Qt::Key_X, QStringLiteral("x"));
        view.viewport()->repaint();
        SendKey(&view, Qt::Key_Backspace);
        view.viewport()->repaint();
    }
}

// The 10 MB line open and shown, Line Marker on or off with a word the text does not hold: ten Down and ten
// Up keys, each followed by the window's events (where the view brings its line markers up to date) and a
// paint. The counter holds the process's CPU per key.
void BM_CaretMovesWithLineMarker(benchmark::State& state, bool lineMarkerOn)
{
    const QString path = LineFile("line-10MB.txt", 10'000'001, 10'000'001);
    CMainFrame& frame = Frame();
    RunUntilIdle();
    const auto saved = Settings->lineMarkers;
    Settings->lineMarkers = {{QStringLiteral("needle"), 1, false, false, false}};
    if (!frame.OpenFile(path, CmdLinePos()))
        state.SkipWithError("open failed");
    RunUntilIdle();
    CTextEditView* view = frame.GetActiveTextView();
    CDocument* doc = frame.GetActiveDocument();
    if (view == nullptr || doc == nullptr) {
        state.SkipWithError("no text view");
        return;
    }
    doc->SetLineMarkersOn(lineMarkerOn);
    view->Calls().GotoLine(view->GetLineCount() / 2);
    RunUntilIdle();
    double keysCpu = 0;
    int keys = 0;
    for (auto _ : state) {
        const double start = ProcessCpuMs();
        for (const int key : {Qt::Key_Down, Qt::Key_Up}) {
            for (int step = 0; step < 10; ++step, ++keys) {
                SendKey(view, key);
                RunUntilIdle();
                view->viewport()->repaint();
            }
        }
        keysCpu += ProcessCpuMs() - start;
    }
    state.counters["key_cpu_ms"] = keysCpu / double(std::max(keys, 1));
    state.counters["broken"] = doc->IsBrokenForReading() ? 1 : 0;
    doc->SetLineMarkersOn(false);
    doc->SetModified(false);
    frame.Documents().CloseDocument(doc);
    RunUntilIdle();
    Settings->lineMarkers = saved;
}

// Counts the caret's blinks.
class BlinkCount : public QObject {
public:
    BlinkCount() { QCoreApplication::instance()->installEventFilter(this); }
    int blinks = 0;

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        blinks += CTextEditView::IsCaretBlink(receiver, event) ? 1 : 0;
        return false;
    }
};

// A file of one line of 120,000 bytes (under the reading limit) and a short line after it, open and shown
// with the focus, the caret at the long line's start or end: the window at rest, its caret blinking every
// 20 ms. The counter holds the process's CPU per blink.
void BM_CaretBlinks(benchmark::State& state, bool atLineEnd)
{
    const QString path = Bench::ScratchFolder() + "/blink-line.txt";
    if (!QFile::exists(path)) {
        QByteArray text;
        while (text.size() < 120'000)
            text += "lorem ipsum dolor sit amet ";
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(text + "\nthe next line\n") != text.size() + 15)
            qFatal("cannot write %s", qPrintable(path));
    }
    CMainFrame& frame = Frame();
    RunUntilIdle();
    CTextEditView* view = frame.OpenFile(path, CmdLinePos()) ? frame.GetActiveTextView() : nullptr;
    if (view == nullptr) {
        state.SkipWithError("open failed");
        return;
    }
    view->setFocus();
    view->SendEditor(Sci::SCI_SETCARETPERIOD, 20UL);
    view->Calls().GotoPos(atLineEnd ? view->Calls().LineEndPosition(0) : 0);
    RunUntilIdle();
    view->viewport()->repaint();
    double blinksCpu = 0;
    int blinks = 0;
    for (auto _ : state) {
        BlinkCount count;
        const double start = ProcessCpuMs();
        while (count.blinks < 20)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        blinksCpu += ProcessCpuMs() - start;
        blinks += count.blinks;
    }
    state.counters["blink_cpu_ms"] = blinksCpu / double(std::max(blinks, 1));
    frame.Documents().CloseDocument(frame.GetActiveDocument());
    RunUntilIdle();
}

} // namespace

BENCHMARK_CAPTURE(BM_CaretBlinks, start, false)->Name("LongLine/baseline/caret-blinks-at-line-start")->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK_CAPTURE(BM_CaretBlinks, end, true)->Name("LongLine/program/caret-blinks-at-line-end")->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK_CAPTURE(BM_CaretMovesWithLineMarker, off, false)->Name("LongLine/baseline/10MB-line-caret-moves")->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK_CAPTURE(BM_CaretMovesWithLineMarker, on, true)->Name("LongLine/program/10MB-line-caret-moves-line-marker")->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK_CAPTURE(BM_OpenEndType, baseline, "lines-10MB.txt", 10'000'000, 100)->Name("LongLine/baseline/10MB-in-lines-of-100")->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK_CAPTURE(BM_OpenEndType, line1, "line-1MB.txt", 1'000'001, 1'000'001)->Name("LongLine/program/1MB-line")->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK_CAPTURE(BM_OpenEndType, line10, "line-10MB.txt", 10'000'001, 10'000'001)->Name("LongLine/program/10MB-line")->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
// The text view without the breaks: at the width they break at, at the line that starts them, and above.
BENCHMARK_CAPTURE(BM_BareView, width, ReadingBreaks::kWidth)->Name("LongLine/bare-view/240-byte-line")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_BareView, limit, ReadingBreaks::kLongLine)->Name("LongLine/bare-view/limit-line")->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK_CAPTURE(BM_BareView, mb, std::size_t{1'000'000})->Name("LongLine/bare-view/1MB-line")->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

int main(int argc, char** argv)
{
    return Bench::Main(argc, argv);
}
