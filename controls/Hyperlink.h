// A static text drawn as an underlined link that opens its address when clicked.
#pragma once

#include <QLabel>
#include <QUrl>

#include <functional>

class CHyperlink : public QLabel {
    Q_OBJECT
public:
    // Opens an address; true when it was opened. Tests install their own.
    using Opener = std::function<bool(const QUrl& url)>;

    static constexpr unsigned kLinkColor = 0xFF0000;     // blue, red in the low byte
    static constexpr unsigned kVisitedColor = 0x800080;  // purple

    explicit CHyperlink(QWidget* parent = nullptr);

    // The address opened; the text itself when none is set. Only http, https and mailto open.
    void SetUrl(const QUrl& url) { m_url = url; }
    QUrl LinkUrl() const;
    bool IsVisited() const { return m_visited; }
    // The colour the text is drawn in now.
    unsigned TextColor() const { return m_visited ? kVisitedColor : kLinkColor; }

    virtual void OpenLink();
    static Opener SetOpener(Opener opener);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void ApplyColor();

    QUrl m_url;
    bool m_visited = false;
    bool m_pressed = false;
};
