// The process-wide spell checker: red squiggles (indicator 22) under the misspelt visible words, and the
// suggestions offered through the context button.
#pragma once

#include "core/services/ISpellChecker.h"
#include "editing/spelling/PersonalDictionary.h"
#include "editing/spelling/Speller.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <memory>

class CSpellChecker : public ISpellChecker {
public:
    static constexpr int kMaxSuggestions = 6;
    static constexpr int kMaxMouseWordChars = 63;

    // An empty personal path stands for the program folder's "Personal.dic".
    explicit CSpellChecker(const QString& personalPath = QString());

    // Makes the Hunspell speller once from the en_US files; false when there is none.
    bool Init();
    // The same, at the speller's first use: Hunspell's tables take time and memory that a session
    // without spell checking never needs.
    void InitAtFirstUse() { m_initAtFirstUse = true; }
    // Tests give their own judge.
    void SetSpeller(std::unique_ptr<ISpeller> speller);

    bool IsMisspelt(const QString& word);

    bool IsCheckingOn() override;
    void CheckVisibleText(CTextEditView* view, bool on) override;
    void ShowSuggestionMenu(CTextEditView* view, sptr_t position) override;
    void OnSuggestionChosen(CTextEditView* view, int id) override;

    // The word the last suggestion menu was built for, and where it was.
    const QString& LastWord() const { return m_lastWord; }
    sptr_t LastPosition() const { return m_lastPosition; }
    CPersonalDictionary& Personal() { return m_personal; }

private:
    ISpeller* Speller();

    std::unique_ptr<ISpeller> m_speller;
    bool m_initAtFirstUse = false;
    CPersonalDictionary m_personal;
    // Verdicts so far: a screen of text is judged once, not on every caret move.
    QHash<QString, bool> m_verdicts;
    sptr_t m_lastPosition = -1;
    QString m_lastWord;
    QStringList m_suggestions;
};
