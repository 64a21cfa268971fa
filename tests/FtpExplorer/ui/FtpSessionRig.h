// An FTP Explorer connected to a pyftpdlib server on 127.0.0.1 over a small folder tree, with every
// message box and password prompt answered.
#pragma once

#include "FtpExplorer/model/FileObject.h"
#include "FtpExplorer/sites/FtpSite.h"
#include "FtpExplorer/tasks/FtpState.h"
#include "FtpExplorer/ui/FTPDocker.h"
#include "FtpExplorer/ui/FTPTreeview.h"
#include "FtpExplorer/ui/FtpNavigator.h"
#include "core/settings/AppSettings.h"
#include "core/settings/CurrentSettings.h"
#include "platform/MessageBox.h"
#include "tests/FtpExplorer/servers/TestServers.h"
#include "tests/support/UiWait.h"

#include <gtest/gtest.h>

#include <memory>

// Owns all that a connected panel needs. The member order matters: root is made from dir, and
// scope refers to settings. Tests call Connect first, then Walk; the destructor closes the session
// and waits for its tasks.
struct FtpSessionRig {
    QTemporaryDir dir;
    QString root = dir.filePath(QStringLiteral("root"));
    AppSettings settings;
    SettingsScope scope{settings};
    std::unique_ptr<TestServers::ServerProcess> server;
    // Held apart from the panel, so a test can drop the panel, watch its tasks end and connect a
    // new panel to the same state.
    std::shared_ptr<FtpState> state = FtpState::Create();
    QStringList messages;
    // Given to every message box, whatever it asks; a test sets it before the action that asks.
    int answer = 1;
    Platform::MessageBoxAnswerer previous;
    std::unique_ptr<CFTPDocker> docker;
    std::vector<bool> finished;  // each walk's result, in order

    // Server side: /Docs, /docs, /a/b/c, /a/file.txt.
    FtpSessionRig()
    {
        // Docs and docs are two folders only on a file system that tells case apart.
        for (const char* folder : {"/Docs", "/docs", "/a/b/c"})
            QDir().mkpath(root + QString::fromLatin1(folder));
        TestServers::WriteFile(root + QStringLiteral("/a/file.txt"), QByteArray("text"));
        server = std::make_unique<TestServers::ServerProcess>(
            TestServers::Python(), QStringList{TestServers::ScriptPath(QStringLiteral("ftp_server.py")), "--root", root,
                                               "--log", dir.filePath(QStringLiteral("commands.log"))});
        settings.ftp.cacheDirectory = dir.filePath(QStringLiteral("cache"));
        settings.ftp.timeout = 3;
        // Profile reads the server's port, so the server must have been started by now; without
        // one the port would be 0.
        settings.ftp.profiles.push_back(Profile());
        FtpSite::SetPasswordPrompt([](const FTPSiteInfo&) { return std::optional<QString>(QStringLiteral("secret")); });
        previous = Platform::SetMessageBoxAnswerer([this](const Platform::MessageBoxRequest& request) {
            messages << request.text;
            return answer;
        });
    }
    ~FtpSessionRig()
    {
        // The session is closed while the panel still exists, then the panel goes, then the tasks
        // are waited for. The answerers are taken away last, since a box or prompt that comes up
        // during these waits still needs an answer.
        if (docker && docker->HasSession()) {
            docker->Disconnect();
            UiWait::Until([this] { return !docker->HasSession(); });
        }
        docker.reset();
        UiWait::Until([this] { return state->Tasks().empty(); });
        Platform::SetMessageBoxAnswerer(previous);
        FtpSite::SetPasswordPrompt(nullptr);
    }
    FTPSiteInfo Profile() const
    {
        FTPSiteInfo info(QStringLiteral("local"));
        info.host = QStringLiteral("127.0.0.1");
        info.port = server ? server->Port() : 0;
        info.user = QStringLiteral("qdx");
        return info;
    }
    // A new panel connected to the server, its root listed; false when that failed.
    bool Connect()
    {
        if (server->Port() <= 0)
            return false;
        docker = std::make_unique<CFTPDocker>(state);
        // Connected before the profile is, so no result is missed. The connection ends with the
        // navigator, and the destructor deletes the panel while finished still exists.
        QObject::connect(&docker->Navigator(), &FtpNavigator::Finished, [this](bool found) { finished.push_back(found); });
        docker->ConnectProfile(settings.ftp.profiles.front());
        // The root must exist, have its item in the tree and be listed: a walk begins from there.
        return UiWait::Until([this] { return docker->Root() && docker->Root()->GetTreeItem() && !docker->Root()->needsListing; });
    }
    // Walks to the path and waits for the walk's end; the walk's result.
    bool Walk(const QString& path)
    {
        // Counted before the walk starts, so one that ends inside NavigateTo is noticed too. A
        // walk that this one replaces adds no result.
        const size_t before = finished.size();
        docker->NavigateTo(path);
        if (!UiWait::Until([&] { return finished.size() > before; }))
            return false;
        return finished.back();
    }
    QString SelectedPath() const
    {
        const FileObject* selected = docker->Tree().SelectedObject();
        // The text for no selection can't be mistaken for a path, since remote paths begin with a
        // slash.
        return selected ? selected->GetPath() : QStringLiteral("<none>");
    }
};
