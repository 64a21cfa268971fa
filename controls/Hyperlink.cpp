// The hyperlink control.
#include "controls/Hyperlink.h"

#include "platform/Win32xx/WndBase.h"

#include <QDesktopServices>
#include <QMouseEvent>

namespace {

// Makes a label act as a link: a left click pressed and released on it reaches OpenLink, which
// checks the scheme and passes the address to one opener shared by all links. Only a successful
// opening marks the link visited and recolours it.
CHyperlink::Opener& LinkOpener()
{
    static CHyperlink::Opener opener = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    return opener;
}

} // namespace

CHyperlink::CHyperlink(QWidget* parent) : QLabel(parent)
{
    QFont underlined = font();
    underlined.setUnderline(true);
    setFont(underlined);
    setTextFormat(Qt::PlainText);
    setCursor(Qt::PointingHandCursor);
    ApplyColor();
}

QUrl CHyperlink::LinkUrl() const
{
    return m_url.isEmpty() ? QUrl(text()) : m_url;
}

// An empty opener changes nothing, so it serves to read the current one. The returned opener can
// be passed back to restore it.
CHyperlink::Opener CHyperlink::SetOpener(Opener opener)
{
    Opener previous = LinkOpener();
    if (opener)
        LinkOpener() = std::move(opener);
    return previous;
}

void CHyperlink::OpenLink()
{
    const QUrl url = LinkUrl();
    // QUrl gives the scheme in lower case; a text without one yields an empty scheme and does not
    // open.
    const QString scheme = url.scheme();
    // xdg-open would also start a local program: only web and mail addresses open.
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https") && scheme != QLatin1String("mailto"))
        return;
    if (!LinkOpener()(url))
        return;
    m_visited = true;
    ApplyColor();
}

void CHyperlink::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_pressed = true;
    QLabel::mousePressEvent(event);
}

void CHyperlink::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_pressed) {
        m_pressed = false;
        // Dragging off the label before releasing abandons the click.
        if (rect().contains(event->position().toPoint()))
            OpenLink();
    }
    QLabel::mouseReleaseEvent(event);
}

void CHyperlink::ApplyColor()
{
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, Win32xx::ColorFromRef(TextColor()));
    setPalette(colours);
    update();
}
