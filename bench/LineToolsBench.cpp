// Trim Trailing Spaces and Convert Tab to Spaces over a 100 MB document, beside the same rewrite as a
// plain loop over a std::string of the text. Then every command that rewrites many lines, run on a document
// of the main window with the change bar over 100,000 and 1,000,000 lines of 10 bytes, with its Undo and its
// Redo, beside one replacement of the whole text; and Replace All through the Replace page over lines of
// numbers, to the notice that says how many were replaced.
#include "bench/BenchSupport.h"

#include "core/document/Document.h"
#include "core/ids/CommandIds.h"
#include "core/language/LexerMap.h"
#include "core/search/FindOptions.h"
#include "core/textview/TextEditView.h"
#include "core/services/ServiceScope.h"
#include "core/services/Services.h"
#include "editing/find/TextFinder.h"
#include "editing/find/TextReplaceDlg.h"
#include "editing/tools/BlockCommands.h"
#include "editing/tools/ChangeBar.h"
#include "editing/tools/LineSorter.h"
#include "editing/tools/NumberSeries.h"
#include "frame/MainFrame.h"

#include <Qsci/qsciscintillabase.h>
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>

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

// ---- commands that rewrite many lines, on a document of the main window --------------------------------

CMainFrame& Frame()
{
    static CMainFrame& frame = [] () -> CMainFrame& {
        CMainFrame& shown = Bench::ShownMainFrame();
        // The window is the one the editing tools and the Replace page ask for the active view.
        static const ServiceScope<IMainFrame> frameScope(shown);
        // The change bar marks every changed line and clears them again on Undo, as in the program.
        static CChangeBar changeBar;
        Services::Install(static_cast<IChangeBar*>(&changeBar));
        shown.NewFile();
        // A Python document: Toggle Block Comment takes its marker from the language.
        shown.GetActiveDocument()->SetLexer(FindLexer(QStringLiteral("Python")));
        return shown;
    }();
    return frame;
}

// Lines of 10 bytes, line feed included: indented code, trailing blanks, a blank line, an assignment.
std::string LinesText(std::size_t lines)
{
    const char* const kinds[] = {"\tab  cd e\n", "x = yz \t \n", "         \n", "    ab=cd\n"};
    std::string text;
    text.reserve(lines * 10);
    for (std::size_t i = 0; i < lines; ++i)
        text += kinds[i % 4];
    return text;
}

double ProcessCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// The window thread's longest busy spell while step runs: the longest gap between turns of its event loop,
// the progress dialog's loop and a long rewrite's turns included. (What the command posts, such as the break
// for reading of a joined line, runs after the Undo and Redo are checked, as before.)
qint64 BusyRun(const std::function<void()>& step)
{
    Bench::UiPauseWatch watch;
    step();
    return watch.LongestMs();
}

using Rewrite = std::function<void(CMainFrame&, CTextEditView&)>;

Rewrite Command(int id)
{
    return [id](CMainFrame& frame, CTextEditView&) { frame.OnCommand(static_cast<unsigned>(id)); };
}

Rewrite ReplaceAll(const char* find, const char* with, bool regex, int scope)
{
    return [=](CMainFrame&, CTextEditView& view) {
        FindOptions options;
        options.findText = QString::fromUtf8(find);
        options.replaceText = QString::fromUtf8(with);
        options.regex = regex;
        options.scope = scope;
        options.wholeWord = false;
        CTextFinder finder(&options, &view);
        finder.FindAll(false, CTextFinder::OpReplace);
    };
}

struct LineCommand {
    const char* name;
    Rewrite run;
};

const std::vector<LineCommand>& LineCommands()
{
    static const std::vector<LineCommand> commands = {
        {"JoinLines", Command(CommandId::JoinLines)},
        {"IncreaseLineIndent", Command(CommandId::IncreaseLineIndent)},
        {"DecreaseLineIndent", Command(CommandId::DecreaseLineIndent)},
        {"Uppercase", Command(CommandId::Uppercase)},
        {"Lowercase", Command(CommandId::Lowercase)},
        {"TrimTrailingSpaces", Command(CommandId::TrimTrailingSpaces)},
        {"CompressSpaces", Command(CommandId::CompressSpaces)},
        {"ConvertTabsToSpaces", Command(CommandId::ConvertTabsToSpaces)},
        {"ConvertSpacesToTabs", Command(CommandId::ConvertSpacesToTabs)},
        {"DeleteAllBlankLines", Command(CommandId::DeleteAllBlankLines)},
        {"MergeBlankLines", Command(CommandId::MergeBlankLines)},
        {"DeleteFirstWord", Command(CommandId::DeleteFirstWord)},
        {"DeleteLastWord", Command(CommandId::DeleteLastWord)},
        {"ToggleBlockComment", Command(CommandId::ToggleBlockComment)},
        {"AlignByEquals", [](CMainFrame&, CTextEditView& view) { BlockCommands::AlignLines(view, QStringLiteral("=")); }},
        {"AppendTextToLines", [](CMainFrame&, CTextEditView& view) { BlockCommands::AppendTextToLines(view, QStringLiteral(";")); }},
        {"SortLines", [](CMainFrame&, CTextEditView& view) { SortSelectedLines(view, LineSortOptions{}); }},
        {"RemoveDuplicateLines", [](CMainFrame&, CTextEditView& view) {
             LineSortOptions options;
             options.mergeDuplicates = true;
             SortSelectedLines(view, options);
         }},
        {"InsertNumbers", [](CMainFrame&, CTextEditView& view) {
             const ScintillaCalls calls = view.Calls();
             calls.SetRectangularSelectionAnchor(0);
             calls.SetRectangularSelectionCaret(view.PositionFromLine(view.GetLineCount() - 2) + 1);
             InsertNumberSeries(view, 1, 1, false, false);
         }},
        {"ReplaceAll", ReplaceAll("ab", "xyz", false, FindOptions::ScopeCurrentFile)},
        {"ReplaceAllInSelection", ReplaceAll("ab", "xyz", false, FindOptions::ScopeSelection)},
        {"ReplaceAllRegexAtLineStarts", ReplaceAll("^\\t", "  ", true, FindOptions::ScopeCurrentFile)},
        {"ReplaceAllJoiningLines", ReplaceAll("e\\nx", "e x", false, FindOptions::ScopeCurrentFile)},
        {"SortRectangle", [](CMainFrame&, CTextEditView& view) {
             // Sorted by the columns 2 to 4 of every line: the short lines are padded first.
             const ScintillaCalls calls = view.Calls();
             calls.SetRectangularSelectionAnchor(2);
             calls.SetRectangularSelectionCaret(view.PositionFromLine(view.GetLineCount() - 2) + 4);
             SortSelectedLines(view, LineSortOptions{});
         }},
    };
    return commands;
}

std::string_view ViewText(CTextEditView& view)
{
    return {view.Calls().RangePointer(0, view.GetLength()), static_cast<std::size_t>(view.GetLength())};
}

// One Undo and one Redo through the window's commands after a command turned `text` into the view's text,
// their CPU added to the sums; false, with the benchmark's error, when either does not give its text back.
bool UndoAndRedo(benchmark::State& state, CMainFrame& frame, CTextEditView& view, const std::string& text,
                 double& undoCpu, double& redoCpu)
{
    const std::string changed(ViewText(view));
    double before = ProcessCpuMs();
    frame.OnCommand(static_cast<unsigned>(CommandId::Undo));
    undoCpu += ProcessCpuMs() - before;
    if (ViewText(view) != text) {
        state.SkipWithError("one undo did not restore the text");
        return false;
    }
    before = ProcessCpuMs();
    frame.OnCommand(static_cast<unsigned>(CommandId::Redo));
    redoCpu += ProcessCpuMs() - before;
    if (ViewText(view) != changed) {
        state.SkipWithError("one redo did not give the command's text back");
        return false;
    }
    return true;
}

// The command over the whole text (its CPU in cpu_ms), then one Undo and one Redo (undo_cpu_ms, redo_cpu_ms),
// which must give the text back and then the command's text again.
// The text as a file just opened, all of it selected.
void SetTextSelected(CTextEditView& view, const std::string& text)
{
    view.SendEditor(Sci::SCI_SETTEXT, 0, reinterpret_cast<sptr_t>(text.c_str()));
    view.SendEditor(Sci::SCI_EMPTYUNDOBUFFER);
    view.SetSel(0, view.GetLength());
}

void BM_LineCommand(benchmark::State& state, const LineCommand* command, std::size_t lines)
{
    CMainFrame& frame = Frame();
    CTextEditView& view = *frame.GetActiveTextView();
    const std::string text = LinesText(lines);
    double commandCpu = 0;
    double undoCpu = 0;
    double redoCpu = 0;
    qint64 busy = 0;
    int unchanged = 0;
    for (auto _ : state) {
        state.PauseTiming();
        SetTextSelected(view, text);
        view.setFocus();
        QCoreApplication::processEvents();
        double before = ProcessCpuMs();
        state.ResumeTiming();
        busy = std::max(busy, BusyRun([&] { command->run(frame, view); }));
        state.PauseTiming();
        commandCpu += ProcessCpuMs() - before;
        // A command with nothing to change on this text (Lowercase, Merge Blank Lines) is counted, not an error.
        if (ViewText(view) == text)
            ++unchanged;
        if (!UndoAndRedo(state, frame, view, text, undoCpu, redoCpu))
            break;
        state.ResumeTiming();
    }
    const double runs = double(state.iterations());
    state.counters["cpu_ms"] = commandCpu / runs;
    state.counters["undo_cpu_ms"] = undoCpu / runs;
    state.counters["redo_cpu_ms"] = redoCpu / runs;
    state.counters["busy_ms"] = static_cast<double>(busy);
    state.counters["unchanged"] = unchanged;
}

// Lines "ln" and seven digits below 50,000, in a fixed random order: every line starts with "ln00".
std::string NumberLinesText(std::size_t lines)
{
    std::string text;
    text.reserve(lines * 10);
    unsigned seed = 1;
    char line[16];
    for (std::size_t i = 0; i < lines; ++i) {
        seed = seed * 1103515245u + 12345u;
        std::snprintf(line, sizeof line, "ln%07u\n", (seed >> 8) % 50000u);
        text += line;
    }
    return text;
}

// Closes the notice that ends a Replace All ("100000 replaced!") as it shows.
class NoticeCloser : public QObject {
public:
    NoticeCloser() { qApp->installEventFilter(this); }
    ~NoticeCloser() override { qApp->removeEventFilter(this); }
    bool shown = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->inherits("CInformationDlg")) {
            shown = true;
            auto* notice = static_cast<QDialog*>(watched);
            QTimer::singleShot(0, notice, [notice] { notice->done(0); });
        }
        return false;
    }
};

// Replace All of "ln00" by "LN" through the Replace page, as a user does it: the texts typed, the option
// ticked, Replace All clicked; from the click to the notice (the progress dialog, the search on its worker,
// the change written with the change bar's marks). CPU of the whole process; then its Undo and Redo.
void BM_ReplaceAllDialog(benchmark::State& state, std::size_t lines, bool regex)
{
    CMainFrame& frame = Frame();
    CTextEditView& view = *frame.GetActiveTextView();
    const std::string text = NumberLinesText(lines);
    CTextReplaceDlg* page = Bench::ReplacePage(frame);
    qobject_cast<QComboBox*>(page->GetDlgItem(CTextFindReplaceDlg::IdFindCombo))->setEditText(QStringLiteral("ln00"));
    qobject_cast<QComboBox*>(page->GetDlgItem(CTextFindReplaceDlg::IdReplaceCombo))->setEditText(QStringLiteral("LN"));
    // The options as a user sets them: by clicks, which the page reads.
    const auto set = [page](int id, bool on) {
        auto* box = qobject_cast<QAbstractButton*>(page->GetDlgItem(id));
        if (box->isChecked() != on)
            box->click();
    };
    set(CTextFindReplaceDlg::IdRegex, regex);
    set(CTextFindReplaceDlg::IdWholeWord, false);
    set(CTextFindReplaceDlg::IdMatchCase, true);
    set(CTextFindReplaceDlg::IdCurrentFile, true);
    NoticeCloser notice;
    double cpu = 0;
    double undoCpu = 0;
    double redoCpu = 0;
    qint64 busy = 0;
    for (auto _ : state) {
        state.PauseTiming();
        view.SendEditor(Sci::SCI_SETTEXT, 0, reinterpret_cast<sptr_t>(text.c_str()));
        view.SendEditor(Sci::SCI_EMPTYUNDOBUFFER);
        view.SetSel(0, 0);
        QCoreApplication::processEvents();
        notice.shown = false;
        double before = ProcessCpuMs();
        state.ResumeTiming();
        busy = std::max(busy, BusyRun([page] {
            qobject_cast<QAbstractButton*>(page->GetDlgItem(CTextReplaceDlg::IdReplaceAll))->click();
        }));
        state.PauseTiming();
        cpu += ProcessCpuMs() - before;
        if (!notice.shown || page->ResultMessage() != QStringLiteral("%1 replaced!").arg(lines)) {
            state.SkipWithError(qPrintable(QStringLiteral("no notice of the count: ") + page->ResultMessage()));
            break;
        }
        if (!UndoAndRedo(state, frame, view, text, undoCpu, redoCpu))
            break;
        state.ResumeTiming();
    }
    page->hide();
    const double runs = double(state.iterations());
    state.counters["cpu_ms"] = cpu / runs;
    state.counters["undo_cpu_ms"] = undoCpu / runs;
    state.counters["redo_cpu_ms"] = redoCpu / runs;
    state.counters["busy_ms"] = static_cast<double>(busy);
}

// Scintilla's floor for such a rewrite: the whole text replaced by one of the same size in one message.
// Enter and Backspace typed near the top after Increase Line Indent changed every line: the change bar then
// has a record on each line, and every line put in or taken out moves the records after it. Per key.
void BM_LineKeysAfterIndent(benchmark::State& state, std::size_t lines)
{
    CMainFrame& frame = Frame();
    CTextEditView& view = *frame.GetActiveTextView();
    const std::string text = LinesText(lines);
    constexpr int kKeys = 40;
    double keyCpu = 0;
    for (auto _ : state) {
        state.PauseTiming();
        SetTextSelected(view, text);
        frame.OnCommand(static_cast<unsigned>(CommandId::IncreaseLineIndent));
        view.GotoPos(view.PositionFromLine(10));
        view.setFocus();
        QCoreApplication::processEvents();
        const double before = ProcessCpuMs();
        state.ResumeTiming();
        for (int i = 0; i < kKeys; ++i) {
            const Qt::Key key = i % 2 == 0 ? Qt::Key_Return : Qt::Key_Backspace;
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, key == Qt::Key_Return ? QStringLiteral("\r") : QString());
            QCoreApplication::sendEvent(&view, &press);
        }
        state.PauseTiming();
        keyCpu += ProcessCpuMs() - before;
        state.ResumeTiming();
    }
    state.counters["key_cpu_ms"] = keyCpu / double(state.iterations()) / kKeys;
}

void BM_LineBaseline(benchmark::State& state, std::size_t lines)
{
    CTextEditView& view = *Frame().GetActiveTextView();
    const std::string text = LinesText(lines);
    std::string upper = text;
    for (char& c : upper)
        c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    for (auto _ : state) {
        state.PauseTiming();
        view.SendEditor(Sci::SCI_SETTEXT, 0, reinterpret_cast<sptr_t>(text.c_str()));
        view.SendEditor(Sci::SCI_EMPTYUNDOBUFFER);
        state.ResumeTiming();
        view.SendEditor(Sci::SCI_SETTARGETRANGE, 0, view.GetLength());
        view.SendEditor(Sci::SCI_REPLACETARGET, upper.size(), reinterpret_cast<sptr_t>(upper.c_str()));
    }
}

void RegisterLineCommands()
{
    for (const std::size_t lines : {std::size_t{100'000}, std::size_t{1'000'000}}) {
        const std::string size = lines == 100'000 ? "100k" : "1M";
        benchmark::RegisterBenchmark(("LineCommand/baseline/" + size).c_str(), BM_LineBaseline, lines)
            ->Unit(benchmark::kMillisecond)->Iterations(3);
        for (const LineCommand& command : LineCommands())
            benchmark::RegisterBenchmark(("LineCommand/" + std::string(command.name) + "/" + size).c_str(),
                                         BM_LineCommand, &command, lines)
                ->Unit(benchmark::kMillisecond)->Iterations(lines == 100'000 ? 3 : 1);
        benchmark::RegisterBenchmark(("LineKeysAfterIndent/" + size).c_str(), BM_LineKeysAfterIndent, lines)
            ->Unit(benchmark::kMillisecond)->Iterations(lines == 100'000 ? 3 : 1);
        for (const bool regex : {false, true})
            benchmark::RegisterBenchmark(("ReplaceAllDialog/" + std::string(regex ? "regex" : "text") + "/" + size).c_str(),
                                         BM_ReplaceAllDialog, lines, regex)
                ->Unit(benchmark::kMillisecond)->Iterations(lines == 100'000 ? 3 : 1)->UseRealTime();
    }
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
    RegisterLineCommands();
    return Bench::Main(argc, argv);
}
