// Screens for looking at the controls under a real display; disabled, so test runs never show them.
// Run: QT_QPA_PLATFORM=xcb tests_controls --gtest_also_run_disabled_tests --gtest_filter=DISABLED_Screens.<Name>
#include "core/services/ServiceScope.h"
#include "tests/support/ThemedFrame.h"
#include "controls/InputDialog.h"
#include "controls/docking/MyDockContainer.h"
#include "controls/docking/MyDocker.h"
#include "controls/ProgressDlg.h"
#include "core/util/AppGlobals.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTimer>
#include <gtest/gtest.h>
#include <thread>

namespace {

// How long a screen stays up when left alone. The progress screen spreads it over 100 steps of 60
// ms.
constexpr int kShowMs = 6000;

RebarTheme BlueTheme()
{
    RebarTheme theme;
    theme.useThemes = true;
    theme.bkgnd1 = 0xF5E6D9;
    theme.bkgnd2 = 0xEED6C4;
    theme.band1 = 0xFFF8F2;
    theme.band2 = 0xFBF0E8;
    return theme;
}

// The view is a member, not a heap object, so it lives exactly as long as its container. It is
// already constructed when the constructor body hands its address to SetView.
class ScreenContainer : public CMyDockContainer {
public:
    ScreenContainer(const QString& title, int icon, const QString& text)
    {
        SetTabText(title);
        SetDockCaption(title);
        SetTabIcon(icon);
        m_view.setPlainText(text);
        m_view.setFrameShape(QFrame::NoFrame);
        SetView(&m_view);
    }

private:
    QPlainTextEdit m_view;
};

class ScreenDocker : public CMyDocker {
public:
    ScreenDocker(const QString& title, int icon, const QString& text) : m_container(title, icon, text)
    {
        SetView(m_container);
    }

private:
    ScreenContainer m_container;
};

} // namespace

TEST(DISABLED_Screens, BannerDialog)
{
    CInputDialog dlg(QStringLiteral("New File"), QStringLiteral("Please enter the name of the new file."),
                     QStringLiteral("untitled.txt"), false);
    // Started before DoModal, which blocks until the dialog ends. With the dialog as context, the
    // timer is dropped if the dialog is closed by hand and destroyed first.
    QTimer::singleShot(kShowMs, &dlg, [&] { dlg.EndDialog(Win32xx::IDCANCEL); });
    dlg.DoModal();
}

TEST(DISABLED_Screens, ProgressDialog)
{
    QMainWindow main;
    main.setWindowTitle(QStringLiteral("Quilldex"));
    main.setCentralWidget(new QPlainTextEdit(QStringLiteral("Searching in folders...")));
    main.resize(1000, 700);
    main.show();
    MainWindowHandle = &main;
    auto* dlg = new CProgressDlg;
    dlg->GetProgressBar()->setRange(0, 100);
    // The sleeping is done on the worker thread, so the dialog keeps painting and taking clicks.
    // Cancel is looked at before each step, so the routine stops after at most one more sleep, and
    // Finish is reached either way.
    dlg->SetWorkRoutine([](const std::shared_ptr<ProgressOperation>& op) {
        op->SetTitle(QStringLiteral("Searching..."));
        for (int i = 0; i < 100 && !op->IsCancelled(); ++i) {
            op->SetPos(0, i);
            op->SetStatusText(QStringLiteral("/home/user/src/file%1.cpp").arg(i));
            std::this_thread::sleep_for(std::chrono::milliseconds(kShowMs / 100));
        }
        op->Finish();
    });
    dlg->DoModal(&main);
    // main is a local, so the worker gets up to 30 seconds to return before the handle is cleared
    // and the window destroyed.
    WaitForProgressWorkers(30000);
    MainWindowHandle = nullptr;
}

TEST(DISABLED_Screens, TabifiedPanels)
{
    ThemedFrame frame(BlueTheme());
    // Installed before the panels are built and, as locals are destroyed in reverse order, removed
    // only after they are gone.
    ServiceScope<IMainFrame> installed(frame);
    QMainWindow main;
    main.setWindowTitle(QStringLiteral("Quilldex"));
    main.setCentralWidget(new QPlainTextEdit(QStringLiteral("int main()\n{\n    return 0;\n}\n")));
    main.resize(1000, 700);
    ScreenDocker files(QStringLiteral("File List"), 41, QStringLiteral("main.cpp\nREADME.txt"));
    ScreenDocker functions(QStringLiteral("Function List"), 257, QStringLiteral("main()"));
    ScreenDocker output(QStringLiteral("Output"), 291, QStringLiteral("Build finished."));
    files.DockIn(&main, Qt::LeftDockWidgetArea, 250);
    // files has to be docked first, since functions joins it as a tab.
    functions.DockAsTab(&files);
    output.DockIn(&main, Qt::BottomDockWidgetArea, 150);
    main.show();
    QTimer::singleShot(kShowMs, &main, &QMainWindow::close);
    QEventLoop loop;
    QObject::connect(qApp, &QApplication::lastWindowClosed, &loop, &QEventLoop::quit);
    // A fallback half a second after the close: the loop ends at 6500 ms even if another window is
    // still open and lastWindowClosed does not come.
    QTimer::singleShot(kShowMs + 500, &loop, &QEventLoop::quit);
    loop.exec();
}
