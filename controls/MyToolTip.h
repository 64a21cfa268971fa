// The main window's tooltip for dialog controls: keeps its tools and adds them again whenever it is created.
#pragma once

#include "platform/Win32xx/ToolTip.h"

#include <QPointer>
#include <map>

class CMyToolTip : public Win32xx::CToolTip {
    Q_OBJECT
public:
    explicit CMyToolTip(QObject* parent = nullptr) : CToolTip(parent) {}

    // Registers a window's tip; an entry that exists keeps its text. Always true.
    bool AddTool(QWidget* window, const QString& text);
    void DelTool(QWidget* window);
    void OnAttach() override;

private:
    std::map<QWidget*, std::pair<QPointer<QWidget>, QString>> m_tools;
};
