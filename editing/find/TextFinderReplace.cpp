// Replace All written at once: the matches are found in the unchanged document and the range they span is
// written as one change.
#include "editing/find/TextFinder.h"

#include "core/search/FindOptions.h"
#include "core/textview/TextEditView.h"
#include "core/util/StringHelpers.h"
#include "editing/find/FindProgress.h"
#include "editing/find/ReplacementText.h"
#include "editing/tools/TextBlockEdit.h"
#include "platform/UiThread.h"

#include <QElapsedTimer>

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <string>

namespace {

// The time the search holds the view's thread at each call from a worker.
constexpr qint64 kShareMs = 40;

// A search that looks at the character before where it starts: a line start, a word boundary, whole words.
bool LooksBack(const FindOptions& options)
{
    if (options.wholeWord)
        return true;
    if (!options.regex)
        return false;
    const QString& pattern = options.findText;
    return pattern.contains(u'^') || pattern.contains(QLatin1String("\\<")) || pattern.contains(QLatin1String("\\>")) ||
           pattern.contains(QLatin1String("\\b")) || pattern.contains(QLatin1String("\\B")) ||
           pattern.contains(QLatin1String("(?<"));
}

// Bytes a look back takes alike: line ends, blanks and controls, word characters, other ASCII; bytes of other
// characters only as themselves.
class LookBackKinds {
public:
    explicit LookBackKinds(const QByteArray& wordChars)
    {
        for (int c = 0; c < 0x80; ++c)
            m_kinds[static_cast<std::size_t>(c)] = c == '\r' || c == '\n' ? 1 : c <= ' ' ? 2 : std::isalnum(c) || c == '_' ? 3 : 4;
        if (!wordChars.isEmpty()) {
            for (int c = 0x21; c < 0x80; ++c)
                m_kinds[static_cast<std::size_t>(c)] = 4;
            for (const char c : wordChars)
                if (static_cast<unsigned char>(c) > ' ' && static_cast<unsigned char>(c) < 0x80)
                    m_kinds[static_cast<std::size_t>(c)] = 3;
        }
    }
    bool Alike(int a, int b) const
    {
        return a == b || (a >= 0 && a < 0x80 && b >= 0 && b < 0x80 &&
                          m_kinds[static_cast<std::size_t>(a)] == m_kinds[static_cast<std::size_t>(b)]);
    }

private:
    std::array<int, 0x80> m_kinds{};
};

} // namespace

int CTextFinder::ReplaceAllAtOnce(sptr_t start, sptr_t end)
{
    const FindOptions options = *m_options;
    const bool looksBack = LooksBack(options);
    QString plain = options.replaceText;
    UnescapeString(plain);
    const std::string plainReplacement = plain.toStdString();
    const QByteArray substitution = options.replaceText.toUtf8();
    std::optional<LookBackKinds> kinds;
    ReplacementText built(*m_view);
    const bool slicing = Slicing(start, end);
    const sptr_t firstLine = LineOf(start);
    const auto sliceEndFor = [&](sptr_t index) {
        if (!slicing)
            return end;
        const sptr_t line = firstLine + index * m_sliceLines;
        return line >= m_view->Calls().LineCount() ? end : std::min(end, LineStart(line));
    };
    if (m_progress)
        m_progress->SetRange(0, 100);
    // Stop is also what a search on a view gone meanwhile gives. More: the time share ended with more to search.
    enum class Step { Stop, More, ByMatch };
    int lastPercent = 0;
    sptr_t pos = start;
    sptr_t sliceIndex = 1;
    sptr_t sliceEnd = sliceEndFor(sliceIndex);
    for (;;) {
        // The matches are gathered on the view's thread for a share of time at each call: one call from a
        // worker for each match cost many times the search itself.
        const Step step = Platform::CallOnUi(m_liveView, [&](CTextEditView& view) {
            QElapsedTimer share;
            share.start();
            while (pos <= end) {
                RegexMatcher::Match found;
                RegexMatcher::Text text;
                bool own = false;
                const Match match = FindTarget(options, pos, sliceEnd, found, text, own);
                if (match.start < 0) {
                    if (match.gaveUp || sliceEnd >= end)
                        return Step::Stop;
                    pos = sliceEnd;
                    sliceEnd = sliceEndFor(++sliceIndex);
                } else {
                    if (match.end == match.start)
                        return Step::Stop;  // an empty match is not replaced
                    // Scintilla's own expressions are replaced through the view, one match at a time.
                    if (options.regex && !own)
                        return Step::ByMatch;
                    built.Add(match.start, match.end,
                              own ? RegexMatcher::Substitute(substitution, text, found).toStdString() : plainReplacement);
                    // Searched one at a time, the next match would be looked for after the replacement just made.
                    if (looksBack) {
                        if (!kinds)
                            kinds.emplace(view.Calls().WordChars());
                        const auto last = static_cast<unsigned char>(TextBlockEdit::Bytes(view, match.end - 1, match.end)[0]);
                        if (!kinds->Alike(built.ByteBefore(), last))
                            return Step::ByMatch;
                    }
                    pos = match.end;
                }
                if (share.elapsed() >= kShareMs)
                    return Step::More;
            }
            return Step::Stop;
        });
        if (step == Step::ByMatch)
            return -1;
        if (Cancelled(std::min(pos, end) - start, end - start, lastPercent) || step == Step::Stop)
            break;
    }
    if (m_progress)
        m_progress->SetPos(100);
    SetUpdates(false);
    Platform::CallOnUi(m_liveView, [&built](CTextEditView&) { built.Write(); });
    SetUpdates(true);
    return built.Count();
}
