// Loading and saving large files through the document pipeline, each beside its bare baseline.
#include "bench/BenchSupport.h"

#include "core/LineEnding.h"
#include "core/ScintillaLoader.h"
#include "core/TextDecoder.h"
#include "core/TextEncoder.h"

#include <Qsci/qsciscintillabase.h>
#include <QFile>
#include <QSaveFile>
#include <algorithm>
#include <string>
#include <vector>

namespace {

struct FileSpec {
    const char* name;
    std::size_t size;
    const char* charset;
    const char* lineEnd;
};

const FileSpec kFiles[] = {
    {"utf8-200MB.txt", 200'000'000, "UTF-8", "\n"},
    {"cp1252-100MB.txt", 100'000'000, "WINDOWS-1252", "\r\n"},
};

constexpr qint64 kReadChunk = 524288;
constexpr long kSaveRange = 131072;

QsciScintillaBase& View()
{
    static QsciScintillaBase view;
    return view;
}

// Baseline: all bytes read at once and appended to a bare view, no conversion.
void LoadBaseline(const QString& path, QsciScintillaBase& view)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    view.SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, static_cast<unsigned long>(bytes.size()), bytes.constData());
}

// The document pipeline: chunks read, converted, line ends detected, appended to the view.
void LoadPipeline(const QString& path, const char* charset, QsciScintillaBase& view)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    const qint64 size = file.size();
    ScintillaLoader loader(reinterpret_cast<void*>(view.SendScintilla(QsciScintillaBase::SCI_CREATELOADER,
        static_cast<unsigned long>(size + std::min<qint64>(size / 6, 1 << 20)))));
    TextDecoder decoder(charset);
    int eol = EolUnknown;
    const auto append = [&](const char* text, std::size_t n) {
        if (eol == EolUnknown)
            eol = DetectEolMode(text, n);
        return loader.AddData(text, n);
    };
    std::vector<char> chunk(kReadChunk);
    qint64 got = 0;
    while ((got = file.read(chunk.data(), kReadChunk)) > 0)
        decoder.Feed(chunk.data(), static_cast<std::size_t>(got), append);
    decoder.Finish(append);
    const auto document = reinterpret_cast<long>(loader.ConvertToDocument());
    view.SendScintilla(QsciScintillaBase::SCI_SETDOCPOINTER, 0UL, document);
    view.SendScintilla(QsciScintillaBase::SCI_RELEASEDOCUMENT, 0UL, document);
    view.SendScintilla(QsciScintillaBase::SCI_SETCODEPAGE, static_cast<unsigned long>(QsciScintillaBase::SC_CP_UTF8));
    view.SendScintilla(QsciScintillaBase::SCI_SETEOLMODE, static_cast<unsigned long>(eol));
}

void SavePipeline(const QString& path, const char* charset, QsciScintillaBase& view)
{
    QSaveFile file(path);
    file.open(QIODevice::WriteOnly);
    TextEncoder encoder(charset);
    const auto write = [&file](const char* bytes, std::size_t n) {
        return file.write(bytes, static_cast<qint64>(n)) == static_cast<qint64>(n);
    };
    const long length = view.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    std::vector<char> range(kSaveRange + 1);
    for (long start = 0; start < length; start += kSaveRange) {
        const long end = std::min(length, start + kSaveRange);
        view.SendScintilla(QsciScintillaBase::SCI_GETTEXTRANGE, start, end, range.data());
        encoder.Feed(range.data(), static_cast<std::size_t>(end - start), write);
    }
    encoder.Finish(write);
    file.commit();
}

void BM_Load(benchmark::State& state, const FileSpec& spec, bool baseline)
{
    const QString path = Bench::GeneratedFile(spec.name, spec.size, spec.charset, spec.lineEnd);
    const std::size_t fileSize = static_cast<std::size_t>(QFile(path).size());
    QsciScintillaBase& view = View();
    std::size_t worstPeak = 0;
    std::size_t before = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Bench::NewEmptyDocument(view);
        before = Bench::CurrentMemory();
        Bench::ResetPeakMemory();
        state.ResumeTiming();
        if (baseline)
            LoadBaseline(path, view);
        else
            LoadPipeline(path, spec.charset, view);
        state.PauseTiming();
        worstPeak = std::max(worstPeak, Bench::PeakMemory() - std::min(before, Bench::PeakMemory()));
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fileSize));
    state.counters["peak_per_byte"] = double(worstPeak) / double(fileSize);
    Bench::NewEmptyDocument(view);
}

enum class SaveKind { Write, AtomicWrite, Pipeline };

void BM_Save(benchmark::State& state, const FileSpec& spec, SaveKind kind)
{
    const QString path = Bench::GeneratedFile(spec.name, spec.size, spec.charset, spec.lineEnd);
    const QString out = Bench::ScratchFolder() + "/saved-" + spec.name;
    QsciScintillaBase& view = View();
    Bench::NewEmptyDocument(view);
    const bool baseline = kind != SaveKind::Pipeline;
    QByteArray bytes;
    if (baseline) {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        bytes = file.readAll();
    } else {
        LoadPipeline(path, spec.charset, view);
    }
    for (auto _ : state) {
        if (kind == SaveKind::Write) {
            QFile file(out);
            file.open(QIODevice::WriteOnly | QIODevice::Truncate);
            file.write(bytes);
        } else if (kind == SaveKind::AtomicWrite) {
            QSaveFile file(out);
            file.open(QIODevice::WriteOnly);
            file.write(bytes);
            file.commit();
        } else {
            SavePipeline(out, spec.charset, view);
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * QFile(path).size()));
    if (!baseline) {
        QFile a(path), b(out);
        a.open(QIODevice::ReadOnly);
        b.open(QIODevice::ReadOnly);
        if (a.readAll() != b.readAll())
            state.SkipWithError("the saved file differs from the loaded one");
    }
    Bench::NewEmptyDocument(view);
    QFile::remove(out);
}

void Register()
{
    for (const FileSpec& spec : kFiles) {
        const std::string name = spec.name;
        benchmark::RegisterBenchmark(("Load/baseline/" + name).c_str(), BM_Load, spec, true)
            ->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
        benchmark::RegisterBenchmark(("Load/pipeline/" + name).c_str(), BM_Load, spec, false)
            ->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
        benchmark::RegisterBenchmark(("Save/baseline/" + name).c_str(), BM_Save, spec, SaveKind::Write)
            ->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
        benchmark::RegisterBenchmark(("Save/baseline-atomic/" + name).c_str(), BM_Save, spec, SaveKind::AtomicWrite)
            ->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
        benchmark::RegisterBenchmark(("Save/pipeline/" + name).c_str(), BM_Save, spec, SaveKind::Pipeline)
            ->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
    }
}

} // namespace

int main(int argc, char** argv)
{
    Register();
    return Bench::Main(argc, argv);
}
