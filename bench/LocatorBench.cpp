// Repainting the locator strip over a 2-million-line document with marks, beside a bare scan of its marks.
#include "bench/BenchSupport.h"

#include "core/textview/HiddenTextView.h"
#include "core/textview/ModificationRelay.h"
#include "core/textview/TextEditView.h"
#include "editing/locator/Locator.h"

#include <Qsci/qsciscintillabase.h>

#include <string>

namespace {

using Sci = QsciScintillaBase;

constexpr sptr_t kLines = 2'000'000;

struct Strip {
    CTextEditView* view = nullptr;
    CLocator* locator = nullptr;
};

Strip& LoadedStrip()
{
    static Strip strip = [] {
        Strip made;
        CreateHiddenTextView();
        made.view = new CTextEditView;
        made.view->Create();
        made.view->resize(1000, 800);
        std::string text;
        for (sptr_t i = 0; i < kLines; ++i)
            text += "int value = " + std::to_string(i) + ";\n";
        made.view->SendEditor(Sci::SCI_APPENDTEXT, text.size(), reinterpret_cast<sptr_t>(text.data()));
        // As after the first edit: a change mark, a bookmark and a saved change.
        made.view->SendEditor(Sci::SCI_MARKERADD, 1'000'000, TextViewIds::MarkerChangeUnsaved);
        made.view->SendEditor(Sci::SCI_MARKERADD, 500'000, TextViewIds::MarkerBookmark);
        made.view->SendEditor(Sci::SCI_MARKERADD, 1'500'000, TextViewIds::MarkerChangeSaved);
        made.locator = new CLocator;
        made.locator->SetViewSource([view = made.view] { return view; });
        made.locator->resize(40, 800);
        return made;
    }();
    return strip;
}

// What every repaint did before: one pass over the lines for each of the three mark kinds.
void BM_ScanMarks(benchmark::State& state)
{
    CTextEditView& view = *LoadedStrip().view;
    long long found = 0;
    for (auto _ : state) {
        for (const int marker : {TextViewIds::MarkerBookmark, TextViewIds::MarkerChangeSaved, TextViewIds::MarkerChangeUnsaved}) {
            const sptr_t mask = sptr_t{1} << marker;
            for (sptr_t line = view.SendEditor(Sci::SCI_MARKERNEXT, 0, mask); line >= 0;
                 line = view.SendEditor(Sci::SCI_MARKERNEXT, static_cast<uptr_t>(line + 1), mask))
                ++found;
        }
    }
    benchmark::DoNotOptimize(found);
}

// A repaint after a character typed in a line: the marks stay, the strip keeps their rows.
void BM_RepaintAfterTyping(benchmark::State& state)
{
    Strip& strip = LoadedStrip();
    const uptr_t at = static_cast<uptr_t>(strip.view->SendEditor(Sci::SCI_POSITIONFROMLINE, 1'200'000));
    for (auto _ : state) {
        {
            // As the view inserts a typed key: without QScintilla's per-change accessibility text.
            QuietModifications quiet(*strip.view);
            strip.view->SendEditor(Sci::SCI_INSERTTEXT, at, reinterpret_cast<sptr_t>("x"));
        }
        benchmark::DoNotOptimize(strip.locator->grab());
    }
}

// A repaint after a mark changed: the rows are found again, in one pass for the three kinds.
void BM_RepaintAfterMark(benchmark::State& state)
{
    Strip& strip = LoadedStrip();
    bool on = false;
    for (auto _ : state) {
        on = !on;
        strip.view->SendEditor(on ? Sci::SCI_MARKERADD : Sci::SCI_MARKERDELETE, 1'200'000, TextViewIds::MarkerChangeUnsaved);
        benchmark::DoNotOptimize(strip.locator->grab());
    }
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::RegisterBenchmark("Locator/baseline-scan", BM_ScanMarks)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Locator/repaint-after-typing", BM_RepaintAfterTyping)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Locator/repaint-after-mark", BM_RepaintAfterMark)->Unit(benchmark::kMillisecond);
    return Bench::Main(argc, argv);
}
