// An icon engine that makes its icon on first use and then hands every request to it.
#include "platform/DeferredIcon.h"

#include <QIconEngine>
#include <QPainter>

#include <memory>

namespace {

// Puts off making an icon until something needs it. The engine passes drawing, pixmap and size
// requests to Get(), which runs the function on the first call and keeps the icon; engines cloned
// from one another share one state, so the function runs once for all copies.
struct DeferredState {
    std::function<QIcon()> make;
    QIcon icon;
    bool made = false;

    const QIcon& Get()
    {
        if (!made) {
            // Set before the call: a request that arrives while the icon is being made gets the
            // still empty icon instead of starting the function again.
            made = true;
            icon = make();
            // Frees whatever the function captured.
            make = nullptr;
        }
        return icon;
    }
};

class DeferredIconEngine : public QIconEngine {
public:
    explicit DeferredIconEngine(std::shared_ptr<DeferredState> state) : m_state(std::move(state)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        m_state->Get().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return m_state->Get().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return m_state->Get().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return m_state->Get().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return m_state->Get().availableSizes(mode, state);
    }
    // Asked while widgets are laid out, long before most icons are drawn: not null until made.
    bool isNull() override { return m_state->made && m_state->icon.isNull(); }
    // Copies the pointer, not the state, so an icon made through one engine is there for the
    // other.
    QIconEngine* clone() const override { return new DeferredIconEngine(m_state); }

private:
    std::shared_ptr<DeferredState> m_state;
};

} // namespace

QIcon DeferredIcon(std::function<QIcon()> make)
{
    auto state = std::make_shared<DeferredState>();
    state->make = std::move(make);
    return QIcon(new DeferredIconEngine(std::move(state)));
}
