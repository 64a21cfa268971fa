// One XML data file: loaded from its path, kept in memory while used, saved back atomically as ASCII.
#pragma once

#include <QString>
#include <QByteArray>
#include <memory>

class TiXmlDocument;
class TiXmlElement;

class XmlDocument {
public:
    explicit XmlDocument(QString path);
    ~XmlDocument();
    XmlDocument(const XmlDocument&) = delete;
    XmlDocument& operator=(const XmlDocument&) = delete;

    // False when the file is missing, unreadable, empty, not well-formed or nested too deeply; ErrorText()
    // says why, and the log too.
    bool Load();
    // Parses text instead of the file (tests, shipped defaults).
    bool LoadFromBytes(const QByteArray& bytes);
    // Writes through a temporary file and an atomic rename; on failure the old file is untouched and
    // ErrorText() says why. A private document's file gets mode 0600.
    bool Save();

    // The text Save() writes: ASCII, four spaces of indentation per level.
    QByteArray ToBytes() const;

    // The root element when it has that name, else null.
    TiXmlElement* Root(const char* name);
    TiXmlDocument& Document() { return *m_doc; }

    const QString& Path() const { return m_path; }
    const QString& ErrorText() const { return m_error; }
    // After a failed Load: the caller's words naming the file, then why on the next line ("It is too large to be
    // read ..."). ShowLoadFailure shows it in a box and writes it to the log once (a batch that holds the box
    // writes it itself).
    QString LoadFailureText(const QString& words) const { return words + u'\n' + m_error; }
    void ShowLoadFailure(const QString& words) const;
    void SetPrivate(bool isPrivate) { m_private = isPrivate; }

private:
    bool ReadFile();

    QString m_path;
    QString m_error;
    bool m_private = false;
    std::unique_ptr<TiXmlDocument> m_doc;
};
