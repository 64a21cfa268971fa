// The code library's process-wide search text (UI thread only).
#include "panels/CodeLibrary/CodeLibSearchText.h"

namespace CodeLibrary {

namespace {
QByteArray& StoredSearchText()
{
    static QByteArray text;
    return text;
}
} // namespace

const QByteArray& SearchText()
{
    return StoredSearchText();
}

void SetSearchText(const QByteArray& text)
{
    StoredSearchText() = text;
}

} // namespace CodeLibrary
