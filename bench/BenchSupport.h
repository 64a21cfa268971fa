// Shared pieces of the benchmark programs: the application object, generated files and peak memory.
#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <cstddef>

class AppSettings;
class CMainFrame;
class CTextReplaceDlg;
class QsciScintillaBase;

namespace Bench {

// Runs the registered benchmarks inside a QApplication (offscreen unless a platform is set).
int Main(int argc, char** argv);

// A folder for generated files that lives until the program ends.
QString ScratchFolder();
// Writes a text file of about `size` bytes (whole lines) in the character set once per run; returns its path.
QString GeneratedFile(const QString& name, std::size_t size, const QByteArray& charset, const char* lineEnd);

// Peak resident memory since the last reset, and the reset (Linux /proc/self/clear_refs).
void ResetPeakMemory();
std::size_t PeakMemory();
std::size_t CurrentMemory();

// The longest pause of the UI thread's event loop from construction on, as seen by a 5 ms timer.
class UiPauseWatch {
public:
    UiPauseWatch();
    // Counts a step timed apart, such as one that ends without the loop turning again.
    void Include(qint64 ms);
    // The longest pause, counting the time since the last turn of the loop.
    qint64 LongestMs() const;

private:
    QElapsedTimer m_gap;
    QTimer m_tick;
    qint64 m_longestMs = 0;
};

// The scratch folder becomes the program folder, with the shipped languages, call tips, completion lists
// and clips, loaded into the settings: a source file opens with its language as in the program.
void UseShippedLanguages(AppSettings& settings);

// One main window for the run, shown at 1200 x 900 with the shipped languages, every message box answered
// with OK.
CMainFrame& ShownMainFrame();

// Search > Replace's page of the main window, shown as a user opens it.
CTextReplaceDlg* ReplacePage(CMainFrame& frame);

// A bare Scintilla view with a fresh empty document in UTF-8.
void NewEmptyDocument(QsciScintillaBase& view);

} // namespace Bench
