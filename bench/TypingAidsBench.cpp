// Typing into a 100 MB document with every editing aid on, beside the same typing with every aid off.
#include "bench/BenchSupport.h"

#include "core/document/Document.h"
#include "core/language/LexerInfo.h"
#include "core/services/Services.h"
#include "core/settings/AppSettings.h"
#include "core/textview/HiddenTextView.h"
#include "core/textview/TextEditView.h"
#include "editing/spelling/SpellChecker.h"
#include "editing/tools/ChangeBar.h"
#include "editing/tools/TagMatcher.h"
#include "editing/typing/TypingAids.h"

#include <Qsci/qsciscintillabase.h>
#include <QCoreApplication>
#include <QKeyEvent>
#include <chrono>
#include <string>

namespace {

using Sci = QsciScintillaBase;

struct Language {
    const char* name;
    int lexer;
    const char* typed; // typed again and again up to kTypedChars
};

const Language kLanguages[] = {
    {"cpp", Sci::SCLEX_CPP, "if (count) { value = index(alpha, \"beta\"); } // a comment wiht a mispelt word\n"},
    {"html", Sci::SCLEX_HTML, "<div class=\"x\"><p>Some text wiht <b>bold</b> words</p></div>\n"},
};

constexpr int kTypedChars = 100;
// A row that types slower than this is stopped and reported, so one slow row cannot hide the others.
constexpr auto kRowLimit = std::chrono::minutes(3);

struct Loaded {
    CTextEditView* view = nullptr;
    CDocument* document = nullptr;
    LexerInfo language{QStringLiteral("bench")};
};

Loaded& LoadedView()
{
    static Loaded loaded = [] {
        Loaded made;
        CreateHiddenTextView();
        const QString path = Bench::GeneratedFile("typing-100MB.txt", 100'000'000, "UTF-8", "\n");
        made.view = new CTextEditView;
        made.view->Create();
        made.view->resize(1000, 800);
        made.view->show();
        made.document = new CDocument(DocSaved, path, true);
        if (!made.document->Load(QStringLiteral("UTF-8"), false))
            qFatal("load failed");
        made.view->AttachDocument(*made.document);
        made.language.callTips.paramOpen = QStringLiteral("(");
        made.language.callTips.paramSep = QStringLiteral(",");
        made.language.callTips.paramClose = QStringLiteral(")");
        made.language.SetKeywords(QStringLiteral("if else while for return int char value"), 0);
        return made;
    }();
    return loaded;
}

// Every editing aid, with every setting that turns one on.
struct AllAids {
    AppSettings settings;
    CTypingAids typing;
    CSpellChecker spelling;
    CChangeBar changeBar;
    CTagMatcher tagMatcher;

    AllAids()
    {
        settings.textView.spellCheck = true;
        settings.tagTrigByChar = true;
        settings.autoCompBraces = true;
        settings.autoCompHtmlTag = true;
        settings.autoCompWordIncDicWords = true;
        settings.autoCompWordIncDocWords = true;
        if (!spelling.Init())
            qFatal("no en_US dictionary");
        Settings.Install(&settings);
        Services::Install(static_cast<ITypingAids*>(&typing));
        Services::Install(static_cast<ISpellChecker*>(&spelling));
        Services::Install(static_cast<IChangeBar*>(&changeBar));
        Services::Install(static_cast<ITagMatcher*>(&tagMatcher));
    }
    ~AllAids()
    {
        Services::ResetAll();
        Settings.Install(nullptr);
    }
};

// False when the deadline passed before every character was typed.
bool TypeText(CTextEditView& view, const std::string& text, int chars, std::chrono::steady_clock::time_point deadline)
{
    for (int i = 0; i < chars; ++i) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        const char c = text[static_cast<size_t>(i) % text.size()];
        QKeyEvent press(QEvent::KeyPress, c == '\n' ? Qt::Key_Return : 0, Qt::NoModifier,
                        c == '\n' ? QStringLiteral("\r") : QString(QChar(c)));
        QCoreApplication::sendEvent(&view, &press);
        // What the view runs after each change before it paints.
        view.OnUpdateUI();
    }
    return true;
}

void BM_Typing(benchmark::State& state, const Language& language, bool aidsOn)
{
    Loaded& loaded = LoadedView();
    CTextEditView& view = *loaded.view;
    loaded.language.lexerId = language.lexer;
    loaded.document->SetLexer(aidsOn ? &loaded.language : nullptr);
    view.SetLexerId(language.lexer);
    std::unique_ptr<AllAids> aids = aidsOn ? std::make_unique<AllAids>() : nullptr;
    // In the middle of the document, at a line start.
    const sptr_t middleLine = view.GetLineCount() / 2;
    // Styled up to the typing place, as the view's first paint there leaves it.
    view.GotoPos(view.PositionFromLine(middleLine));
    sptr_t visibleStart = 0;
    sptr_t visibleEnd = 0;
    view.GetVisibleRange(visibleStart, visibleEnd);
    view.SendEditor(Sci::SCI_COLOURISE, 0, visibleEnd);
    const auto deadline = std::chrono::steady_clock::now() + kRowLimit;
    for (auto _ : state) {
        view.GotoPos(view.PositionFromLine(middleLine));
        if (!TypeText(view, language.typed, kTypedChars, deadline)) {
            state.SkipWithError("stopped at the row's time limit");
            break;
        }
        view.SendEditor(Sci::SCI_AUTOCCANCEL);
        view.SendEditor(Sci::SCI_CALLTIPCANCEL);
    }
    state.counters["chars"] = kTypedChars;
}

// A clip put into a shown view of a small C file, as the Text Clips panel puts one in.
struct ClipView {
    CDocument document{DocSaved, QString(), true};
    CTextEditView view;
    LexerInfo language{QStringLiteral("clips")};
    AppSettings settings;
    CTypingAids typing;

    ClipView()
    {
        settings.autoCompBraces = true;
        Settings.Install(&settings);
        Services::Install(static_cast<ITypingAids*>(&typing));
        view.Create();
        view.resize(1000, 800);
        view.show();
        view.SetDocument(&document);
        document.SetTextView(0, &view);
        language.lexerId = Sci::SCLEX_CPP;
        document.SetLexer(&language);
        view.SetLexerId(Sci::SCLEX_CPP);
    }
    // A small function, the caret at the start of its body.
    void Restart()
    {
        view.Calls().SetText("int main() {\n\treturn 0;\n}\n");
        view.Calls().EmptyUndoBuffer();
        view.GotoPos(view.PositionFromLine(1));
    }
    ~ClipView()
    {
        Services::ResetAll();
        Settings.Install(nullptr);
    }
};

enum class ClipRoad { Clip, OneReplacement, OneByOne };

struct ClipRow {
    const char* name;
    QString clip;
    bool smart;
    ClipRoad road;
};

// The clip's text as the clip road puts it in (no field markers, no selection): what one replacement puts in.
QString Expanded(const QString& clip)
{
    QString text = clip;
    const qsizetype marker = text.indexOf(QLatin1String("$SEL$"));
    if (marker >= 0)
        text.remove(marker, 5);
    return text;
}

void BM_Clip(benchmark::State& state, const ClipRow& row)
{
    ClipView clips;
    clips.language.enableSmartIndent = row.smart;
    CTextEditView& view = clips.view;
    const QString expanded = Expanded(row.clip);
    for (auto _ : state) {
        state.PauseTiming();
        clips.Restart();
        state.ResumeTiming();
        switch (row.road) {
        case ClipRoad::Clip:
            clips.typing.InsertTextClip(&view, row.clip);
            break;
        case ClipRoad::OneReplacement:
            view.Calls().ReplaceSel(expanded.toUtf8());
            break;
        case ClipRoad::OneByOne:
            // The road clips took before: every character replaced the selection on its own.
            for (const QChar c : expanded) {
                view.Calls().ReplaceSel(QString(c).toUtf8());
                if (row.smart)
                    clips.typing.Indent(&view).OnCharAdded(c.unicode());
            }
            break;
        }
        view.OnUpdateUI();
    }
    state.counters["chars"] = static_cast<double>(expanded.size());
}

void RegisterClips()
{
    static const ClipRow rows[] = {
        {"Clip/one-line-5000", QString(4998, u'x') + QStringLiteral("$0"), false, ClipRoad::Clip},
        {"Clip/one-line-5000/one-replacement", QString(4998, u'x') + QStringLiteral("$0"), false, ClipRoad::OneReplacement},
        {"Clip/one-line-5000/one-by-one", QString(4998, u'x') + QStringLiteral("$0"), false, ClipRoad::OneByOne},
        {"Clip/one-line-20000", QString(20000, u'x'), false, ClipRoad::Clip},
        {"Clip/one-line-20000/one-replacement", QString(20000, u'x'), false, ClipRoad::OneReplacement},
        {"Clip/sel-marker-x5000", QStringLiteral("$SEL$").repeated(5000), false, ClipRoad::Clip},
        {"Clip/sel-marker-x5000/one-replacement", QStringLiteral("$SEL$").repeated(5000), false, ClipRoad::OneReplacement},
        // With smart indent a ":" or "{" is put in on its own only where it re-indents the line as it reads so far.
        {"Clip/one-line-20000-colon-every-10/smart", QStringLiteral("abcdefghi:").repeated(2000), true, ClipRoad::Clip},
        {"Clip/one-line-20000-colon-every-10/smart/one-replacement", QStringLiteral("abcdefghi:").repeated(2000), true,
         ClipRoad::OneReplacement},
        {"Clip/one-line-20000-brace-every-10/smart", QStringLiteral("abcdefghi{").repeated(2000), true, ClipRoad::Clip},
        {"Clip/one-line-20000-brace-every-10/smart/one-replacement", QStringLiteral("abcdefghi{").repeated(2000), true,
         ClipRoad::OneReplacement},
        {"Clip/200-lines-of-100/smart", (QString(99, u'y') + u'\n').repeated(200), true, ClipRoad::Clip},
        {"Clip/200-lines-of-100/smart/one-replacement", (QString(99, u'y') + u'\n').repeated(200), true,
         ClipRoad::OneReplacement},
    };
    for (const ClipRow& row : rows) {
        const int iterations = row.road == ClipRoad::OneByOne ? 1 : 5;
        benchmark::RegisterBenchmark(row.name, BM_Clip, row)
            ->Unit(benchmark::kMillisecond)->Iterations(iterations)->UseRealTime()->MeasureProcessCPUTime();
    }
}

// A macro's typed step of 4,096 bytes on one line, played into the clip view (C with braces, smart indent and
// lists by character) or into plain text; beside it the same characters typed as keys, one at a time. The
// step is one call on the window's thread: its real time is the window's longest busy spell.
struct TypedRow {
    const char* name;
    bool code;
    bool keys;
};

void BM_TypedStep(benchmark::State& state, const TypedRow& row)
{
    ClipView clips;
    clips.settings.tagTrigByChar = true;
    clips.settings.trigFromCharNb = 1;
    clips.language.enableSmartIndent = true;
    clips.language.SetKeywords(QStringLiteral("if else while for return int char value"), 0);
    clips.language.callTips.paramOpen = QStringLiteral("(");
    if (!row.code)
        clips.document.SetLexer(nullptr), clips.view.SetLexerId(Sci::SCLEX_NULL);
    CTextEditView& view = clips.view;
    const QByteArray line = row.code ? QByteArrayLiteral("value = index(alpha, beta) + delta * count; ")
                                     : QByteArrayLiteral("The quick brown fox jumps over the lazy dog, twice. ");
    const QString typed = QString::fromLatin1(line.repeated(4096 / line.size() + 1).left(4096));
    for (auto _ : state) {
        state.PauseTiming();
        clips.Restart();
        state.ResumeTiming();
        if (row.keys) {
            for (const QChar c : typed) {
                QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
                QCoreApplication::sendEvent(&view, &press);
            }
        } else {
            view.TypeText(typed);
        }
        view.OnUpdateUI();
        state.PauseTiming();
        view.Calls().AutoCCancel();
        view.Calls().CallTipCancel();
        state.ResumeTiming();
    }
    state.counters["bytes"] = static_cast<double>(typed.size());
}

void RegisterTypedSteps()
{
    static const TypedRow rows[] = {
        {"TypedStep/c/4096", true, false},
        {"TypedStep/c/4096/keys", true, true},
        {"TypedStep/text/4096", false, false},
        {"TypedStep/text/4096/keys", false, true},
    };
    for (const TypedRow& row : rows) {
        benchmark::RegisterBenchmark(row.name, BM_TypedStep, row)
            ->Unit(benchmark::kMillisecond)->Iterations(row.keys ? 1 : 5)->UseRealTime()->MeasureProcessCPUTime();
    }
}

void Register()
{
    for (const Language& language : kLanguages) {
        const std::string name = language.name;
        benchmark::RegisterBenchmark(("Typing/aids-off/" + name).c_str(), BM_Typing, language, false)
            ->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
        benchmark::RegisterBenchmark(("Typing/aids-on/" + name).c_str(), BM_Typing, language, true)
            ->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
    }
}

} // namespace

int main(int argc, char** argv)
{
    Register();
    RegisterClips();
    RegisterTypedSteps();
    return Bench::Main(argc, argv);
}
