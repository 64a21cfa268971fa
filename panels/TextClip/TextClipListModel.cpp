// The Text Clips list's rows.
#include "panels/TextClip/TextClipListModel.h"

#include "core/language/LexerMap.h"
#include "core/util/StringHelpers.h"
#include "platform/Win32xx/Resource.h"

#include <QPixmap>

namespace {

// Turns a language's clip map into table rows. Refresh() collects the shortcuts that match the
// filter, in map order, and the cells look up their texts by shortcut each time they are asked
// for. The model is not told of changes to the map, so code that adds, renames or deletes a clip
// must call Refresh() afterwards.
constexpr int kRowBitmap = 1476;
constexpr int kRowImageWidth = 16;
constexpr QRgb kRowImageMask = qRgb(192, 192, 192);

// Image 0 of the row strip, shown before every shortcut.
const QPixmap& RowPicture()
{
    // Made on the first call, since a QPixmap needs the running GUI application. value(0) gives a
    // null picture when the strip has no images.
    static const QPixmap picture = Win32xx::CutImageStrip(Win32xx::LoadBitmapResource(kRowBitmap), kRowImageWidth, kRowImageMask).value(0);
    return picture;
}

} // namespace

int TextClipListModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and cells of a table have no children.
    return parent.isValid() ? 0 : static_cast<int>(m_shortcuts.size());
}

int TextClipListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TextClipListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole: return index.column() == ColumnShortcut ? ShortcutAt(index.row()) : ClipTextAt(index.row());
    case Qt::DecorationRole: return index.column() == ColumnShortcut ? QVariant(RowPicture()) : QVariant();
    case Qt::ToolTipRole: {
        QString text = ClipTextAt(index.row());
        UnescapeString(text);
        return text;
    }
    default: return {};
    }
}

QVariant TextClipListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return section == ColumnShortcut ? QStringLiteral("Shortcut") : QStringLiteral("TextClip");
}

void TextClipListModel::SelectGroup(const QString& language)
{
    if (language == m_language)
        return;
    m_language = language;
    Refresh();
}

LexerInfo* TextClipListModel::GroupLexer() const
{
    return m_language.isEmpty() ? nullptr : FindLexer(m_language);
}

void TextClipListModel::SetFilter(const QString& filter)
{
    m_filter = filter;
    Refresh();
}

void TextClipListModel::Refresh()
{
    // The reset makes attached views drop their selection, so the docker selects a row again after
    // filtering.
    beginResetModel();
    m_shortcuts.clear();
    if (const LexerInfo* lexer = GroupLexer()) {
        for (const auto& [shortcut, text] : lexer->textClips.clips) {
            // The filter "FO" keeps a clip with the shortcut "for" and also one whose text holds
            // "foo".
            if (m_filter.isEmpty() || shortcut.contains(m_filter, Qt::CaseInsensitive)
                || text.contains(m_filter, Qt::CaseInsensitive))
                m_shortcuts << shortcut;
        }
    }
    endResetModel();
}

QString TextClipListModel::ShortcutAt(int row) const
{
    // Covers the -1 that stands for no selected row.
    return row >= 0 && row < m_shortcuts.size() ? m_shortcuts.at(row) : QString();
}

QString TextClipListModel::ClipTextAt(int row) const
{
    const LexerInfo* lexer = GroupLexer();
    if (lexer == nullptr || row < 0 || row >= m_shortcuts.size())
        return QString();
    return lexer->textClips.GetClipText(m_shortcuts.at(row));
}
