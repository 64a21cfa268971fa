// Installing services: scopes nest and unwind, a reset puts every stand-in back, and so does the
// reset that runs after each test.
#include "core/search/FindOptions.h"
#include "core/services/NullServices.h"
#include "core/services/ServiceScope.h"
#include "core/settings/AppSettings.h"
#include "core/textview/HiddenTextView.h"
#include "core/util/AppGlobals.h"
#include "tests/support/ProcessStateReset.h"

#include <QWidget>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

struct ClosingFrame : NullMainFrame {
    bool IsClosing() override { return true; }
};

struct RecordingMacro : NullMacroRecorder {
    bool IsRecording() override { return true; }
};

TEST(Services, ScopesNestAndEachPutsBackTheOneItReplaced)
{
    // The checks compare addresses because outer and inner give the same answers.
    IMainFrame& standIn = Services::Frame();
    ClosingFrame outer;
    ClosingFrame inner;
    {
        ServiceScope<IMainFrame> first(outer);
        EXPECT_EQ(&Services::Frame(), &outer);
        {
            ServiceScope<IMainFrame> second(inner);
            EXPECT_EQ(&Services::Frame(), &inner);
        }
        EXPECT_EQ(&Services::Frame(), &outer);
        EXPECT_TRUE(Services::Frame().IsClosing());
    }
    EXPECT_EQ(&Services::Frame(), &standIn);
    EXPECT_FALSE(Services::Frame().IsClosing());
}

// A failed ASSERT returns from this function at once, and that return ends the scope and
// uninstalls the recorder.
void InstallAndFail(IMacroRecorder& recorder)
{
    ServiceScope<IMacroRecorder> installed(recorder);
    ASSERT_FALSE(Services::MacroRecorder().IsRecording()) << "expected to fail";
}

TEST(Services, AFailedAssertionStillUninstallsTheScopesService)
{
    // Static because the statement given to EXPECT_FATAL_FAILURE cannot use local variables of the
    // test.
    static RecordingMacro recorder;
    EXPECT_FATAL_FAILURE(InstallAndFail(recorder), "expected to fail");
    EXPECT_FALSE(Services::MacroRecorder().IsRecording());
}

TEST(Services, ResetPutsEveryStandInBack)
{
    ClosingFrame frame;
    RecordingMacro recorder;
    Services::Install(&frame);
    Services::Install(&recorder);
    Services::ResetAll();
    EXPECT_FALSE(Services::Frame().IsClosing());
    EXPECT_FALSE(Services::MacroRecorder().IsRecording());
    EXPECT_EQ(Services::Install(static_cast<IMainFrame*>(nullptr)), &Services::Frame());
}

TEST(ProcessStateResetTest, AfterATestEveryGlobalIsAsAtTheStart)
{
    const QString folder = AppFolder;
    AppSettings* const settings = Settings.Installed();
    ProcessStateReset reset([](const Platform::MessageBoxRequest&) { return static_cast<int>(Platform::IdOk); });

    ClosingFrame frame;
    AppSettings other;
    QWidget window;
    Services::Install(&frame);
    AppFolder = QStringLiteral("/elsewhere");
    DebugMode = !DebugMode;
    Settings.Install(&other);
    MainWindowHandle = &window;
    GlobalFindOptions.findText = QStringLiteral("left over");
    CreateHiddenTextView();
    // Called by hand while frame, other and window still live, so the globals let go of them in
    // time.
    reset.OnTestEnd(*::testing::UnitTest::GetInstance()->current_test_info());

    EXPECT_FALSE(Services::Frame().IsClosing());
    EXPECT_EQ(AppFolder, folder);
    EXPECT_FALSE(DebugMode);
    EXPECT_EQ(Settings.Installed(), settings);
    EXPECT_EQ(MainWindowHandle, nullptr);
    EXPECT_TRUE(GlobalFindOptions.findText.isEmpty());
    EXPECT_EQ(HiddenTextView, nullptr);
    // The handler given to the reset answers this box, so it returns IdOk without a user.
    EXPECT_EQ(Platform::ShowMessageBox({nullptr, QStringLiteral("answered"), QString(), {}, {}}),
              static_cast<int>(Platform::IdOk));
}

} // namespace
