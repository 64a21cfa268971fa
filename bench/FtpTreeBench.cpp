// Expanding a remote folder of 50,000 entries into the FTP Explorer's tree, beside the client's listing
// of the same folder alone, with the longest pause of the UI thread's event loop while the items come in.
#include "bench/BenchSupport.h"
#include "FtpExplorer/client/FTPClient.h"
#include "FtpExplorer/model/FileObject.h"
#include "FtpExplorer/sites/FtpSite.h"
#include "FtpExplorer/tasks/FtpState.h"
#include "FtpExplorer/ui/FTPDocker.h"
#include "FtpExplorer/ui/FTPTreeview.h"
#include "core/settings/AppSettings.h"
#include "core/settings/CurrentSettings.h"
#include "platform/Win32xx/ModalWait.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTreeWidgetItem>
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

// This is both the number of files the server's folder gets and the child count BM_TreeExpand
// waits for, so the two must stay equal.
constexpr int kEntries = 50000;

// A pyftpdlib server on 127.0.0.1 over a folder "big" of kEntries empty files, for the whole run.
class BigFolderServer {
public:
    // The folder is filled before the server starts, so the first listing already sees all the
    // files that could be made.
    BigFolderServer()
    {
        const QString root = Bench::ScratchFolder() + QStringLiteral("/ftproot");
        QDir().mkpath(root + QStringLiteral("/big"));
        for (int index = 0; index < kEntries; ++index) {
            // The index is padded to six digits and every third file is a cpp: 7 gives
            // entry_000007.txt, 9 gives entry_000009.cpp.
            const QByteArray path = QFile::encodeName(
                QStringLiteral("%1/big/entry_%2.%3").arg(root).arg(index, 6, 10, QChar(u'0')).arg(index % 3 ? "txt" : "cpp"));
            // Each descriptor is closed at once; holding 50,000 open could run into the process's
            // limit.
            const int fd = ::open(path.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
            if (fd >= 0)
                ::close(fd);
        }
        // The tests' server script, from the build folder's bench/ beside the sources' tests/.
        const QString script = QCoreApplication::applicationDirPath() +
                               QStringLiteral("/../../tests/FtpExplorer/servers/ftp_server.py");
        m_process.start(QStringLiteral("/usr/bin/python3"),
                        {script, "--root", root, "--log", Bench::ScratchFolder() + "/ftp.log", "--lifetime", "3600"});
        m_process.waitForStarted(10000);
        // The server's first output line is its port. The loop waits in 200 ms steps for a whole
        // line, or until the process has ended. With nothing to read, toInt() gives 0, so a port
        // of 0 means there is no server, which both benchmarks test for.
        while (!m_process.canReadLine() && m_process.state() == QProcess::Running)
            m_process.waitForReadyRead(200);
        m_port = m_process.readLine().trimmed().toInt();
    }
    // The server gets three seconds to end after the request. If it is still running then,
    // QProcess's own destructor kills it.
    ~BigFolderServer()
    {
        m_process.terminate();
        m_process.waitForFinished(3000);
    }
    // No password is set here; the prompt that Server() installs supplies one.
    FTPSiteInfo Profile() const
    {
        FTPSiteInfo info(QStringLiteral("bench"));
        info.host = QStringLiteral("127.0.0.1");
        info.port = m_port;
        info.user = QStringLiteral("qdx");
        return info;
    }
    int Port() const { return m_port; }

private:
    QProcess m_process;
    int m_port = 0;
};

// The server starts on the first call and is stopped when the statics are destroyed at exit. Its
// constructor uses applicationDirPath(), so the first call must come after the application object
// exists.
BigFolderServer& Server()
{
    static BigFolderServer server;
    // The bool only carries the initialiser, which makes the setup run once however many
    // benchmarks call this function.
    static const bool prompt = [] {
        FtpSite::SetPasswordPrompt([](const FTPSiteInfo&) { return std::optional<QString>(QStringLiteral("secret")); });
        Settings->ftp.cacheDirectory = Bench::ScratchFolder() + QStringLiteral("/cache");
        return true;
    }();
    (void)prompt;
    return server;
}

// Site, client and connection are made once, outside the loop, so the rounds time the listing
// alone. Each round fills a new list, so entries do not pile up across rounds.
void BM_ClientListing(benchmark::State& state)
{
    BigFolderServer& server = Server();
    auto site = std::make_shared<FtpSite>(server.Profile());
    QString error;
    std::unique_ptr<CFTPClient> client = site->CreateClient(&error);
    if (!client) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    // The port is tested first, so no connection is tried on port 0.
    if (server.Port() == 0 || client->Connect() != 0) {
        state.SkipWithError("no server");
        return;
    }
    std::size_t entries = 0;
    for (auto _ : state) {
        FileObjectList listing;
        client->ListDirectory(QStringLiteral("/big"), listing);
        entries = listing.size();
    }
    client->Disconnect();
    state.counters["entries"] = static_cast<double>(entries);
}

void BM_TreeExpand(benchmark::State& state)
{
    BigFolderServer& server = Server();
    CFTPDocker docker(FtpState::Create());
    docker.resize(300, 600);
    docker.show();
    docker.ConnectProfile(server.Profile());
    // The folder is looked up by path at each use, and no pointer is kept while the event loop
    // runs. The result is null as long as the docker has no such folder.
    const auto big = [&]() -> FileObject* { return docker.FindFileObject(QStringLiteral("/big")); };
    if (server.Port() == 0 || !Win32xx::WaitInEventLoop([&] { return big() && big()->GetTreeItem(); }, 30000)) {
        state.SkipWithError("no server");
        return;
    }
    qint64 longestPauseMs = 0;
    int items = 0;
    for (auto _ : state) {
        QTreeWidgetItem* item = big()->GetTreeItem();
        // Expanding an item that is already expanded does nothing in Qt, so from the second round
        // on it has to be collapsed first.
        item->setExpanded(false);
        big()->needsListing = true;  // each round lists the folder again
        // The watch starts after the collapse, so it covers the expansion and not the preparation.
        Bench::UiPauseWatch pauses;
        item->setExpanded(true);
        // The child count alone is not enough: the items of the previous round may still be there
        // and would satisfy it at once. The needsListing flag, set above, has to be cleared as
        // well. If the wait times out, the items counter shows how far the tree got.
        Win32xx::WaitInEventLoop([&] { return big() && !big()->needsListing && big()->GetTreeItem()->childCount() == kEntries; },
                                 120000);
        // repaint() paints at once instead of queueing the work, so drawing the filled tree falls
        // inside the timed round.
        docker.Tree().viewport()->repaint();
        // Each round overwrites this, so the counter reports the last round's longest pause and
        // not the longest of all five.
        longestPauseMs = pauses.LongestMs();
        items = big()->GetTreeItem()->childCount();
    }
    state.counters["items"] = items;
    state.counters["longest_ui_pause_ms"] = static_cast<double>(longestPauseMs);
    // The event loop runs on until the session is gone or 30 seconds have passed, before the
    // docker is destroyed at the end of the scope.
    docker.Disconnect();
    Win32xx::WaitInEventLoop([&] { return !docker.HasSession(); }, 30000);
}

} // namespace

BENCHMARK(BM_ClientListing)->Name("FtpTree/baseline/client-listing-50k")->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
// Real time is used because much of the work happens in the server process, which this process's
// CPU time would not show.
BENCHMARK(BM_TreeExpand)->Name("FtpTree/panel/expand-50k")->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

int main(int argc, char** argv)
{
    return Bench::Main(argc, argv);
}
