// Per-user file associations of the program on a freedesktop desktop: its desktop entry, a MIME package
// for extensions no known type covers, and the defaults in mimeapps.list.
#pragma once

#include <QString>
#include <QStringList>

#include <map>

namespace Platform {

// What the program associated, by extension: kept so that a later unassociation restores the default it
// replaced and so that extensions dropped from a language can be found again.
struct AssociationRecord {
    QString owner;    // the language that asked for it
    QString mimeType;
    QString previous; // the default application entry before, "" when there was none
};

class DesktopAssociations {
public:
    static constexpr const char* kDesktopFile = "quilldex.desktop";
    static constexpr const char* kOwnTypePrefix = "text/x-quilldex-";

    // The locations of $XDG_DATA_HOME and $XDG_CONFIG_HOME (through QStandardPaths); never system folders.
    DesktopAssociations();
    DesktopAssociations(const QString& dataHome, const QString& configHome);

    // Letters, digits, "_", "+" and "-", 1 to 16 of them, and not a program or launcher type.
    static bool IsAcceptedExtension(const QString& extension);
    // The MIME type an extension is associated through: the desktop's, or the program's own for one
    // no installed type covers; "" for a refused extension.
    static QString MimeTypeFor(const QString& extension);
    // The command line of the desktop entry for a program path, quoted and escaped; "" for a path holding
    // control characters.
    static QString ExecLine(const QString& programPath);

    // Writes the program's desktop entry with every type it is associated with.
    bool RegisterDocumentType(const QString& programPath);
    // Makes the program the default for the extension; the default it replaces is kept. False for a
    // refused extension or a file that could not be written.
    bool AssociateExtension(const QString& extension, const QString& owner);
    // Puts back the kept default while the program is still the default; nothing for an extension the
    // program never associated.
    bool UnassociateExtension(const QString& extension);

    // The extensions associated for an owner.
    QStringList AssociatedBy(const QString& owner) const;
    const std::map<QString, AssociationRecord>& Records() const { return m_records; }
    // The default application entry of a type in the user's mimeapps.list, "" when it names none.
    QString DefaultFor(const QString& mimeType) const;

    QString DesktopEntryPath() const;
    QString MimePackagePath() const;
    QString MimeAppsPath() const;
    QString RecordsPath() const;

    // Starts update-mime-database and update-desktop-database on the user's folders when they are
    // installed (without waiting for them).
    void RefreshDesktopDatabases() const;

private:
    void LoadRecords();
    bool SaveRecords() const;
    bool WriteMimePackage() const;
    bool SetDefault(const QString& mimeType, const QString& entry);

    QString m_dataHome;
    QString m_configHome;
    QString m_programPath;
    std::map<QString, AssociationRecord> m_records;
};

} // namespace Platform
