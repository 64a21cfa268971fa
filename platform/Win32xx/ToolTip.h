// The window library's tooltip control: tools are widgets whose tooltip text it sets while it exists.
#pragma once

#include "platform/Win32xx/WndBase.h"

#include <QObject>
#include <QString>

class QWidget;

namespace Win32xx {

class CToolTip : public QObject, public CWndBase {
    Q_OBJECT
public:
    explicit CToolTip(QObject* parent = nullptr);

    // Creates the tooltip "window" and runs OnAttach.
    void Create();
    void Destroy();
    bool IsWindow() const { return m_created; }

    // The control's tool for a whole window (tool id 0); only while the tooltip exists.
    void AddToolWnd(QWidget* window, const QString& text);
    void DelToolWnd(QWidget* window);

private:
    bool m_created = false;
};

} // namespace Win32xx
