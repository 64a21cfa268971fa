// The user's own words: "Personal.dic", one UTF-8 word a line, saved with every word added.
#pragma once

#include <QString>
#include <QStringList>
#include <set>

class CPersonalDictionary {
public:
    // An empty path stands for the program folder's "Dictionary/Personal.dic".
    explicit CPersonalDictionary(QString path = QString());

    // Reads the file once; false when it cannot be opened (it then counts as empty).
    bool Load();
    // False for a word of 50 characters or more; otherwise adds it and writes the file.
    bool AddWord(const QString& word);
    bool Contains(const QString& word);
    // Rewrites the file; false when never loaded or when it cannot be written.
    bool Save();

    const std::set<QString>& Words() const { return m_words; }

private:
    QString Path() const;

    QString m_path;
    bool m_loaded = false;
    std::set<QString> m_words;
    // Over-long lines are no words to check, but they stay in the file.
    QStringList m_keptLines;
};
