// Installs the editing tools as the text view's services and puts the stand-ins back at the end.
#include "app/EditingServices.h"

#include "core/services/Services.h"
#include "editing/spelling/SpellChecker.h"
#include "editing/tools/ChangeBar.h"
#include "editing/tools/TagMatcher.h"
#include "editing/typing/DictionaryWords.h"
#include "editing/typing/TypingAids.h"
#include "frame/contextbutton/ContextButton.h"

#include <QCoreApplication>

// Owns the five tools and lends Services a plain pointer to each under its interface, until the
// destructor replaces them with null. CMainApp builds this object before the main window and
// destroys it afterwards, so the tools outlive the window.
EditingServices::EditingServices()
    : m_typingAids(std::make_unique<CTypingAids>()), m_spellChecker(std::make_unique<CSpellChecker>()),
      m_changeBar(std::make_unique<CChangeBar>()), m_tagMatcher(std::make_unique<CTagMatcher>()),
      m_contextButton(std::make_unique<CContextBtnDlg>())
{
    Services::Install(static_cast<ITypingAids*>(m_typingAids.get()));
    Services::Install(static_cast<ISpellChecker*>(m_spellChecker.get()));
    Services::Install(static_cast<IChangeBar*>(m_changeBar.get()));
    Services::Install(static_cast<ITagMatcher*>(m_tagMatcher.get()));
    Services::Install(static_cast<IContextButton*>(m_contextButton.get()));
}

// The body runs before the unique_ptr members are destroyed, so each pointer is replaced while its
// tool still exists. The casts give each null the interface type that tells Install which service
// is meant.
EditingServices::~EditingServices()
{
    Services::Install(static_cast<ITypingAids*>(nullptr));
    Services::Install(static_cast<ISpellChecker*>(nullptr));
    Services::Install(static_cast<IChangeBar*>(nullptr));
    Services::Install(static_cast<ITagMatcher*>(nullptr));
    Services::Install(static_cast<IContextButton*>(nullptr));
}

void EditingServices::LoadCompletionWords()
{
    DictionaryWords::LoadAtFirstUse();
}

void EditingServices::InitSpellChecker()
{
    // Acts on the same object that Services holds as ISpellChecker.
    m_spellChecker->InitAtFirstUse();
}
