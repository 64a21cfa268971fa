// On a shown main window with the locator strip: one key in a text view while the Find Result panel lists
// 2,000 files (the active document among them), and Replace All in a 19-line file while it holds 508,000
// result lines, each beside the same step with the panel empty.
#include "bench/BenchSupport.h"

#include "app/ProgramExtensions.h"
#include "core/document/Document.h"
#include "core/ids/CommandIds.h"
#include "core/ids/NotificationCodes.h"
#include "core/ids/PanelIds.h"
#include "core/search/FindOptions.h"
#include "core/services/ServiceScope.h"
#include "core/settings/AppSettings.h"
#include "core/textview/TextEditView.h"
#include "core/util/AppGlobals.h"
#include "editing/find/FindResultBatch.h"
#include "editing/find/TextReplaceDlg.h"
#include "editing/locator/Locator.h"
#include "editing/locator/LocatorDocker.h"
#include "frame/MainFrame.h"
#include "platform/MessageBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QTimer>

#include <memory>

namespace {

constexpr int kResultFiles = 2000;
constexpr int kLinesPerFile = 2;
// Fewer lines than the strip has pixels: every caret key moves the caret line on the strip.
constexpr int kDocumentLines = 300;
constexpr int kReplaceResultLines = 508'000;
constexpr int kReplaceFileLines = 19;

struct Window {
    CMainFrame* frame = nullptr;
    QString path;
    int stripPaints = 0;
};

struct PaintCounter : QObject {
    int* count;
    explicit PaintCounter(int* c) : count(c) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        *count += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

void RunUntilIdle()
{
    // The key's paint brings the view's update step, which asks the strip for a paint of its own.
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// A C++ file of that many lines in the scratch folder; its path.
QString CodeFile(const QString& name, int lines)
{
    QByteArray text;
    for (int i = 0; i < lines; ++i)
        text += "    int value" + QByteArray::number(i) + " = compute(alpha, beta) + " + QByteArray::number(i) + ";\n";
    const QString path = Bench::ScratchFolder() + "/" + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// A shown main window with the locator strip and a 300-line C++ file open, made once.
Window& MainWindow()
{
    static Window window = [] {
        Window made;
        static AppSettings settings;
        Bench::UseShippedLanguages(settings);
        settings.showLocator = true;
        // The files are text: the 50 MiB default would send them to the hex view.
        settings.hexFileSize = 200;
        Settings.Install(&settings);
        // The panels and the locator strip, as the program has them.
        static const ProgramExtensions extensions;
        made.frame = new CMainFrame;
        static const ServiceScope<IMainFrame> scope(*made.frame);
        made.frame->SetRegistryPath(Bench::ScratchFolder() + "/registry.ini");
        made.frame->SetNewUntitledAtStart(false);
        made.frame->OnInitialUpdate();
        made.frame->resize(1200, 900);
        made.frame->show();
        Platform::SetMessageBoxAnswerer([](const Platform::MessageBoxRequest&) { return static_cast<int>(Platform::IdOk); });
        made.path = CodeFile("active.cpp", kDocumentLines);
        if (!made.frame->OpenFile(made.path, CmdLinePos()))
            qFatal("cannot open %s", qPrintable(made.path));
        auto* strip = made.frame->findChild<CLocatorDocker*>();
        if (strip == nullptr)
            qFatal("no locator strip");
        strip->GetLocator()->installEventFilter(new PaintCounter(&made.stripPaints));
        made.frame->GetActiveTextView()->Calls().GotoLine(kDocumentLines / 2);
        RunUntilIdle();
        return made;
    }();
    return window;
}

// The panel as a search leaves it: the files with their matched lines, or nothing found.
void ListResults(Window& window, const std::vector<FileMatches>& files)
{
    FindOptions options;
    options.findText = QStringLiteral("compute");
    options.hitIndicator = 11;
    CMainFrame& frame = *window.frame;
    frame.NotifyPanel(PanelFindResult, NotifyClearResults, nullptr, 1);
    frame.NotifyPanel(PanelFindResult, NotifySearchFinished, reinterpret_cast<CDocument*>(&options), 0);
    if (!files.empty()) {
        FindResultBatch batch;
        batch.files = files;
        frame.NotifyPanel(PanelFindResult, NotifyAddMatch, reinterpret_cast<CDocument*>(&batch), 0);
    }
    frame.NotifyPanel(PanelFindResult, NotifySearchEnded, nullptr, 0);
    RunUntilIdle();
}

FileMatches Matches(const QString& path, int lines, int step)
{
    FileMatches file;
    file.path = path;
    for (int l = 0; l < lines; ++l)
        file.lines.push_back({30 + l * step, QByteArray("    int value = compute(alpha, beta);\n")});
    file.matchCount = lines;
    return file;
}

// A folder search's 4,000 matches in 2,000 files, the open document first.
std::vector<FileMatches> FolderResults(const Window& window)
{
    std::vector<FileMatches> files;
    for (int f = 0; f < kResultFiles; ++f) {
        files.push_back(Matches(f == 0 ? window.path : QStringLiteral("/src/project/module%1/source_%2.cpp").arg(f / 50).arg(f),
                                kLinesPerFile, 220));
    }
    return files;
}

void SendKey(QWidget* target, int key, const QString& text = QString())
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &release);
}

// One key and the window's work until it is idle: a caret key (Down, then Up) or a typed character (x, then
// Backspace), every iteration one key.
void BM_Key(benchmark::State& state, bool files, bool typed)
{
    Window& window = MainWindow();
    window.frame->OpenFile(window.path, CmdLinePos());
    ListResults(window, files ? FolderResults(window) : std::vector<FileMatches>{});
    CTextEditView* view = window.frame->GetActiveTextView();
    if (view == nullptr) {
        const CDocument* doc = window.frame->GetActiveDocument();
        state.SkipWithError(doc == nullptr ? "no active document" : doc->IsHexMode() ? "the document is in the hex view" : "no active text view");
        return;
    }
    window.stripPaints = 0;
    const sptr_t caret = view->Calls().CurrentPos();
    const sptr_t length = view->Calls().Length();
    bool moved = false;
    bool forth = true;
    for (auto _ : state) {
        if (typed)
            SendKey(view, forth ? Qt::Key_X : Qt::Key_Backspace, forth ? QStringLiteral("x") : QString());
        else
            SendKey(view, forth ? Qt::Key_Down : Qt::Key_Up);
        RunUntilIdle();
        moved = moved || view->Calls().CurrentPos() != caret || view->Calls().Length() != length;
        forth = !forth;
    }
    if (!moved)
        state.SkipWithError("the keys changed neither the caret nor the text");
    state.counters["strip_paints_per_key"] = double(window.stripPaints) / double(state.iterations());
}

// Notes when the notice that ends a Replace All ("19 replaced!") shows, and closes it at once.
class NoticeWatch : public QObject {
public:
    NoticeWatch() { qApp->installEventFilter(this); }
    ~NoticeWatch() override { qApp->removeEventFilter(this); }
    void Start()
    {
        m_shown = false;
        m_clock.start();
    }
    // Seconds from Start to the notice; 0 when none showed.
    double Seconds() const { return m_shown ? double(m_shownAtNs) / 1e9 : 0.0; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && !m_shown && watched->inherits("CInformationDlg")) {
            m_shownAtNs = m_clock.nsecsElapsed();
            m_shown = true;
            auto* notice = static_cast<QDialog*>(watched);
            QTimer::singleShot(0, notice, [notice] { notice->done(0); });
        }
        return false;
    }

private:
    QElapsedTimer m_clock;
    qint64 m_shownAtNs = 0;
    bool m_shown = false;
};

// Replace All of "alpha" (then back) in a 19-line file, through the Replace page: from the click to the
// notice of the count, the progress dialog and the replacements behind it.
void BM_ReplaceAll(benchmark::State& state, bool results)
{
    Window& window = MainWindow();
    static const QString small = CodeFile("small.cpp", kReplaceFileLines);
    // One long document's List All, as in a log: its lines under one header.
    std::vector<FileMatches> files;
    if (results)
        files.push_back(Matches(QStringLiteral("/var/log/big.log"), kReplaceResultLines, 1));
    ListResults(window, files);
    // The user goes back to the file: the panel showed the results and took the focus.
    window.frame->OpenFile(small, CmdLinePos());
    RunUntilIdle();
    CTextReplaceDlg* page = Bench::ReplacePage(*window.frame);
    const auto setCombo = [page](int id, const char* text) {
        qobject_cast<QComboBox*>(page->GetDlgItem(id))->setEditText(QString::fromLatin1(text));
    };
    NoticeWatch notice;
    bool forth = true;
    for (auto _ : state) {
        setCombo(CTextFindReplaceDlg::IdFindCombo, forth ? "alpha" : "omega");
        setCombo(CTextFindReplaceDlg::IdReplaceCombo, forth ? "omega" : "alpha");
        notice.Start();
        qobject_cast<QAbstractButton*>(page->GetDlgItem(CTextReplaceDlg::IdReplaceAll))->click();
        state.SetIterationTime(notice.Seconds());
        RunUntilIdle();
        forth = !forth;
    }
    if (page->ResultMessage() != QStringLiteral("%1 replaced!").arg(kReplaceFileLines))
        state.SkipWithError(qPrintable(page->ResultMessage()));
    page->hide();
}

} // namespace

BENCHMARK_CAPTURE(BM_Key, caret_none, false, false)->Name("ResultKey/caret/no-results")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Key, caret_files, true, false)->Name("ResultKey/caret/2000-files")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Key, typed_none, false, true)->Name("ResultKey/typed/no-results")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Key, typed_files, true, true)->Name("ResultKey/typed/2000-files")->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_CAPTURE(BM_ReplaceAll, none, false)->Name("ReplaceAll/19-lines/no-results")->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK_CAPTURE(BM_ReplaceAll, lines, true)->Name("ReplaceAll/19-lines/508k-result-lines")->Unit(benchmark::kMillisecond)->UseManualTime();

int main(int argc, char** argv)
{
    return Bench::Main(argc, argv);
}
