// The reset after each test: services (the program's locator strip stays), program globals, find options, languages, the hidden view,
// message boxes.
#include "tests/support/ProcessStateReset.h"

#include "core/language/LexerMap.h"
#include "core/services/Services.h"
#include "core/settings/AppSettings.h"
#include "core/textview/HiddenTextView.h"
#include "core/util/AppGlobals.h"

ProcessStateReset::ProcessStateReset(Platform::MessageBoxAnswerer answerer)
    : m_answerer(std::move(answerer)), m_appFolder(AppFolder), m_debugMode(DebugMode),
      m_productVersion(ProductVersion), m_mainWindow(MainWindowHandle), m_settings(Settings.Installed()),
      m_findOptions(GlobalFindOptions), m_locatorBar(&Services::LocatorBar())
{
    // Passes the member, since the parameter was already moved from in the initialiser list.
    Platform::SetMessageBoxAnswerer(m_answerer);
}

void ProcessStateReset::OnTestEnd(const ::testing::TestInfo&)
{
    Services::ResetAll();
    // Must follow the reset, which would otherwise take this strip out again. The pointer is the
    // one found at construction and is not owned here, so the strip has to outlive every test.
    Services::Install(m_locatorBar);
    AppFolder = m_appFolder;
    DebugMode = m_debugMode;
    ProductVersion = m_productVersion;
    MainWindowHandle = m_mainWindow;
    Settings.Install(m_settings);
    Settings.ResetStandIn();
    GlobalFindOptions = m_findOptions;
    LexerMap.clear();
    // The view exists only when something in the test created it.
    if (HiddenTextView != nullptr)
        DestroyHiddenTextView();
    // Hands over a copy, so the member is still whole for the next test's end.
    Platform::SetMessageBoxAnswerer(m_answerer);
}
