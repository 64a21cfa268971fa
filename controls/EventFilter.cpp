// An event filter given as a function.
#include "controls/EventFilter.h"

#include <QObject>

namespace {

// Wraps a function as a Qt event filter; FilterEvents makes it a child of the watched object,
// which therefore deletes it, and whatever the function captured must stay valid until then.
class FunctionFilter : public QObject {
public:
    FunctionFilter(QObject& watched, std::function<bool(QEvent*)> filter) : QObject(&watched), m_filter(std::move(filter)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override { return m_filter(event); }

private:
    std::function<bool(QEvent*)> m_filter;
};

} // namespace

void FilterEvents(QObject& watched, std::function<bool(QEvent* event)> filter)
{
    watched.installEventFilter(new FunctionFilter(watched, std::move(filter)));
}
