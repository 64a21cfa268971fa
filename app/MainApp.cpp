// Start-up in order: program folder, debug switch, version, command line, settings, single instance,
// main window, hand-off; then the event loop with its idle work.
#include "app/MainApp.h"

#include "core/util/AppGlobals.h"
#include "core/settings/AppSettings.h"
#include "core/util/Log.h"
#include "core/util/MessageBatch.h"
#include "frame/ScaffoldWindow.h"
#include "platform/IdleTimer.h"
#include "platform/InstanceChannel.h"
#include "platform/Window.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// Each hand-off look-up waits 100 ms; 50 retries give the first instance about five seconds to start.
constexpr int kLookupRetries = 50;

void CopyShippedData(const QString& from, const QString& to)
{
    QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        if (info.isExecutable())
            continue;
        const QString target = to + u'/' + QDir(from).relativeFilePath(info.filePath());
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile::copy(info.filePath(), target);
    }
}

} // namespace

QString ResolveAppFolder(const QString& executableFolder)
{
    if (QFileInfo(executableFolder).isWritable())
        return executableFolder;
    const QString target = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/quilldex");
    if (!QFileInfo::exists(target)) {
        const QString shared = QDir::cleanPath(executableFolder + QStringLiteral("/../share/quilldex"));
        CopyShippedData(QFileInfo::exists(shared) ? shared : executableFolder, target);
        QDir().mkpath(target);
    }
    return target;
}

CMainApp::CMainApp() = default;

CMainApp::~CMainApp()
{
    if (m_frame != nullptr && MainWindowHandle == m_frame.get())
        MainWindowHandle = nullptr;
}

int CMainApp::Run()
{
    if (!InitInstance())
        return m_exitCode;
    Platform::IdleTimer idle([this](int count) { return OnIdle(count); });
    m_exitCode = QApplication::exec();
    // The main window has closed: the settings go back to "config.xml".
    if (Settings)
        Settings->SaveConfig();
    return m_exitCode;
}

void CMainApp::ParseCommandLine(QStringList& files, CmdLinePos& pos)
{
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.isEmpty()) {
        ShowMessage(MessageError, "Failed to parse command line!");
        return;
    }
    const CommandLine parsed = ::ParseCommandLine(arguments, QDir::currentPath());
    files << parsed.files;
    pos = parsed.pos;
    if (!parsed.openUntitled)
        m_commandLine.openUntitled = false;
}

bool CMainApp::InitInstance()
{
    m_exitCode = -1;
    AppFolder = ResolveAppFolder(QCoreApplication::applicationDirPath());
    if (QFileInfo::exists(AppFolder + QStringLiteral("/debug.txt")))
        DebugMode = true;
    ProductVersion = QStringLiteral(QUILLDEX_VERSION);
    ParseCommandLine(m_commandLine.files, m_commandLine.pos);

    bool firstInstance = true;
    LoadConfig();
    if (!AllowMultiInstance()) {
        m_channel = std::make_unique<Platform::InstanceChannel>(QString::fromLatin1(kChannelName));
        QObject::connect(m_channel.get(), &Platform::InstanceChannel::rejected, [](const QString& reason) {
            LogW(2, "Dropped a hand-off connection: %ls", qUtf16Printable(reason));
        });
        switch (m_channel->Listen([this](const Platform::ChannelRecord& record) {
            return m_receiver ? m_receiver->Receive(record.kind, record.payload) : 0;
        })) {
        case Platform::InstanceChannel::ListenResult::Listening:
            break;
        case Platform::InstanceChannel::ListenResult::OtherInstance:
            firstInstance = false;
            break;
        case Platform::InstanceChannel::ListenResult::Failed:
            // Without the channel this start still works; later starts open their own windows.
            LogW(2, "Cannot listen on %ls: %ls", qUtf16Printable(m_channel->SocketPath()),
                 qUtf16Printable(m_channel->ErrorText()));
            break;
        }
    }

    if (!firstInstance) {
        m_channel.reset();
        if (!HandToRunningInstance(m_commandLine)) {
            ShowMessageA(MessageError, "Cannot find application instance!");
            return false;
        }
        m_exitCode = 0;
        return false;
    }

    LoadFirstInstanceSettings();
    if (!CreateFrame()) {
        ShowMessage(MessageError, "Failed to create Frame window");
        return false;
    }
    m_receiver->Deliver(m_commandLine);
    m_exitCode = 0;
    return true;
}

bool CMainApp::HandToRunningInstance(const CommandLine& commandLine)
{
    QList<Platform::ChannelRecord> records;
    if (commandLine.files.isEmpty()) {
        records.append({HandOff::KindActivate, QByteArray()});
    } else {
        records.append({HandOff::KindPosition, HandOff::EncodePosition(commandLine.pos)});
        records.append({HandOff::KindFileList, HandOff::EncodeFileList(commandLine.files)});
    }
    const QString path = Platform::InstanceChannel::SocketPathFor(QString::fromLatin1(kChannelName));
    return Platform::InstanceChannel::Send(path, records, kLookupRetries);
}

bool CMainApp::CreateFrame()
{
    m_frame = std::make_unique<CScaffoldWindow>();
    MainWindowHandle = m_frame.get();
    CScaffoldWindow* frame = m_frame.get();
    m_receiver = std::make_unique<HandOff::Receiver>(
        [frame](const QString& path, const CmdLinePos& pos) { frame->OpenFile(path, pos); },
        [frame]() { Platform::RaiseWindow(frame); });
    frame->show();
    m_frameStarting = false;
    return true;
}

void CMainApp::LoadConfig()
{
    // A missing or corrupt file is reported by the settings; start-up goes on with the defaults.
    if (Settings != nullptr)
        Settings->LoadConfig();
}

bool CMainApp::AllowMultiInstance() const
{
    return Settings != nullptr && Settings->allowMultiInstance;
}

bool CMainApp::AutoCheckUpdate() const
{
    return Settings != nullptr && Settings->autoCheckUpdate;
}

void CMainApp::LoadFirstInstanceSettings()
{
    // The frame's saved placement and recent files are loaded here once the frame is built.
    if (Settings) {
        // One box for every broken language and theme file.
        MessageBatch batch;
        Settings->LoadLexers();
        Settings->SetTheme(Settings->theme);
        Settings->NumberLineMarkers();
    }
}

bool CMainApp::OnIdle(int count)
{
    Q_UNUSED(count);
    if (m_frameStarting)
        return false;
    if (!m_firstIdleDone) {
        LoadCompletionWords();
        InitSpellChecker();
        m_firstIdleDone = true;
    }
    UpdateStatusBar();
    UpdateCommandStates();
    if (m_updateCheckPending && AutoCheckUpdate()) {
        StartUpdateCheck();
        m_updateCheckPending = false;
    }
    // A question box inside the check runs a nested event loop, whose idle passes must not check again.
    if (!m_checkingChangedFiles) {
        m_checkingChangedFiles = true;
        CheckChangedFiles();
        m_checkingChangedFiles = false;
    }
    return false;
}
