// Where a document's file lives: a local path, or a site and the path on that site.
#pragma once

#include <QString>

struct DocumentLocation {
    QString path;   // local: the file's path; remote: the path on the site
    QString site;   // empty for a local file; else the key of the site profile ("label (scheme://user@host:port)")

    static DocumentLocation Local(const QString& path) { return {path, QString()}; }
    static DocumentLocation Remote(const QString& site, const QString& path) { return {path, site}; }
    bool IsLocal() const { return site.isEmpty(); }
    // What the user reads: the local path, or the path on its site.
    QString Describe() const { return IsLocal() ? path : QStringLiteral("%1 on %2").arg(path, site); }
    // The label the user gave the site (its key without the account); empty for a local file.
    QString SiteLabel() const
    {
        const qsizetype account = site.lastIndexOf(QStringLiteral(" ("));
        return account < 0 ? site : site.left(account);
    }
    // The location as one text, for the lists that keep documents across runs (recent files, the file
    // history, favourites): a local path as it is; a site's file as "site:" with the site's key and the
    // path on the site, each percent-encoded, which no absolute path and no stored name starts with.
    QString Reference() const;
    // A reference read back; any other text is a local path.
    static DocumentLocation FromReference(const QString& text);
    bool operator==(const DocumentLocation&) const = default;
};
