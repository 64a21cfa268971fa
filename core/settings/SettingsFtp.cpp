// Site profiles: the "FtpExplorer" section and each profile's local cache folder.
#include "core/settings/AppSettings.h"

#include "core/util/AppGlobals.h"
#include "core/util/Log.h"

#include <QDir>
#include <tinyxml.h>

namespace {

// One path component that cannot leave its folder: "%" and "/" percent-encoded, leading dots too.
QString SafeComponent(const QString& text)
{
    // "%" is encoded as well, so a typed "%2F" becomes "%252F" and cannot be mistaken for an
    // encoded "/". For example, "../a" gives "%2E%2E%2Fa".
    QString out;
    bool leading = true;
    for (const QChar c : text) {
        if (c == u'%' || c == u'/' || (leading && c == u'.'))
            out += u'%' + QString::number(c.unicode(), 16).toUpper();
        else
            out += c;
        // Stays true only while every character so far was a dot, so the dot in "a.b" is kept.
        leading = leading && c == u'.';
    }
    return out;
}

} // namespace

std::vector<Xml::Field> ProfileFields(FTPSiteInfo& p)
{
    return {{"name", &p.label},         {"host", &p.host},
            {"port", &p.port},          {"user", &p.user},
            {"protocol", &p.protocol},  {"connectionMode", &p.connectionMode},
            {"listParams", &p.listParams}, {"rootDir", &p.rootDir},
            {"keyFile", Xml::FileName{&p.keyFile}},    {"password", &p.storedPassword},
            {"utf8", &p.utf8Names},     {"caFile", Xml::FileName{&p.caFile}},
            {"knownHostsFile", Xml::FileName{&p.knownHostsFile}}};
}

QString FTPSiteInfo::Scheme() const
{
    static const char* const schemes[] = {"ftp", "ftpes", "ftps", "sftp"};
    // A protocol outside 0 to 3 must not index the array; it gets a name of its own, so 7 gives
    // "protocol7".
    return protocol >= 0 && protocol < 4 ? QString::fromLatin1(schemes[protocol]) : QStringLiteral("protocol%1").arg(protocol);
}

QString FTPSiteInfo::Account() const
{
    // All four values go into a single arg call: chained calls would also replace a "%3" that
    // happens to stand in the user name.
    return QStringLiteral("%1://%2@%3:%4").arg(Scheme(), user, host, QString::number(port));
}

void FTPSiteInfo::UpdateCachePath(const QString& cacheDirectory)
{
    // The scheme has no "-" and the port is the part after the last ":": no two accounts share a name.
    cacheFolder = QDir(cacheDirectory).filePath(SafeComponent(Scheme() + u'-' + user + u'@' + host + u':' + QString::number(port)));
    LogW(0, "Changed FTP cache path to: %ls ", qUtf16Printable(cacheFolder));
}

QString FTPSettings::CacheDirectory() const
{
    // The fallback is worked out on each call and not stored, so the member stays empty and the
    // program folder's path is not written to the file.
    return cacheDirectory.isEmpty() ? QDir(AppFolder).filePath(QStringLiteral("FtpCache")) : cacheDirectory;
}

QString FTPSettings::PasswordKeyText() const
{
    // The default is returned without being stored, so Save can still tell that no key was set.
    return passwordKey.isEmpty() ? QStringLiteral("Vormidal") : passwordKey;
}

std::vector<SettingsEntry> FTPSettings::Entries()
{
    return {{nullptr, {"timeout", &timeout}, std::nullopt, kReadOnly},
            {nullptr, {"cacheDirectory", Xml::FileName{&cacheDirectory}}},
            {nullptr, {"passwordKey", &passwordKey}}};
}

void FTPSettings::Load(const TiXmlElement* ftpExplorer)
{
    if (!ftpExplorer)
        return;
    // The default table points into a temporary FTPSettings, which lives only until the end of
    // this statement. Keeping that table in a variable would leave its pointers dangling.
    ReadEntries(ftpExplorer, Entries(), FTPSettings().Entries());
    profiles.clear();
    Xml::ForEachChild(ftpExplorer->FirstChildElement("Profiles"), "Profile", [&](const TiXmlElement* element) {
        FTPSiteInfo profile(QStringLiteral("ProfileName"));
        Xml::ReadFields(element, ProfileFields(profile));
        // The choice to save the password has no attribute of its own; it is derived from whether
        // the file holds a password.
        profile.savePassword = !profile.storedPassword.isEmpty();
        profile.favorites = ReadFavorites(element->FirstChildElement("Favorites"));
        profiles.push_back(std::move(profile));
    });
}

void FTPSettings::Save(TiXmlElement* ftpExplorer)
{
    if (!ftpExplorer)
        return;
    WriteEntries(ftpExplorer, Entries());
    // WriteEntries has just written the attribute even for an empty key, so the removal must come
    // after it.
    if (passwordKey.isEmpty())
        ftpExplorer->RemoveAttribute("passwordKey");
    TiXmlElement* list = ftpExplorer->FirstChildElement("Profiles");
    if (!list)
        list = Xml::AppendChild(ftpExplorer, "Profiles");
    // The elements are rebuilt from the vector, so deleted profiles vanish from the file and the
    // order follows the list.
    Xml::RemoveChildren(list, "Profile");
    for (FTPSiteInfo& profile : profiles) {
        // Load does not set cacheFolder. Computing it here lets a changed host, user, port,
        // protocol or cache directory take effect on saving.
        profile.UpdateCachePath(CacheDirectory());
        TiXmlElement* element = Xml::AppendChild(list, "Profile");
        Xml::WriteFields(element, ProfileFields(profile));
        // The field table writes storedPassword regardless of the choice, so the attribute is
        // taken out again; the next Load then finds none and sets savePassword to false.
        if (!profile.savePassword)
            element->RemoveAttribute("password");
        // The profile element is new and has no "Favorites" child yet, so one is appended for
        // WriteFavorites to fill.
        WriteFavorites(Xml::AppendChild(element, "Favorites"), profile.favorites);
    }
}

void AppSettings::ReadFtpExplorer(const TiXmlElement* root)
{
    ftp.Load(root->FirstChildElement("FtpExplorer"));
}

void AppSettings::WriteFtpExplorer(TiXmlElement* root)
{
    ftp.Save(root->FirstChildElement("FtpExplorer"));
}
