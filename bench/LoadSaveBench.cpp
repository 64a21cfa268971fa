// Loading and saving large files through the document, each beside its bare baseline.
#include "bench/BenchSupport.h"

#include "core/document/Document.h"
#include "core/textview/HiddenTextView.h"
#include "core/textview/InvisibleTextView.h"
#include "core/textview/TextEditView.h"

#include <Qsci/qsciscintillabase.h>
#include <QFile>
#include <QSaveFile>
#include <algorithm>
#include <memory>
#include <string>

namespace {

// Times loading and saving of large generated text files, through the program's document and
// through plain file calls that set the floor. Registration only records names and arguments; each
// benchmark then fetches its input file, runs three iterations and reports bytes per second. Loads
// also report memory growth per byte of file, and document saves are compared with the input byte
// for byte. The runs share two long-lived views, so each run puts empty documents back into the
// ones it used before the next begins.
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

// A bare Scintilla view for the baselines, and a text view of the program for the document.
QsciScintillaBase& BareView()
{
    // Built on first call rather than at program start, because a widget needs the QApplication to
    // exist. Held by pointer and not deleted, so no widget destructor runs during static
    // destruction.
    static QsciScintillaBase* view = new QsciScintillaBase;
    return *view;
}

CTextEditView& View()
{
    static CTextEditView* view = [] {
        CreateHiddenTextView();
        auto* made = new CTextEditView;
        made->Create();
        return made;
    }();
    return *view;
}

// Baseline: all bytes read at once and appended to a bare view, no conversion.
void LoadBaseline(const QString& path, QsciScintillaBase& view)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    view.SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, static_cast<unsigned long>(bytes.size()), bytes.constData());
}

// The document's load: the file read in chunks, converted, filled into a new document, then shown.
void LoadDocument(CDocument& document, const char* charset, CTextEditView& view)
{
    // qFatal ends the process, so a failed load cannot show up as a very fast one.
    if (!document.Load(QString::fromLatin1(charset), false))
        qFatal("load failed");
    view.AttachDocument(document);
}

// Both variants do the same untimed setup, down to creating a CDocument that the baseline leaves
// unloaded, so the timed difference comes from the load itself.
void BM_Load(benchmark::State& state, const FileSpec& sample, bool baseline)
{
    const QString path = Bench::GeneratedFile(sample.name, sample.size, sample.charset, sample.lineEnd);
    const std::size_t fileSize = static_cast<std::size_t>(QFile(path).size());
    CTextEditView& view = View();
    QsciScintillaBase& bare = BareView();
    std::size_t worstPeak = 0;
    std::size_t before = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Bench::NewEmptyDocument(view);
        Bench::NewEmptyDocument(bare);
        auto document = std::make_unique<CDocument>(DocSaved, path, true);
        // Taken after the old texts are dropped and just before the peak is reset, so the growth
        // measured below belongs to this load.
        before = Bench::CurrentMemory();
        Bench::ResetPeakMemory();
        state.ResumeTiming();
        if (baseline)
            LoadBaseline(path, bare);
        else
            LoadDocument(*document, sample.charset, view);
        state.PauseTiming();
        // The document lets go of the view before the unique_ptr destroys it at the end of the
        // iteration.
        document->SetTextView(0, nullptr);
        Bench::NewEmptyDocument(view);
        Bench::NewEmptyDocument(bare);
        // The min keeps the unsigned subtraction from wrapping: with 100 before and a peak of 90,
        // it gives 90 - 90 = 0. The largest growth of the iterations is kept, not the mean.
        worstPeak = std::max(worstPeak, Bench::PeakMemory() - std::min(before, Bench::PeakMemory()));
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fileSize));
    // A growth of 500 MB on a 200 MB file gives 2.5.
    state.counters["peak_per_byte"] = double(worstPeak) / double(fileSize);
    Bench::NewEmptyDocument(view);
}

enum class SaveKind { Write, AtomicWrite, Document };

void BM_Save(benchmark::State& state, const FileSpec& sample, SaveKind kind)
{
    const QString path = Bench::GeneratedFile(sample.name, sample.size, sample.charset, sample.lineEnd);
    const QString out = Bench::ScratchFolder() + "/saved-" + sample.name;
    CTextEditView& view = View();
    Bench::NewEmptyDocument(view);
    CDocument document(DocSaved, out, true);
    const bool baseline = kind != SaveKind::Document;
    QByteArray bytes;
    if (baseline) {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        bytes = file.readAll();
    } else {
        // The document is bound to the output path, so the input is copied there first; Save then
        // overwrites the copy and leaves the generated file intact for the comparison.
        QFile::copy(path, out);
        LoadDocument(document, sample.charset, view);
    }
    for (auto _ : state) {
        if (kind == SaveKind::Write) {
            QFile file(out);
            file.open(QIODevice::WriteOnly | QIODevice::Truncate);
            file.write(bytes);
        } else if (kind == SaveKind::AtomicWrite) {
            // QSaveFile writes to a temporary file and puts it in place of the target on commit,
            // so this baseline includes the cost of that replacement.
            QSaveFile file(out);
            file.open(QIODevice::WriteOnly);
            file.write(bytes);
            file.commit();
        } else if (document.Save() != 1) {
            state.SkipWithError("save failed");
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * QFile(path).size()));
    // Checked once after the loop, outside the timing. The baselines write back the very bytes
    // they read, so only the document's conversion there and back needs proof.
    if (!baseline) {
        QFile a(path), b(out);
        a.open(QIODevice::ReadOnly);
        b.open(QIODevice::ReadOnly);
        if (a.readAll() != b.readAll())
            state.SkipWithError("the saved file differs from the loaded one");
    }
    document.SetTextView(0, nullptr);
    Bench::NewEmptyDocument(view);
    // QFile::copy does not overwrite, so the name must be free for a later document run.
    QFile::remove(out);
}

void Register()
{
    // Real time is used so that waits for the disk count, which CPU time would leave out.
    for (const FileSpec& sample : kFiles) {
        const std::string name = sample.name;
        benchmark::RegisterBenchmark(("Load/baseline/" + name).c_str(), BM_Load, sample, true)
            ->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
        benchmark::RegisterBenchmark(("Load/document/" + name).c_str(), BM_Load, sample, false)
            ->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
        benchmark::RegisterBenchmark(("Save/baseline/" + name).c_str(), BM_Save, sample, SaveKind::Write)
            ->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
        benchmark::RegisterBenchmark(("Save/baseline-atomic/" + name).c_str(), BM_Save, sample, SaveKind::AtomicWrite)
            ->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
        benchmark::RegisterBenchmark(("Save/document/" + name).c_str(), BM_Save, sample, SaveKind::Document)
            ->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
    }
}

} // namespace

int main(int argc, char** argv)
{
    Register();
    return Bench::Main(argc, argv);
}
