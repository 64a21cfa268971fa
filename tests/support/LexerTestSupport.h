// A temporary program folder with an empty language map, and writers of small language and theme files.
#pragma once

#include "core/settings/AppSettings.h"
#include "core/language/CompletionFields.h"
#include "core/language/LexerMap.h"
#include "tests/support/TestSupport.h"

#include <QByteArray>
#include <QString>

namespace LexerTest {

class LanguageFolder {
public:
    LanguageFolder()
    {
        LexerMap.clear();
        ClearFieldCompletionCache();
    }
    ~LanguageFolder()
    {
        LexerMap.clear();
        ClearFieldCompletionCache();
    }

    QString Write(const QString& relativePath, const QByteArray& text) const
    {
        const QString path = m_folder.FilePath(relativePath);
        TestSupport::WriteFile(path, text);
        return path;
    }
    // A language file with its extensions and whatever else the body holds inside "Lexer".
    QString WriteLexer(const QString& fileName, const QByteArray& extensions, const QByteArray& body = {}) const
    {
        return Write(QStringLiteral("Lexers/") + fileName,
                     "<?xml version=\"1.0\" ?>\n<Lexer id=\"3\" desc=\"" + fileName.toUtf8() + "\">\n"
                     "    <Options>\n        <Extention value=\"" + extensions + "\" />\n    </Options>\n"
                     + body + "</Lexer>\n");
    }
    QString Path() const { return m_folder.Path(); }

private:
    TestSupport::TempAppFolder m_folder;

public:
    AppSettings settings;
};

} // namespace LexerTest
