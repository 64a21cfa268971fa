// Judging words, marking the visible ones and the suggestion menu.
#include "editing/spelling/SpellChecker.h"

#include "core/ids/CommandIds.h"
#include "core/services/IContextButton.h"
#include "core/services/Services.h"
#include "core/settings/AppSettings.h"
#include "core/textview/TextEditView.h"
#include "editing/spelling/DictionaryFiles.h"

namespace {

// Judges words, marks the misspelt ones in view, and builds and answers the suggestion menu.
// CheckVisibleText walks the visible range and asks IsMisspelt, which remembers its verdicts up to
// the limit below. ShowSuggestionMenu stores the word, its position and the suggestions, and
// OnSuggestionChosen works from that stored state. Without a speller no word counts as misspelt.
constexpr int kVerdictCacheLimit = 100000;

} // namespace

CSpellChecker::CSpellChecker(const QString& personalPath) : m_personal(personalPath) {}

// An existing speller is kept, so a repeated call does not read the dictionaries again; after a
// failure the next call tries anew.
bool CSpellChecker::Init()
{
    if (m_speller == nullptr)
        m_speller = MakeHunspellSpeller(DictionaryFiles::Locate(QStringLiteral("en_US.aff")),
                                        DictionaryFiles::Locate(QStringLiteral("en_US.dic")));
    return m_speller != nullptr;
}

ISpeller* CSpellChecker::Speller()
{
    if (m_initAtFirstUse) {
        // Cleared before the attempt, so missing dictionaries are not looked for again with every
        // word.
        m_initAtFirstUse = false;
        Init();
    }
    return m_speller.get();
}

void CSpellChecker::SetSpeller(std::unique_ptr<ISpeller> speller)
{
    // Cancels a pending first-use load; otherwise a null speller given here would be replaced by
    // Hunspell at the next use.
    m_initAtFirstUse = false;
    m_speller = std::move(speller);
    // The remembered verdicts came from the previous speller.
    m_verdicts.clear();
}

bool CSpellChecker::IsMisspelt(const QString& word)
{
    ISpeller* speller = Speller();
    if (speller == nullptr || word.isEmpty() || word[0].isDigit())
        return false;
    const auto known = m_verdicts.constFind(word);
    if (known != m_verdicts.constEnd())
        return known.value();
    bool misspelt = false;
    if (!m_personal.Contains(word) && word.size() > 1 && !speller->Spell(word)) {
        // camelCase: each piece before a capital is judged on its own; pieces of two bytes or less pass.
        QStringList pieces;
        // "myFooBar" splits into "my", "Foo" and "Bar"; "my" passes by its length and the other
        // two go to the speller.
        qsizetype start = 0;
        for (qsizetype i = 1; i < word.size(); ++i) {
            if (word[i].isUpper()) {
                pieces.append(word.mid(start, i - start));
                start = i;
            }
        }
        pieces.append(word.mid(start));
        // No inner capital means that the one piece is the whole word, which has already failed.
        if (pieces.size() == 1) {
            misspelt = true;
        } else {
            for (const QString& piece : pieces) {
                if (piece.toUtf8().size() > 2 && !speller->Spell(piece)) {
                    misspelt = true;
                    break;
                }
            }
        }
    }
    if (m_verdicts.size() > kVerdictCacheLimit)
        m_verdicts.clear();
    m_verdicts.insert(word, misspelt);
    return misspelt;
}

bool CSpellChecker::IsCheckingOn()
{
    return Settings->textView.spellCheck;
}

void CSpellChecker::CheckVisibleText(CTextEditView* view, bool on)
{
    if (view == nullptr)
        return;
    sptr_t start = 0;
    sptr_t end = 0;
    view->GetVisibleRange(start, end);
    if (end < 0)
        end = view->GetLength() - start;
    view->Calls().SetIndicatorCurrent(TextViewIds::IndicatorSpelling);
    if (!on) {
        view->Calls().IndicatorClearRange(0, end);
        return;
    }
    sptr_t p = start;
    // Each pass moves p forward. In "the  cat" the first pass ends at 3, the second finds an empty
    // word at 4 and steps to 5, and the third takes "cat".
    while (p < end) {
        const sptr_t wordStart = view->Calls().WordStartPosition(p + 1, true);
        if (wordStart < p)
            break;
        const sptr_t wordEnd = view->Calls().WordEndPosition(wordStart, true);
        p = wordEnd;
        if (wordStart == wordEnd) {
            p = wordEnd + 1;
            continue;
        }
        // A word that ends right at the range's end (the document's last word) is examined too.
        if (wordEnd > end)
            break;
        if (IsMisspelt(view->GetTextRange(wordStart, wordEnd))) {
            view->Calls().SetIndicatorValue(TextViewIds::IndicatorSpelling);
            view->Calls().IndicatorFillRange(wordStart, wordEnd - wordStart);
        } else {
            view->Calls().IndicatorClearRange(wordStart, wordEnd - wordStart + 1);
        }
    }
}

void CSpellChecker::ShowSuggestionMenu(CTextEditView* view, sptr_t position)
{
    m_lastPosition = position;
    m_lastWord = view->GetWordAt(position, kMaxMouseWordChars);
    m_suggestions.clear();
    std::vector<TextViewMenuItem> items;
    ISpeller* speller = Speller();
    if (speller != nullptr && !m_lastWord.isEmpty())
        m_suggestions = speller->Suggest(m_lastWord).mid(0, kMaxSuggestions);
    // Ids start at 1 because 0 belongs to the separator, which OnSuggestionChosen ignores.
    for (int i = 0; i < m_suggestions.size(); ++i)
        items.push_back({i + 1, m_suggestions[i], -1, {}});
    if (!items.empty())
        items.push_back({0, QStringLiteral("Separator"), -1, {}});
    // The length limit is the one AddWord applies, so the menu does not offer a word that would be
    // refused for its size.
    if (speller != nullptr && !m_lastWord.isEmpty() && m_lastWord.size() < DictionaryFiles::kMaxWordChars &&
        !m_lastWord[0].isDigit() && !speller->Spell(m_lastWord) && !m_personal.Contains(m_lastWord))
        items.push_back({CommandId::AddWordToDictionary, QStringLiteral("Add \"%1\" to dictionary").arg(m_lastWord), -1, {}});
    IContextButton& button = Services::ContextButton();
    button.SetSuggestionMode(1);
    button.SetMenuItems(view, items);
}

void CSpellChecker::OnSuggestionChosen(CTextEditView* view, int id)
{
    if (view == nullptr || m_lastPosition < 0)
        return;
    if (id == CommandId::AddWordToDictionary) {
        // The word the menu named, under the mouse, not the one at the caret.
        if (m_personal.AddWord(m_lastWord))
            m_verdicts.remove(m_lastWord);
        CheckVisibleText(view, IsCheckingOn());
        return;
    }
    if (id < 1 || id > m_suggestions.size())
        return;
    sptr_t start = 0;
    sptr_t end = 0;
    view->GetWordRange(m_lastPosition, start, end);
    view->SetSel(start, end);
    view->Calls().ReplaceSel(m_suggestions[id - 1].toUtf8());
}
