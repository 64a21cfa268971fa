// The pattern expander.
#include "core/util/CustomFormatStringBuilder.h"

#include "core/util/Log.h"

QChar CustomFormatStringBuilder::PeekNext(const QString& pattern, qsizetype i)
{
    QD_ASSERT(i < pattern.size());
    QD_ASSERT(i >= 0);
    return i + 1 < pattern.size() ? pattern[i + 1] : QChar();
}

qsizetype CustomFormatStringBuilder::ReadName(QString& name, const QString& pattern, qsizetype i, QChar close)
{
    name.clear();
    // The name starts after the lead and the opening character. For "$(ab)" with i = 0 the closing
    // character is found at 4, the name is the 2 characters from index 2, and 4 is returned.
    const qsizetype end = pattern.indexOf(close, i + 2);
    // Build adds 1 to the result, so an unclosed "$(ab" calls the hook with an empty name, drops
    // "$(" and copies "ab" as plain text.
    if (end < 0)
        return i + 1;
    name = pattern.mid(i + 2, end - i - 2);
    return end;
}

qsizetype CustomFormatStringBuilder::ReadParenName(QString& name, const QString& pattern, qsizetype i)
{
    return ReadName(name, pattern, i, QLatin1Char(')'));
}

qsizetype CustomFormatStringBuilder::ReadBraceName(QString& name, const QString& pattern, qsizetype i)
{
    return ReadName(name, pattern, i, QLatin1Char('}'));
}

QString CustomFormatStringBuilder::Build(const QString& pattern)
{
    // The hooks write their replacement by appending to this same member, so the order of the
    // calls is the order of the output.
    m_result.clear();
    const qsizetype len = pattern.size();
    QString name;
    qsizetype i = 0;
    while (i < len) {
        const QChar c = pattern[i];
        const QChar next = PeekNext(pattern, i);
        // Kept apart from next, because PeekNext gives a zero character both at the end and for a
        // real zero in the pattern.
        const bool last = i + 1 == len;
        if (c == QLatin1Char('%') || c == QLatin1Char('$')) {
            // A lone lead at the very end is copied as it is; the step of 2 then passes len, which
            // ends the loop just as well.
            if (last || next == c) {
                m_result += c;
                i += 2;
            } else if (next == QLatin1Char('(')) {
                i = ReadParenName(name, pattern, i) + 1;
                if (c == QLatin1Char('%'))
                    OnPercentVariable(name);
                else
                    OnDollarVariable(name);
            } else if (c == QLatin1Char('%')) {
                OnFormatChar(next);
                i += 2;
            } else {
                // Only "%" has a one-character form, so "$x" comes out unchanged.
                m_result += c;
                ++i;
            }
        } else if (c == QLatin1Char('&') && !last && (next == c || next == QLatin1Char('{'))) {
            if (next == c) {
                m_result += c;
                i += 2;
            } else {
                i = ReadBraceName(name, pattern, i) + 1;
                OnBraceVariable(name);
            }
        } else {
            m_result += c;
            ++i;
        }
    }
    return m_result;
}
