// Parsing of the program's arguments into a file list and a caret position.
#include "core/startup/CommandLine.h"

#include <QDir>
#include <QFileInfo>

#include <limits>

int ParseLeadingInt(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    long long value = 0;
    constexpr long long limit = static_cast<long long>(std::numeric_limits<int>::max()) + 1;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        value = std::min(value * 10 + (text[i].unicode() - u'0'), limit);
    value = negative ? -value : value;
    return static_cast<int>(std::clamp<long long>(value, std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
}

CommandLine ParseCommandLine(const QStringList& arguments, const QString& currentDir)
{
    CommandLine result;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        if (arg.isEmpty())
            continue;
        if (arg.startsWith(u'-') && arg.size() > 1) {
            if (arg[1] == u'c')
                result.pos.column = ParseLeadingInt(arg.mid(2));
            else if (arg[1] == u'l')
                result.pos.line = ParseLeadingInt(arg.mid(2));
            continue;
        }
        result.openUntitled = false;
        const QFileInfo info(arg);
        const QString path = info.isRelative() ? QDir(currentDir).absoluteFilePath(arg) : arg;
        result.files << QDir::cleanPath(path);
    }
    return result;
}
