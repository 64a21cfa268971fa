// Shared pieces of the benchmark programs: the application object, generated files and peak memory.
#include "bench/BenchSupport.h"

#include "core/settings/AppSettings.h"
#include "core/util/AppGlobals.h"
#include "core/util/BackgroundWork.h"

#include "core/encoding/TextEncoder.h"
#include "core/ids/CommandIds.h"
#include "editing/find/TextReplaceDlg.h"
#include "frame/MainFrame.h"
#include "platform/MessageBox.h"

#include <Qsci/qsciscintillabase.h>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <clocale>
#include <filesystem>
#include <fstream>
#include <string>

namespace Bench {

namespace {

// Gives benchmark programs a common run inside one QApplication, repeatable text files, memory
// figures from /proc/self/status and a main window ready to measure. Main sets up the message
// filter and the application, then runs the benchmarks, which call the other functions from inside
// that run. Generated files, copied language folders and the window's registry file share the
// scratch folder. That folder, the settings and the frame are function statics, made on first use
// and kept for later callers.
std::size_t StatusValue(const char* key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    // The colon makes the key match a whole field name, not the start of a longer one.
    const std::string prefix = std::string(key) + ":";
    while (std::getline(status, line)) {
        // Searching backwards from position 0 tests just the start of the line. The conversion
        // skips the blanks and stops at the unit: "VmRSS:  2048 kB" gives 2048 * 1024 = 2097152
        // bytes.
        if (line.rfind(prefix, 0) == 0)
            return std::stoull(line.substr(prefix.size())) * 1024; // in kB
    }
    // Zero stands for a status file that cannot be read or a key that is not in it.
    return 0;
}

} // namespace

namespace {

QtMessageHandler g_previousHandler = nullptr;

// The offscreen platform warns on every raise() (each completion list shown); a real window does not, so
// the timing leaves the warning's write out.
void DropOffscreenRaiseWarning(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message == QLatin1String("This plugin does not support raise()"))
        return;
    if (g_previousHandler != nullptr)
        g_previousHandler(type, context, message);
}

} // namespace

int Main(int argc, char** argv)
{
    // Qt reads the platform when the application object is constructed, so the variable must be
    // set before that.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    g_previousHandler = qInstallMessageHandler(DropOffscreenRaiseWarning);
    QApplication app(argc, argv);
    // QApplication has already removed Qt's options from argv and this call removes the benchmark
    // library's, so what is left over is unknown and ends the run with 1.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // As the main window does when it closes: no job may outlive the application object.
    BackgroundWork::Instance().StopAll(10000);
    return 0;
}

QString ScratchFolder()
{
    static QTemporaryDir folder;
    return folder.path();
}

QString GeneratedFile(const QString& name, std::size_t size, const QByteArray& charset, const char* lineEnd)
{
    // The name alone decides whether a file is reused. Another size, character set or line end
    // needs another name, or the caller gets the earlier file.
    const QString path = ScratchFolder() + "/" + name;
    if (QFileInfo::exists(path))
        return path;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    const std::string words[] = {"alpha", "beta", "gamma", "delta", "café", "naïve", "résumé", "„quote“",
                                 "façade", "Grüße", "value", "return", "while", "for", "count", "index"};
    TextEncoder encoder(charset);
    const auto write = [&file](const char* bytes, std::size_t n) {
        return file.write(bytes, static_cast<qint64>(n)) == static_cast<qint64>(n);
    };
    std::string block;
    std::size_t written = 0;
    // The fixed seed makes the text the same in each run. The unsigned product wraps at 32 bits
    // and the upper half picks the word: the first step gives 3554416254, shifted 54236, modulo 16
    // is 12, "while".
    unsigned seed = 12345;
    // The size is tested before each line and counts encoded bytes, so the line that reaches it is
    // finished and size 0 writes no line.
    for (std::size_t line = 0; written < size; ++line) {
        block.clear();
        block += "Line " + std::to_string(line) + ":";
        for (int w = 0; w < 10; ++w) {
            seed = seed * 1103515245u + 12345u;
            block += " " + words[(seed >> 16) % 16];
        }
        block += lineEnd;
        if (!encoder.Feed(block.data(), block.size(), write))
            qFatal("cannot generate %s", qPrintable(path));
        written = static_cast<std::size_t>(file.pos());
    }
    encoder.Finish(write);
    return path;
}

void ResetPeakMemory()
{
    // Writing 5 tells the kernel to set VmHWM back to the present resident size. If the file
    // cannot be opened, the old peak stands.
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

std::size_t PeakMemory()
{
    return StatusValue("VmHWM");
}

std::size_t CurrentMemory()
{
    return StatusValue("VmRSS");
}

void UseShippedLanguages(AppSettings& settings)
{
    // AppFolder has to change before LoadLexers runs. Files already copied are skipped, so a
    // second call is possible; a missing source folder throws.
    AppFolder = ScratchFolder();
    for (const char* folder : {"/Lexers", "/CallTips", "/AutoCompletions", "/Clips"})
        std::filesystem::copy((QCoreApplication::applicationDirPath() + "/.." + folder).toStdString(),
                              (AppFolder + folder).toStdString(),
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::skip_existing);
    settings.LoadLexers();
}

CMainFrame& ShownMainFrame()
{
    static CMainFrame* frame = [] {
        static AppSettings settings;
        UseShippedLanguages(settings);
        // The settings are loaded and installed before the frame is constructed, and being static
        // they outlive this call.
        Settings.Install(&settings);
        auto* made = new CMainFrame;
        made->SetRegistryPath(ScratchFolder() + "/registry.ini");
        made->SetNewUntitledAtStart(false);
        made->OnInitialUpdate();
        made->resize(1200, 900);
        made->show();
        Platform::SetMessageBoxAnswerer([](const Platform::MessageBoxRequest&) { return static_cast<int>(Platform::IdOk); });
        return made;
    }();
    return *frame;
}

void NewEmptyDocument(QsciScintillaBase& view)
{
    // A null document pointer makes Scintilla create a new document. Code page and undo collection
    // belong to the document, so they are set after it.
    view.SendScintilla(QsciScintillaBase::SCI_SETDOCPOINTER, 0UL, 0L);
    view.SendScintilla(QsciScintillaBase::SCI_SETCODEPAGE, static_cast<unsigned long>(QsciScintillaBase::SC_CP_UTF8));
    view.SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 0UL);
}

UiPauseWatch::UiPauseWatch()
{
    // Each timeout records the time since the previous one: a 5 ms tick that arrives after 42 ms
    // records 42.
    m_gap.start();
    QObject::connect(&m_tick, &QTimer::timeout, [this] { m_longestMs = std::max(m_longestMs, m_gap.restart()); });
    m_tick.start(5);
}

void UiPauseWatch::Include(qint64 ms)
{
    m_longestMs = std::max(m_longestMs, ms);
}

qint64 UiPauseWatch::LongestMs() const
{
    return std::max(m_longestMs, m_gap.elapsed());
}

CTextReplaceDlg* ReplacePage(CMainFrame& frame)
{
    // A disabled action ignores trigger(), so the command states are refreshed first.
    frame.UpdateCommandStates();
    frame.GetCommandAction(CommandId::Replace)->trigger();
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* page = qobject_cast<CTextReplaceDlg*>(w); page != nullptr && page->isVisible())
            return page;
    }
    qFatal("no Replace page");
}

} // namespace Bench
