// A banner with an icon, a bold title and a caption along one edge of a dialog (the program uses the top).
#pragma once

#include "platform/Win32xx/Wnd.h"

#include <QFont>
#include <QPixmap>
#include <QPointer>

// Holds a window class name and registers it once per process.
class CWndUtil {
public:
    explicit CWndUtil(const QString& className) : m_className(className) {}
    virtual ~CWndUtil() = default;
    // True when the class is registered (now or before).
    virtual bool RegisterWindowClass();
    QString GetClassName() const { return m_className; }

private:
    QString m_className;
};

class CTamSideBannerWnd : public Win32xx::CWnd, public CWndUtil {
    Q_OBJECT
public:
    enum Edge { EdgeLeft = 1, EdgeTop = 2, EdgeRight = 4, EdgeBottom = 8 };
    enum Background { BackSolid = 1, BackGradient = 2, BackTiled = 4 };
    enum IconPos { IconBefore = 1, IconAfter = 2, IconCenter = 4, IconNear = 8, IconFar = 16 };

    CTamSideBannerWnd();

    // Attaches to the dialog's top edge and applies the pending colours and the bold title font.
    void Create(QWidget* dialog);
    // Grows the window by the thickness on that edge, moves its children away from it, creates the banner.
    bool Attach(QWidget* window, int edge);

    void SetTitle(const QString& text);
    void SetCaption(const QString& text);
    QString GetTitle() const { return m_title; }
    QString GetCaption() const { return m_caption; }
    // Loads an icon resource at the standard icon size; false when there is no such icon.
    bool SetIcon(int iconId, int position, bool owned = true);
    bool HasIcon() const { return !m_icon.isNull(); }
    int GetIconPosition() const { return m_iconPos; }
    // Colours applied by Create; a value of -1 keeps that colour.
    void SetColors(qint64 start, qint64 end, qint64 text);

    int GetSize() const { return m_size; }
    void SetSize(int size);
    int GetEdge() const { return m_edge; }
    void SetEdge(int edge);
    void UpdatePosition();

    void SetStartColor(quint32 c) { m_startColor = c; update(); }
    void SetEndColor(quint32 c) { m_endColor = c; update(); }
    void SetEdgeColor(quint32 c) { m_edgeColor = c; update(); }
    void SetTitleColor(quint32 c) { m_titleColor = c; update(); }
    void SetCaptionColor(quint32 c) { m_captionColor = c; update(); }
    quint32 GetStartColor() const { return m_startColor; }
    quint32 GetEndColor() const { return m_endColor; }
    quint32 GetEdgeColor() const { return m_edgeColor; }
    quint32 GetTitleColor() const { return m_titleColor; }
    quint32 GetCaptionColor() const { return m_captionColor; }
    void SetTitleMargin(QPoint margin) { m_titleMargin = margin; update(); }
    void SetCaptionMargin(QPoint margin) { m_captionMargin = margin; update(); }
    QPoint GetTitleMargin() const { return m_titleMargin; }
    QPoint GetCaptionMargin() const { return m_captionMargin; }
    void SetTitleFont(const QFont& font) { m_titleFont = font; update(); }
    void SetCaptionFont(const QFont& font) { m_captionFont = font; update(); }
    QFont GetTitleFont() const { return m_titleFont; }
    void SetBackgroundStyle(int style) { m_backStyle = style; update(); }
    void SetBackgroundBitmap(const QPixmap& bitmap) { m_bitmap = bitmap; update(); }
    void SetReverseGradient(bool reverse) { m_reverse = reverse; update(); }

private:
    // A banner across the window widens the window to show its title and caption whole.
    void KeepTextWhole();

protected:
    virtual void DrawBackground(QPainter& painter, const QRect& r);
    virtual void DrawTitleText(QPainter& painter, QRect r);
    virtual void DrawEdgeLine(QPainter& painter, const QRect& r);
    virtual void DrawIcon(QPainter& painter, QRect& textRect);
    virtual void OnPaint(QPainter& painter);

    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShiftChildren(int delta);
    void GrowWindow(int delta);
    QRect Strip() const;

    QPointer<QWidget> m_attached;
    int m_size = 50;
    int m_edge = 0;
    int m_backStyle = BackGradient;
    int m_iconPos = IconAfter;
    QString m_title = QStringLiteral(" ");
    QString m_caption = QStringLiteral(" ");
    QPixmap m_icon;
    QPixmap m_bitmap;
    QPoint m_titleMargin{5, 3};
    QPoint m_captionMargin{4, 10};
    quint32 m_startColor = 0xFFFFFF;
    quint32 m_endColor = 0xC08080;
    quint32 m_edgeColor = 0xA0A0A0;
    quint32 m_titleColor = 0;
    quint32 m_captionColor = 0;
    bool m_reverse = false;
    qint64 m_pendingStart = -1;
    qint64 m_pendingEnd = -1;
    qint64 m_pendingText = 0;
    QFont m_titleFont;
    QFont m_captionFont;
    bool m_boldTitle = false;
};
