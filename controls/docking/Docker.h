// The window library's docker: a QDockWidget holding a dock container, with its own caption bar.
#pragma once

#include "platform/Win32xx/WndBase.h"

#include <QDockWidget>
#include <QPointer>

class QMainWindow;

namespace Win32xx {

class CDockContainer;

// Dock styles (numbered as the ones they stand for).
enum DockStyle : int { DS_NO_CAPTION = 0x200 };

class CDocker : public QDockWidget, public CWndBase {
    Q_OBJECT
public:
    // The caption bar: the active panel's caption and a close button.
    class CDockClient : public QWidget {
    public:
        explicit CDockClient(CDocker* docker);
        CDocker* GetDocker() const { return m_docker; }
        // The close button's rectangle in caption coordinates.
        QRect GetCloseRect() const;
        int GetCaptionHeight() const;
        bool IsClosePressed() const { return m_closePressed; }
        // The caption's colours: index 0 unfocused, 1 focused.
        QColor CaptionText(bool focused) const;
        QColor CaptionBackground(bool focused) const;

        QSize sizeHint() const override;
        QSize minimumSizeHint() const override { return sizeHint(); }

    protected:
        // Draws the close button; the library's draws a plain cross.
        virtual void DrawCloseButton(QPainter& painter, bool focused);

        void paintEvent(QPaintEvent* event) override;
        void mousePressEvent(QMouseEvent* event) override;
        void mouseReleaseEvent(QMouseEvent* event) override;
        void mouseMoveEvent(QMouseEvent* event) override;
        void leaveEvent(QEvent* event) override;

    private:
        CDocker* m_docker;
        bool m_closePressed = false;
    };

    explicit CDocker(QWidget* parent = nullptr);
    ~CDocker() override;

    // The docker's view, normally its dock container.
    void SetView(QWidget& view);
    QWidget* GetView() const { return m_view; }
    CDockContainer* GetContainer() const;
    virtual CDockClient& GetDockClient() { return m_dockClient; }

    void SetCaption(const QString& caption);
    // The caption shown: the dock caption of the active panel of the container group.
    QString GetCaption() const;
    void SetDockStyle(int style);
    int GetDockStyle() const { return m_dockStyle; }
    // The width of the splitter bar beside the docker.
    void SetBarWidth(int width);
    int GetBarWidth() const { return m_barWidth; }
    void SetCaptionColors(const QColor& focusedText, const QColor& focusedBackground,
                          const QColor& text, const QColor& background);

    // Sets the docker up once: caption bar, container, OnAttach and OnInitialUpdate.
    void Create();
    // Docks the docker alone on a side of the main window, size pixels wide or high.
    void DockIn(QMainWindow* mainWindow, Qt::DockWidgetArea area, int size);
    // Docks the docker as a container tab of another docker's group.
    void DockAsTab(CDocker* target);
    // Takes the active panel out of its group, or closes the docker when it is alone.
    void CloseActivePanel();
    bool IsDocked() const;
    // The docker whose group this one is a container tab of, or null.
    CDocker* GetTabbedInto() const { return m_tabbedInto; }
    // True while the focus lies inside the docker.
    bool HasFocusWithin() const;

protected:
    // A right click on the caption shows the window's panels and bars.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ApplyBarWidth();
    void ApplyCaption();

    CDockClient m_dockClient;
    QPointer<QWidget> m_view;
    QString m_caption;
    int m_dockStyle = 0;
    int m_barWidth = 5;
    bool m_created = false;
    QColor m_captionColors[4];
    QPointer<CDocker> m_tabbedInto;
};

} // namespace Win32xx
