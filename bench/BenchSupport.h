// Shared pieces of the benchmark programs: the application object, generated files and peak memory.
#pragma once

#include <QByteArray>
#include <QString>
#include <benchmark/benchmark.h>
#include <cstddef>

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

// A bare Scintilla view with a fresh empty document in UTF-8.
void NewEmptyDocument(QsciScintillaBase& view);

} // namespace Bench
