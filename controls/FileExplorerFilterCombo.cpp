// The file explorer's filter combo.
#include "controls/FileExplorerFilterCombo.h"

#include "controls/MyEditCtrl.h"
#include "core/language/LexerMap.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QScreen>
#include <QStyle>
#include <QWheelEvent>

#include <algorithm>

CFileExplorerFilterCombo::CFileExplorerFilterCombo(QWidget* parent) : CMyThemeComboBox(parent)
{
    // As wide as the panel makes it: a language of many patterns would otherwise set the panel's least
    // width, and the explorer's panes would be pushed out of view. The open list shows the whole texts.
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(kShortestShownLength);
    connect(this, &QComboBox::activated, this, &CFileExplorerFilterCombo::FilterChosen);
}

void CFileExplorerFilterCombo::OnAttach()
{
    QStringList names;
    GetLexerDisplayNames(names);
    // Each filter goes on top of the list: the languages are added from Z to A to read from A to Z, below
    // "All Files", with the patterns typed later on top of them.
    std::sort(names.begin(), names.end(), [](const QString& left, const QString& right) {
        return QString::compare(left, right, Qt::CaseInsensitive) > 0;
    });
    for (const QString& name : names)
        AddFilter(name);
    AddFilter(QStringLiteral("All Files (*.*)"));
    CMyThemeComboBox::OnAttach();
}

void CFileExplorerFilterCombo::AddFilter(const QString& text)
{
    if (!m_filters.contains(text)) {
        m_filters.append(text);
        AddHistoryItem(text, 0);
    }
    // The control's own exact search ignores case.
    const int found = findText(text, Qt::MatchFixedString);
    setCurrentIndex(found);
    // A text wider than the field shows its start, where the language's name is.
    if (lineEdit() != nullptr)
        lineEdit()->setCursorPosition(0);
}

bool CFileExplorerFilterCombo::GetSelectedFilter(QString& filter) const
{
    if (currentIndex() < 0)
        return false;
    filter = itemText(currentIndex());
    return true;
}

bool CFileExplorerFilterCombo::OnCommand(int id, int code)
{
    // Enter in the edit part applies the typed filter, as a carriage return at the combo does.
    if (code == CMyEditCtrl::kEnterPressed) {
        if (currentText().isEmpty())
            return true;
        AddFilter(currentText());
        emit FilterChosen();
        return true;
    }
    return CMyThemeComboBox::OnCommand(id, code);
}

void CFileExplorerFilterCombo::showPopup()
{
    QAbstractItemView* list = view();
    int wanted = list->sizeHintForColumn(0) + 2 * list->frameWidth()
        + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
    if (const QScreen* shown = screen())
        wanted = std::min(wanted, shown->availableGeometry().width());
    list->setMinimumWidth(wanted);
    list->setTextElideMode(Qt::ElideMiddle);
    CMyThemeComboBox::showPopup();
}

void CFileExplorerFilterCombo::wheelEvent(QWheelEvent* event)
{
    event->accept();
}
