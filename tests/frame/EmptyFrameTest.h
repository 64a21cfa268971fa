// A main window that starts without documents, for tests that drive it through its commands.
#pragma once

#include "core/settings/AppSettings.h"
#include "core/textview/TextEditView.h"
#include "frame/MainFrame.h"
#include "tests/support/TestSupport.h"
#include "tests/support/UiWait.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <memory>

class EmptyFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame.reset();  // one main window at a time: it holds the hidden view that loads files
        frame = std::make_unique<CMainFrame>();
        frame->SetRegistryPath(folder.FilePath(QStringLiteral("registry.ini")));
        frame->SetNewUntitledAtStart(false);
        frame->OnInitialUpdate();
    }
    void TearDown() override { frame.reset(); }

    // Runs a command through its action, as the menu would: a disabled one does nothing.
    void Trigger(int id)
    {
        frame->UpdateCommandStates();
        frame->GetCommandAction(id)->trigger();
        frame->UpdateCommandStates();
    }

    // Gives the widget the keyboard focus in its active window; false when it does not take it.
    static bool Focus(QWidget* widget)
    {
        widget->window()->activateWindow();
        widget->setFocus();
        return UiWait::Until([widget] { return widget->hasFocus(); }, 5000);
    }
    // The view's text as its bytes.
    static QByteArray Bytes(CTextEditView& view)
    {
        return QByteArray(view.Calls().CharacterPointer(), static_cast<qsizetype>(view.Calls().Length()));
    }

    // An empty file of that name in the test's folder, opened: the active text view, null when it did not open.
    CTextEditView* OpenEmptyFile(const QString& name)
    {
        const QString path = folder.FilePath(name);
        TestSupport::WriteFile(path, "");
        return frame->OpenFile(path, CmdLinePos()) ? frame->GetActiveTextView() : nullptr;
    }

    // A language of the shipped program folder with its clips, call tips and completions, copied into
    // the test's and loaded ("CPP", "HTML").
    void InstallLanguage(const QString& name)
    {
        for (const char* kind : {"Lexers", "Clips", "CallTips", "AutoCompletions"}) {
            const QString file = QString::fromLatin1(kind) + u'/' + name + QStringLiteral(".xml");
            const QString shipped = TestSupport::FixturePath(QStringLiteral("../../data/") + file);
            QDir().mkpath(folder.FilePath(QString::fromLatin1(kind)));
            QFile::remove(folder.FilePath(file));
            if (QFile::exists(shipped)) {
                ASSERT_TRUE(QFile::copy(shipped, folder.FilePath(file)));
            }
        }
        settings.LoadLexer(name);
    }

    // Closes the window, which stores the settings and its lists, and starts it again on the settings read back
    // from config.xml, as the program's next run does. The settings must have been read from a config.xml.
    void RestartOnStoredSettings()
    {
        CloseWindow();
        StartOnStoredSettings();
    }
    void CloseWindow()
    {
        ASSERT_TRUE(frame->close());
        frame.reset();
    }
    void StartOnStoredSettings()
    {
        nextRunScope.reset();
        nextRunSettings = std::make_unique<AppSettings>();
        nextRunScope = std::make_unique<SettingsScope>(*nextRunSettings);
        ASSERT_TRUE(nextRunSettings->LoadConfig());
        EmptyFrameTest::SetUp();
    }

    TestSupport::TempAppFolder folder;
    AppSettings settings;
    SettingsScope settingsScope{settings};
    std::unique_ptr<CMainFrame> frame;
    // The settings of the run after the last RestartOnStoredSettings.
    std::unique_ptr<AppSettings> nextRunSettings;
    std::unique_ptr<SettingsScope> nextRunScope;
};
