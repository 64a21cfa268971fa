// The editing tools behind the text view's services: typing aids, spell checker, change bar, tag
// matching and the context button, installed for the program's lifetime.
#pragma once

#include <memory>

class CChangeBar;
class CContextBtnDlg;
class CSpellChecker;
class CTagMatcher;
class CTypingAids;

class EditingServices {
public:
    EditingServices();
    ~EditingServices();
    EditingServices(const EditingServices&) = delete;
    EditingServices& operator=(const EditingServices&) = delete;

    // The first idle pass: the completion's dictionary words and the Hunspell speller.
    void LoadCompletionWords();
    void InitSpellChecker();

private:
    std::unique_ptr<CTypingAids> m_typingAids;
    std::unique_ptr<CSpellChecker> m_spellChecker;
    std::unique_ptr<CChangeBar> m_changeBar;
    std::unique_ptr<CTagMatcher> m_tagMatcher;
    std::unique_ptr<CContextBtnDlg> m_contextButton;
};
