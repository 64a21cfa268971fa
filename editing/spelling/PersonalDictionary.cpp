// Reading and writing the user's word list.
#include "editing/spelling/PersonalDictionary.h"

#include "editing/spelling/DictionaryFiles.h"
#include "platform/WriteFileAtomically.h"

#include <QDir>
#include <QFileInfo>

// Keeps the user's words in memory as a sorted set and mirrors them to a file. AddWord and
// Contains load the file on first use, and AddWord then writes the whole list again.
CPersonalDictionary::CPersonalDictionary(QString path) : m_path(std::move(path)) {}

QString CPersonalDictionary::Path() const
{
    return m_path.isEmpty() ? DictionaryFiles::PersonalPath() : m_path;
}

bool CPersonalDictionary::Load()
{
    if (m_loaded)
        return true;
    // Set before the read is tried, so a file that does not exist yet still counts as loaded, and
    // Save can create it with the first word.
    m_loaded = true;
    const QString path = Path();
    if (!QFileInfo(path).isReadable())
        return false;
    const DictionaryFiles::WordLines lines = DictionaryFiles::ReadWordLines(path, false);
    m_words.insert(lines.words.begin(), lines.words.end());
    m_keptLines = lines.tooLong;
    return true;
}

bool CPersonalDictionary::AddWord(const QString& word)
{
    Load();
    if (word.isEmpty() || word.size() >= DictionaryFiles::kMaxWordChars)
        return false;
    m_words.insert(word);
    Save();
    return true;
}

bool CPersonalDictionary::Contains(const QString& word)
{
    Load();
    return m_words.count(word) != 0;
}

bool CPersonalDictionary::Save()
{
    if (!m_loaded)
        return false;
    const QString path = Path();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QByteArray bytes;
    // The set gives sorted lines without duplicates; the over-long lines follow after all the
    // words.
    for (const QString& word : m_words)
        if (!word.isEmpty() && word.size() <= DictionaryFiles::kMaxWordChars)
            bytes += word.toUtf8() + "\r\n";
    for (const QString& line : m_keptLines)
        bytes += line.toUtf8() + "\r\n";
    return Platform::WriteFileAtomically(path, bytes).Ok();
}
