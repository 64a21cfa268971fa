// Start-up in order: program folder, debug switch, version, command line, settings, single instance,
// main window, hand-off; then the event loop with its idle work.
#include "app/MainApp.h"

#include "app/EditingServices.h"
#include "app/ProgramExtensions.h"

#include "core/util/AppGlobals.h"
#include "core/util/BackgroundWork.h"
#include "core/settings/AppSettings.h"
#include "core/util/Log.h"
#include "core/util/MessageBatch.h"
#include "core/services/Services.h"
#include "core/textview/TextEditView.h"
#include "frame/MainFrame.h"
#include "frame/about/UpdateCheck.h"
#include "frame/documents/DocumentManager.h"
#include "frame/statusbar/MyStatusBar.h"
#include "platform/CurrentFolder.h"
#include "platform/IdleTimer.h"
#include "platform/InstanceChannel.h"
#include "platform/RegularFile.h"
#include "platform/TerminationSignal.h"
#include "platform/Window.h"
#include "platform/WriteFileAtomically.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QStandardPaths>

namespace {

constexpr WorkLane kFontListLane{"font list", 1};

// Each hand-off look-up waits 100 ms; 50 retries give the first instance about five seconds to start.
constexpr int kLookupRetries = 50;

const QString kShippedRoot = QStringLiteral(":/shipped/");

// A regular file that opens for reading (never waiting on a FIFO).
bool CanRead(const QString& path)
{
    QFile file(path);
    QString reason;
    return OpenRegularFile(file, reason);
}

// Every shipped data file is in the folder and readable; one that is missing or cannot be read (left by
// another user, or made private) is replaced by its shipped copy. Nothing else is copied.
void SeedFromShippedData(const QString& folder)
{
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QDirIterator it(kShippedRoot, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = folder + u'/' + source.mid(kShippedRoot.size());
        if (CanRead(target))
            continue;
        QDir().mkpath(QFileInfo(target).absolutePath());
        // Through the write door: a FIFO or device in the folder's place stays as it is.
        const Platform::AtomicWriteResult copied = Platform::CopyFileAtomically(
            source, target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
        if (!copied.Ok())
            LogW(1, "Cannot copy %ls to %ls: %ls", qUtf16Printable(source), qUtf16Printable(target),
                 qUtf16Printable(copied.reason));
    }
}

} // namespace

QString ResolveAppFolder(const QString& executableFolder)
{
    if (QFileInfo(executableFolder).isWritable())
        return executableFolder;
    const QString folder =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/quilldex");
    SeedFromShippedData(folder);
    return folder;
}

CMainApp::CMainApp(QStringList arguments) : m_arguments(std::move(arguments)) {}

CMainApp::~CMainApp()
{
    if (m_frame == nullptr)
        return;
    if (MainWindowHandle == m_frame.get())
        MainWindowHandle = nullptr;
    Services::Install(m_previousNavigationHistory);
    Services::Install(m_previousLoadProgress);
    Services::Install(m_previousFrameService);
    // The widget tree goes here, while the settings object still exists.
    m_frame.reset();
}

int CMainApp::Run()
{
    if (!InitInstance())
        return m_exitCode;
    Platform::IdleTimer idle([this](int count) { return OnIdle(count); });
    idle.SetQuietEvents(&CTextEditView::IsCaretBlink);
    // The main window writes "config.xml" when it closes.
    m_exitCode = QApplication::exec();
    return m_exitCode;
}

void CMainApp::ParseCommandLine(QStringList& files, CmdLinePos& pos)
{
    const QStringList arguments = m_arguments.isEmpty() ? QCoreApplication::arguments() : m_arguments;
    if (arguments.isEmpty()) {
        ShowMessage(MessageError, "Failed to parse command line!");
        return;
    }
    const CommandLine parsed = ::ParseCommandLine(arguments, CurrentFolderPath());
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
    // A second start hands off without stopping at a box about its own copy of the settings.
    const QString configFailure = LoadConfig();
    // Records that come while this instance is still starting (a box about a corrupt language file)
    // wait in the receiver until the main window exists.
    m_receiver = std::make_unique<HandOff::Receiver>();
    if (!AllowMultiInstance()) {
        m_channel = std::make_unique<Platform::InstanceChannel>(QString::fromLatin1(kChannelName));
        QObject::connect(m_channel.get(), &Platform::InstanceChannel::rejected, [](const QString& reason) {
            LogW(2, "Dropped a hand-off connection: %ls", qUtf16Printable(reason));
        });
        switch (m_channel->Listen([this](const Platform::ChannelRecord& record) {
            return m_receiver->Receive(record.kind, record.payload);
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
        return HandToRunningInstance(m_commandLine);
    }

    // The system's font list is read on a worker while the settings load; the window's first text then
    // finds it read (the font database takes its own lock).
    BackgroundWork::Instance().Start(kFontListLane, QStringLiteral("font list"), [](const CancelToken&) { QFontDatabase::families(); });
    // This instance's own files come before any a later start sends.
    m_receiver->Deliver(m_commandLine);
    LoadFirstInstanceSettings(configFailure);
    if (!CreateFrame()) {
        ShowMessage(MessageError, "Failed to create Frame window");
        return false;
    }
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
    QList<int> answers;
    if (!Platform::InstanceChannel::Send(path, records, kLookupRetries, &answers)) {
        ShowMessageA(MessageError, "Cannot find application instance!");
        return false;
    }
    // Exit code 0 only when the running instance took every record.
    if (answers.count(1) != answers.size()) {
        ShowMessageA(MessageError, "The running instance did not take the command line.");
        return false;
    }
    m_exitCode = 0;
    return false;
}

bool CMainApp::CreateFrame()
{
    m_extensions = std::make_unique<ProgramExtensions>();
    m_editing = std::make_unique<EditingServices>();
    m_frame = std::make_unique<CMainFrame>();
    MainWindowHandle = m_frame.get();
    CMainFrame* frame = m_frame.get();
    m_previousFrameService = Services::Install(static_cast<IMainFrame*>(frame));
    m_previousLoadProgress = Services::Install(static_cast<ILoadProgress*>(frame->GetStatusBar()));
    m_previousNavigationHistory = Services::Install(static_cast<INavigationHistory*>(&frame->History()));
    frame->SetNewUntitledAtStart(m_commandLine.openUntitled && m_commandLine.files.isEmpty());
    frame->OnInitialUpdate();
    m_frameStarting = false;
    if (!Platform::WatchTerminationSignals(frame, [frame] { frame->CloseOnRequestFromOutside(); }))
        LogA(2, "Cannot watch the termination signals");
    m_receiver->Attach([frame](const QString& path, const CmdLinePos& pos) { frame->OpenHandedOverFile(path, pos); },
                       [frame]() { Platform::RaiseWindow(frame); });
    return true;
}

void CMainApp::CheckChangedFiles()
{
    if (m_frame != nullptr)
        m_frame->Documents().OnIdleCheck();
}

void CMainApp::UpdateStatusBar()
{
    if (m_frame != nullptr)
        m_frame->UpdateStatusBar();
}

void CMainApp::UpdateCommandStates()
{
    if (m_frame != nullptr)
        m_frame->UpdateCommandStates();
}

QString CMainApp::LoadConfig()
{
    // A missing or corrupt file leaves the defaults; start-up goes on.
    QString failure;
    Settings->LoadConfig(&failure);
    return failure;
}

bool CMainApp::AllowMultiInstance() const
{
    return Settings->allowMultiInstance;
}

void CMainApp::StartUpdateCheck()
{
    ::StartUpdateCheck(true);
}

bool CMainApp::AutoCheckUpdate() const
{
    return Settings->autoCheckUpdate;
}

void CMainApp::LoadFirstInstanceSettings(const QString& configFailure)
{
    // One box for a broken "config.xml" and every broken language and theme file.
    MessageBatch batch;
    if (!configFailure.isEmpty())
        ShowMessageText(MessageError, configFailure);
    // The frame's saved placement and recent files are loaded here once the frame is built.
    Settings->LoadLexers();
    Settings->SetTheme(Settings->theme);
    Settings->NumberLineMarkers();
}

void CMainApp::LoadCompletionWords()
{
    if (m_editing != nullptr)
        m_editing->LoadCompletionWords();
}

void CMainApp::InitSpellChecker()
{
    if (m_editing != nullptr)
        m_editing->InitSpellChecker();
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
