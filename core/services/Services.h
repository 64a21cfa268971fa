// Where lower layers find the services the main window and the editing tools implement.
#pragma once

class IChangeBar;
class IContextButton;
class IHexViewState;
class ILoadProgress;
class ILocatorBar;
class IMacroRecorder;
class IMainFrame;
class INavigationHistory;
class ISpellChecker;
class ITagMatcher;
class ITypingAids;

// Each service is always there: its do-nothing stand-in until one is installed. Install on the UI
// thread (ServiceScope does it for a lifetime); reading is safe from any thread.
namespace Services {

IMainFrame& Frame();
ITypingAids& TypingAids();
ISpellChecker& SpellChecker();
IChangeBar& ChangeBar();
ITagMatcher& TagMatcher();
ILocatorBar& LocatorBar();
IContextButton& ContextButton();
IHexViewState& HexViewState();
ILoadProgress& LoadProgress();
INavigationHistory& NavigationHistory();
IMacroRecorder& MacroRecorder();

// Installs the implementation (null: the stand-in) and returns the one it replaces.
IMainFrame* Install(IMainFrame* service);
ITypingAids* Install(ITypingAids* service);
ISpellChecker* Install(ISpellChecker* service);
IChangeBar* Install(IChangeBar* service);
ITagMatcher* Install(ITagMatcher* service);
ILocatorBar* Install(ILocatorBar* service);
IContextButton* Install(IContextButton* service);
IHexViewState* Install(IHexViewState* service);
ILoadProgress* Install(ILoadProgress* service);
INavigationHistory* Install(INavigationHistory* service);
IMacroRecorder* Install(IMacroRecorder* service);

// Puts every stand-in back.
void ResetAll();

} // namespace Services
