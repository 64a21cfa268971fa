// The hyperlink opens its address only for a click that ends on it, and turns purple once opened.
#include "controls/Hyperlink.h"
#include "controls/Separator.h"

#include <QApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace {

// Both events go straight to the widget through sendEvent, so its handlers have run by the time
// this returns and no window has to be shown. No hit test is made either: the link also receives a
// release that lies outside it, as it would while holding the mouse in a real drag.
void Click(QWidget* widget, QPoint press, QPoint release)
{
    QMouseEvent down(QEvent::MouseButtonPress, press, widget->mapToGlobal(press), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(widget, &down);
    // The buttons still held are given as NoButton, since a release reports the state after the
    // button went up.
    QMouseEvent up(QEvent::MouseButtonRelease, release, widget->mapToGlobal(release), Qt::LeftButton, Qt::NoButton,
                   Qt::NoModifier);
    QApplication::sendEvent(widget, &up);
}

TEST(HyperlinkTest, OpensOnAClickInsideAndTurnsVisitedOnlyWhenOpened)
{
    // The link is 200 wide, so a release at x = 500 ends outside it and the opener is not called.
    // In the third case the opener is called but fails, and the link stays unvisited. The file URL
    // and the bare path never reach the opener.
    const struct {
        QString text;
        QPoint release;
        bool openerSucceeds;
        QStringList opened;
        bool visited;
    } cases[] = {
        {"https://example.org/", {5, 5}, true, {"https://example.org/"}, true},
        {"https://example.org/", {500, 5}, true, {}, false},
        {"https://example.org/", {5, 5}, false, {"https://example.org/"}, false},
        {"file:///usr/bin/xterm", {5, 5}, true, {}, false},
        {"/tmp/run.desktop", {5, 5}, true, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        QStringList opened;
        // The opener is shared by the whole class, and this one captures locals of the loop body
        // by reference. It has to be replaced before the iteration ends, or a later click would
        // call into dead variables.
        const CHyperlink::Opener previous = CHyperlink::SetOpener([&](const QUrl& url) {
            opened << url.toString();
            return c.openerSucceeds;
        });
        CHyperlink link;
        link.setText(c.text);
        link.resize(200, 20);
        EXPECT_EQ(link.TextColor(), CHyperlink::kLinkColor);
        Click(&link, {5, 5}, c.release);
        EXPECT_EQ(opened, c.opened);
        EXPECT_EQ(link.IsVisited(), c.visited);
        EXPECT_EQ(link.TextColor(), c.visited ? CHyperlink::kVisitedColor : CHyperlink::kLinkColor);
        CHyperlink::SetOpener(previous);
    }
}

TEST(HyperlinkTest, AMailLinkOpensItsOwnAddress)
{
    QStringList opened;
    const CHyperlink::Opener previous = CHyperlink::SetOpener([&](const QUrl& url) {
        opened << url.toString();
        return true;
    });
    CHyperlink link;
    link.setText(QStringLiteral("support@quilldex.org"));
    // The text has no scheme, so the address is given separately, after the text.
    link.SetUrl(QUrl(QStringLiteral("mailto:support@quilldex.org")));
    link.resize(200, 20);
    Click(&link, {5, 5}, {6, 6});
    EXPECT_EQ(opened, QStringList{"mailto:support@quilldex.org"});
    CHyperlink::SetOpener(previous);
}

TEST(SeparatorTest, DrawsItsLineWithAndWithoutACaption)
{
    for (const QString& caption : {QString(), QStringLiteral("Options")}) {
        CSeparator separator(caption);
        separator.resize(120, 16);
        // grab() renders the widget into a pixmap without showing it.
        const QImage image = separator.grab().toImage();
        const QColor shadow = separator.palette().color(QPalette::Dark);
        // The right end of the line lies clear of any caption.
        EXPECT_EQ(image.pixelColor(115, 8).rgb(), shadow.rgb()) << caption.toStdString();
    }
}

} // namespace
