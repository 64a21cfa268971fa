// Trim Trailing Spaces and Convert Tab to Spaces over a 100 MB document, beside the same rewrite as a
// plain loop over a std::string of the text.
#include "bench/BenchSupport.h"

#include "core/textview/TextEditView.h"
#include "editing/tools/BlockCommands.h"

#include <Qsci/qsciscintillabase.h>
#include <string>

namespace {

using Sci = QsciScintillaBase;

// About 100 MB of indented lines, each with trailing blanks.
const std::string& Text()
{
    static const std::string text = [] {
        const char* const lines[] = {"\tint alpha = beta + gamma;   \n", "\t\tif (delta) return epsilon; \t\n",
                                     "// a comment line without trailing blanks\n", "\t\n"};
        std::string made;
        made.reserve(100'000'100);
        for (std::size_t i = 0; made.size() < 100'000'000; ++i)
            made += lines[i % 4];
        return made;
    }();
    return text;
}

CTextEditView& LoadedView()
{
    static CTextEditView* view = [] {
        auto* made = new CTextEditView;
        made->Create();
        made->SendEditor(Sci::SCI_SETTABWIDTH, 4);
        made->SendEditor(Sci::SCI_SETTEXT, 0, Text().c_str());
        made->SendEditor(Sci::SCI_EMPTYUNDOBUFFER);
        return made;
    }();
    return *view;
}

std::string TrimLoop(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    std::size_t lineStart = out.size();
    for (char c : text) {
        if (c == '\n') {
            std::size_t end = out.size();
            while (end > lineStart && (out[end - 1] == ' ' || out[end - 1] == '\t'))
                --end;
            out.resize(end);
            out.push_back(c);
            lineStart = out.size();
        } else {
            out.push_back(c);
        }
    }
    return out;
}

std::string TabsLoop(const std::string& text, std::size_t width)
{
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (char c : text) {
        if (c == '\t')
            out.append(width, ' ');
        else
            out.push_back(c);
    }
    return out;
}

void BM_Command(benchmark::State& state, bool tabs)
{
    CTextEditView& view = LoadedView();
    for (auto _ : state) {
        view.SetSel(0, view.GetLength());
        if (tabs)
            BlockCommands::ConvertTabsSpaces(view, true);
        else
            BlockCommands::TrimTrailingSpaces(view);
        state.PauseTiming();
        view.SendEditor(Sci::SCI_UNDO);
        if (static_cast<std::size_t>(view.GetLength()) != Text().size())
            state.SkipWithError("one undo did not restore the text");
        view.SendEditor(Sci::SCI_EMPTYUNDOBUFFER);
        state.ResumeTiming();
    }
    state.counters["MB_per_s"] = benchmark::Counter(double(Text().size()) / 1e6 * double(state.iterations()),
                                                    benchmark::Counter::kIsRate);
}

void BM_Baseline(benchmark::State& state, bool tabs)
{
    const std::string& text = Text();
    for (auto _ : state) {
        std::string out = tabs ? TabsLoop(text, 4) : TrimLoop(text);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["MB_per_s"] =
        benchmark::Counter(double(text.size()) / 1e6 * double(state.iterations()), benchmark::Counter::kIsRate);
}

void Register()
{
    for (const bool tabs : {false, true}) {
        const std::string name = tabs ? "TabsToSpaces" : "TrimTrailingSpaces";
        benchmark::RegisterBenchmark((name + "/baseline").c_str(), BM_Baseline, tabs)
            ->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
        benchmark::RegisterBenchmark((name + "/command").c_str(), BM_Command, tabs)
            ->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
    }
}

} // namespace

int main(int argc, char** argv)
{
    Register();
    return Bench::Main(argc, argv);
}
