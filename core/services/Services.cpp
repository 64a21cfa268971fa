// One slot per service: the installed implementation, or the stand-in when none is.
#include "core/services/Services.h"

#include "core/services/NullServices.h"
#include "platform/UiThread.h"

#include <QCoreApplication>

#include <atomic>

namespace {

template <class Interface, class StandIn>
class ServiceSlot {
public:
    // The acquire pairs with the release in Exchange, so a worker that sees a new pointer also
    // sees the object as it was built before the installation.
    Interface& Get() { return *m_current.load(std::memory_order_acquire); }
    Interface* Exchange(Interface* service)
    {
        // Workers only read: a service is replaced where the main window lives.
        Q_ASSERT(QCoreApplication::instance() == nullptr || Platform::IsUiThread());
        return m_current.exchange(service != nullptr ? service : &m_standIn, std::memory_order_acq_rel);
    }
    void Reset() { Exchange(nullptr); }

private:
    // Declared before the pointer, so it is already constructed when its address becomes the
    // pointer's first value.
    StandIn m_standIn;
    std::atomic<Interface*> m_current{&m_standIn};
};

// A new service needs a slot here, an accessor, an Install overload and a line in ResetAll.
struct ServiceSlots {
    ServiceSlot<IMainFrame, NullMainFrame> frame;
    ServiceSlot<ITypingAids, NullTypingAids> typingAids;
    ServiceSlot<ISpellChecker, NullSpellChecker> spellChecker;
    ServiceSlot<IChangeBar, NullChangeBar> changeBar;
    ServiceSlot<ITagMatcher, NullTagMatcher> tagMatcher;
    ServiceSlot<ILocatorBar, NullLocatorBar> locatorBar;
    ServiceSlot<IContextButton, NullContextButton> contextButton;
    ServiceSlot<IHexViewState, NullHexViewState> hexViewState;
    ServiceSlot<ILoadProgress, NullLoadProgress> loadProgress;
    ServiceSlot<INavigationHistory, NullNavigationHistory> navigationHistory;
    ServiceSlot<IMacroRecorder, NullMacroRecorder> macroRecorder;
};

// Built on first use, so a service is there for code that runs before main.
ServiceSlots& Slots()
{
    static ServiceSlots all;
    return all;
}

} // namespace

namespace Services {

// The reference names the service of this moment. Code that keeps it goes on using the old
// implementation after an Install, so fetch it again for each use.
IMainFrame& Frame() { return Slots().frame.Get(); }
ITypingAids& TypingAids() { return Slots().typingAids.Get(); }
ISpellChecker& SpellChecker() { return Slots().spellChecker.Get(); }
IChangeBar& ChangeBar() { return Slots().changeBar.Get(); }
ITagMatcher& TagMatcher() { return Slots().tagMatcher.Get(); }
ILocatorBar& LocatorBar() { return Slots().locatorBar.Get(); }
IContextButton& ContextButton() { return Slots().contextButton.Get(); }
IHexViewState& HexViewState() { return Slots().hexViewState.Get(); }
ILoadProgress& LoadProgress() { return Slots().loadProgress.Get(); }
INavigationHistory& NavigationHistory() { return Slots().navigationHistory.Get(); }
IMacroRecorder& MacroRecorder() { return Slots().macroRecorder.Get(); }

// The argument's pointer type picks the overload and thereby the slot, so a bare nullptr is
// ambiguous: use a typed null pointer.
IMainFrame* Install(IMainFrame* service) { return Slots().frame.Exchange(service); }
ITypingAids* Install(ITypingAids* service) { return Slots().typingAids.Exchange(service); }
ISpellChecker* Install(ISpellChecker* service) { return Slots().spellChecker.Exchange(service); }
IChangeBar* Install(IChangeBar* service) { return Slots().changeBar.Exchange(service); }
ITagMatcher* Install(ITagMatcher* service) { return Slots().tagMatcher.Exchange(service); }
ILocatorBar* Install(ILocatorBar* service) { return Slots().locatorBar.Exchange(service); }
IContextButton* Install(IContextButton* service) { return Slots().contextButton.Exchange(service); }
IHexViewState* Install(IHexViewState* service) { return Slots().hexViewState.Exchange(service); }
ILoadProgress* Install(ILoadProgress* service) { return Slots().loadProgress.Exchange(service); }
INavigationHistory* Install(INavigationHistory* service) { return Slots().navigationHistory.Exchange(service); }
IMacroRecorder* Install(IMacroRecorder* service) { return Slots().macroRecorder.Exchange(service); }

// The replaced services are not returned. A ServiceScope still alive puts its previous service
// back when it ends, even after this call. The slots change one after another, so a worker may
// briefly see a mixture.
void ResetAll()
{
    ServiceSlots& all = Slots();
    all.frame.Reset();
    all.typingAids.Reset();
    all.spellChecker.Reset();
    all.changeBar.Reset();
    all.tagMatcher.Reset();
    all.locatorBar.Reset();
    all.contextButton.Reset();
    all.hexViewState.Reset();
    all.loadProgress.Reset();
    all.navigationHistory.Reset();
    all.macroRecorder.Reset();
}

} // namespace Services
