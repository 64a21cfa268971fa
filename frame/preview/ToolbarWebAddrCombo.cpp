// The browser toolbar's address box.
#include "frame/preview/ToolbarWebAddrCombo.h"

#include <QKeyEvent>
#include <QLineEdit>

CToolbarWebAddrCombo::CToolbarWebAddrCombo(std::function<void(const QUrl&)> navigate, QWidget* parent)
    : CMyThemeComboBox(parent), m_navigate(std::move(navigate))
{
    setInsertPolicy(QComboBox::NoInsert);
    connect(this, &QComboBox::activated, this, [this](int index) { NavigateTo(itemText(index)); });
    lineEdit()->installEventFilter(this);
}

bool CToolbarWebAddrCombo::eventFilter(QObject* watched, QEvent* event)
{
    // Enter is taken here, before the box would report it as a choice too: one visit, one history entry.
    if (watched == lineEdit() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            OnEnter();
            return true;
        }
    }
    return CMyThemeComboBox::eventFilter(watched, event);
}

void CToolbarWebAddrCombo::OnEnter()
{
    const QString text = currentText().trimmed();
    if (text.isEmpty())
        return;
    AddHistoryItem(text, 0);
    setCurrentIndex(0);
    NavigateTo(text);
}

void CToolbarWebAddrCombo::NavigateTo(const QString& text)
{
    const QUrl url = QUrl::fromUserInput(text);
    if (url.isValid() && m_navigate)
        m_navigate(url);
}
