// A static drawn as an etched line with an optional caption: the group separators of the find dialogs.
#pragma once

#include <QWidget>

class CSeparator : public QWidget {
    Q_OBJECT
public:
    explicit CSeparator(const QString& caption = QString(), Qt::Alignment align = Qt::AlignLeft,
                        QWidget* parent = nullptr);

    void SetCaption(const QString& caption);
    QString Caption() const { return m_caption; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_caption;
    Qt::Alignment m_align;
};
