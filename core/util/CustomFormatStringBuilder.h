// Expands a pattern: "%x", "%(name)", "$(name)" and "&{name}" go to hooks that subclasses override;
// "%%", "$$" and "&&" give one lead character; everything else is copied.
#pragma once

#include <QString>

class CustomFormatStringBuilder {
public:
    virtual ~CustomFormatStringBuilder() = default;

    // Clears the result, expands the pattern into it and returns it. Text a hook appends is not expanded again.
    QString Build(const QString& pattern);

    // The character after position i, or 0 when i is the last position.
    static QChar PeekNext(const QString& pattern, qsizetype i);
    // Read the name two characters after the lead at i, up to the next ")" or "}"; return the index of
    // that closing character, or i + 1 with an empty name when there is none.
    static qsizetype ReadParenName(QString& name, const QString& pattern, qsizetype i);
    static qsizetype ReadBraceName(QString& name, const QString& pattern, qsizetype i);

protected:
    virtual void OnFormatChar(QChar c) {}
    virtual void OnDollarVariable(const QString& name) {}
    virtual void OnPercentVariable(const QString& name) {}
    virtual void OnBraceVariable(const QString& name) {}

    QString m_result;

private:
    static qsizetype ReadName(QString& name, const QString& pattern, qsizetype i, QChar close);
};
