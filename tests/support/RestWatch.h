// Counts what reaches the program that is not the caret's blink: timer events (by their receiver), layout
// requests in one view, and paints of that view taller than the caret's line. A window at rest shows none.
#pragma once

#include "core/textview/TextEditView.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPaintEvent>
#include <QWidget>

#include <string>
#include <string_view>
#include <vector>

class RestWatch : public QObject {
public:
    RestWatch(QWidget* view, int lineHeight) : m_view(view), m_lineHeight(lineHeight)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

    void Reset()
    {
        blinks = 0;
        timers.clear();
        rowPaints = 0;
        layouts = 0;
    }

    int blinks = 0;
    std::vector<std::string> timers;
    int rowPaints = 0;
    int layouts = 0;

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (CTextEditView::IsCaretBlink(receiver, event)) {
            ++blinks;
            return false;
        }
        const bool inResult = receiver->isWidgetType() &&
                              (receiver == m_view || m_view->isAncestorOf(static_cast<QWidget*>(receiver)));
        switch (event->type()) {
        case QEvent::Timer:
            // Qt's pixmap cache ages what it holds on a timer of its own for as long as it holds pixmaps (the
            // icons any window paints): not work the program left.
            if (std::string_view(receiver->metaObject()->className()) != "QPMCache")
                timers.push_back(std::string(receiver->metaObject()->className()) + ' ' + receiver->objectName().toStdString());
            break;
        case QEvent::LayoutRequest:
            layouts += inResult ? 1 : 0;
            break;
        case QEvent::Paint:
            if (inResult && static_cast<QPaintEvent*>(event)->rect().height() > 2 * m_lineHeight)
                ++rowPaints;
            break;
        default:
            break;
        }
        return false;
    }

private:
    QWidget* m_view;
    int m_lineHeight;
};
