// Parsing of the program's arguments into a file list and a caret position.
#include "core/startup/CommandLine.h"

#include <QDir>
#include <QFileInfo>

#include <limits>

// Turns the program's arguments into file paths and a caret position in one pass. Each argument is
// tested as the end-of-options mark, then as a position option, and otherwise becomes a file.
// IsPositionOption admits just a whole number or nothing after the letter, so ParseLeadingInt's
// tolerance of trailing text does not matter there.
int ParseLeadingInt(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    long long value = 0;
    // One above the largest int, so that "-2147483648" still fits; capping at each digit keeps
    // long input from overflowing.
    constexpr long long limit = static_cast<long long>(std::numeric_limits<int>::max()) + 1;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        value = std::min(value * 10 + (text[i].unicode() - u'0'), limit);
    value = negative ? -value : value;
    return static_cast<int>(std::clamp<long long>(value, std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
}

namespace {

// "-l" or "-c", alone or followed by a whole number.
bool IsPositionOption(const QString& arg)
{
    if (arg.size() < 2 || arg[0] != u'-' || (arg[1] != u'l' && arg[1] != u'c'))
        return false;
    qsizetype i = 2;
    if (i < arg.size() && (arg[i] == u'-' || arg[i] == u'+'))
        ++i;
    // "-l" alone passes, but "-l+" has a sign without digits and is taken as a file.
    if (i == arg.size())
        return i == 2;
    for (; i < arg.size(); ++i) {
        if (arg[i] < u'0' || arg[i] > u'9')
            return false;
    }
    return true;
}

} // namespace

CommandLine ParseCommandLine(const QStringList& arguments, const QString& currentDir)
{
    CommandLine result;
    bool optionsEnded = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        if (arg.isEmpty())
            continue;
        if (!optionsEnded && arg == QStringLiteral("--")) {
            optionsEnded = true;
            continue;
        }
        // A repeated option overwrites the earlier value.
        if (!optionsEnded && IsPositionOption(arg)) {
            (arg[1] == u'c' ? result.pos.column : result.pos.line) = ParseLeadingInt(arg.mid(2));
            continue;
        }
        result.openUntitled = false;
        const QFileInfo info(arg);
        const QString path = info.isRelative() ? QDir(currentDir).absoluteFilePath(arg) : arg;
        // With "/src/app" as current folder, "../a.txt" becomes "/src/a.txt".
        result.files << QDir::cleanPath(path);
    }
    return result;
}
