// QScintilla's interface of a view follows the caret for assistive tools: after every paint it counts
// the characters from the document's start to the caret, so each key typed near the end of a large
// document costs time in proportion to the caret's position. Qt makes an interface for every widget it
// shows, listened to or not. While no tool listens a view gets a plain one; when one starts or stops
// listening, the views' interfaces are dropped and made again of the kind that fits.
#include "core/textview/TextViewAccessibility.h"

#include <Qsci/qsciscintillabase.h>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>

namespace {

// What Qt last told its activation observers (a platform's bridge tells them when a tool comes or goes).
bool toolListens = false;

class PlainViewInterface : public QAccessibleWidget {
public:
    explicit PlainViewInterface(QWidget* view) : QAccessibleWidget(view, QAccessible::EditableText) {}
};

// Factories installed later are asked first; a null answer leaves the object to QScintilla's.
QAccessibleInterface* PlainWhileNoToolListens(const QString& /*className*/, QObject* object)
{
    if (toolListens)
        return nullptr;
    auto* view = qobject_cast<QsciScintillaBase*>(object);
    return view != nullptr ? new PlainViewInterface(view) : nullptr;
}

class ViewInterfaceSwitch : public QAccessible::ActivationObserver {
public:
    void accessibilityActiveChanged(bool active) override
    {
        toolListens = active;
        const QWidgetList widgets = QApplication::allWidgets();
        for (QWidget* widget : widgets) {
            if (qobject_cast<QsciScintillaBase*>(widget) == nullptr)
                continue;
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
            const bool plain = dynamic_cast<PlainViewInterface*>(iface) != nullptr;
            if (iface != nullptr && plain == active)
                QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
        }
    }
};

} // namespace

void TextViewAccessibility::Install()
{
    static const bool installed = [] {
        toolListens = QAccessible::isActive();
        QAccessible::installFactory(PlainWhileNoToolListens);
        static ViewInterfaceSwitch viewInterfaceSwitch;
        QAccessible::installActivationObserver(&viewInterfaceSwitch);
        return true;
    }();
    (void)installed;
}
