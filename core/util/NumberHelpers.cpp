// Number parsing, colour byte order and the clock.
#include "core/util/NumberHelpers.h"

#include <QDateTime>

#include <cwchar>
#include <limits>
#include <string>

int StrToIntBase(const QString& text, int base)
{
    // Only a null text gives -1; an empty one that is not null is parsed and gives 0.
    if (text.isNull())
        return -1;
    const std::wstring wide = text.toStdWString();
    // Parsed as long long so that the clamp sees the overflow: "4294967295" gives 2147483647
    // instead of wrapping to -1.
    const long long value = std::wcstoll(wide.c_str(), nullptr, base);
    return static_cast<int>(std::clamp<long long>(value, std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
}

int StrToIntDec(const QString& text)
{
    return StrToIntBase(text, 10);
}

int StrToIntHex(const QString& text)
{
    return StrToIntBase(text, 16);
}

int SwapRGB(int color)
{
    if (color < 0 || color > 0xFFFFFF)
        return color;
    // 0x112233 becomes 0x332211; a second call restores it.
    return ((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF);
}

qint64 GetUnixTimeMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}
