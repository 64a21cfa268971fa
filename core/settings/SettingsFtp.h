// Site profiles and the FTP settings ("FtpExplorer" of config.xml).
#pragma once

#include "core/settings/SettingsEntry.h"
#include "core/settings/SettingsExplorer.h"

#include <QString>
#include <optional>
#include <vector>

class TiXmlElement;

// One remote site. The stored password is kept exactly as the file holds it; protecting it belongs to the
// remote-files code.
struct FTPSiteInfo {
    explicit FTPSiteInfo(QString siteLabel = QString()) : label(std::move(siteLabel)) {}

    QString label;
    QString host;
    int port = 21;
    QString user;
    int protocol = 0;           // 0 FTP, 1 FTPES, 2 FTPS, 3 SFTP
    int connectionMode = 1;     // 0 active, 1 passive
    QString listParams;
    QString keyFile;
    QString caFile;             // FTPS: a CA file trusted besides the system's roots
    QString knownHostsFile;     // SFTP: the known-hosts store; empty: ~/.ssh/known_hosts
    QString storedPassword;
    QString cacheFolder;        // not stored: see UpdateCachePath
    QString rootDir = QStringLiteral("/");
    bool utf8Names = true;
    bool savePassword = false;
    std::optional<QString> sessionPassword;   // empty until the user has entered it
    std::vector<FavoriteItem> favorites;

    // "ftp", "ftpes", "ftps" or "sftp".
    QString Scheme() const;
    // The account the profile logs in to: "scheme://user@host:port".
    QString Account() const;
    // The cache folder becomes the settings' cache directory joined with "scheme-user@host:port", one
    // folder per account, so sites on one host never share copies; "/", "%" and leading dots are
    // percent-encoded, so the result is always a child of the cache directory.
    void UpdateCachePath(const QString& cacheDirectory);
};

struct FTPSettings {
    std::vector<FTPSiteInfo> profiles;
    QString cacheDirectory;     // as stored; empty means the program folder's "FtpCache"
    int timeout = 10;
    QString passwordKey;        // as stored ("passwordKey", written only when set); empty: the default

    // The key text that enciphered passwords of older files were made with.
    QString PasswordKeyText() const;

    // The cache root in effect; use this rather than cacheDirectory.
    QString CacheDirectory() const;
    // Both take the "FtpExplorer" element and do nothing for null.
    void Load(const TiXmlElement* ftpExplorer);
    void Save(TiXmlElement* ftpExplorer);
    // The attributes of "FtpExplorer" itself; "timeout" is read, never written.
    std::vector<SettingsEntry> Entries();
};

// A "Profile" element's attributes; the key and certificate files are file names ("rootDir" is a folder on
// the server, typed as text).
std::vector<Xml::Field> ProfileFields(FTPSiteInfo& p);
