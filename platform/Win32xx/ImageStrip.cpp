// Renders the pictures of a strip one at a time and hands them out behind lazily drawn icons.
#include "platform/Win32xx/ImageStrip.h"

#include "platform/Win32xx/Resource.h"

#include <QApplication>
#include <climits>
#include <QFile>
#include <QIconEngine>
#include <QMutexLocker>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace Win32xx {

namespace {

class StripIconEngine : public QIconEngine {
public:
    StripIconEngine(std::shared_ptr<ImageStrip> strip, int index) : m_strip(std::move(strip)), m_index(index) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const QPixmap picture = pixmap(rect.size(), mode, state);
        if (!picture.isNull())
            painter->drawPixmap(rect, picture);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override
    {
        QPixmap picture = mode == QIcon::Disabled ? m_strip->GreyedPicture(m_index) : m_strip->Picture(m_index);
        if (picture.isNull() || (picture.width() <= size.width() && picture.height() <= size.height()))
            return picture;
        return picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }

    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return pixmap(size, mode, state).size();
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        const QPixmap picture = pixmap(QSize(INT_MAX, INT_MAX), mode, state);
        return picture.isNull() ? QList<QSize>() : QList<QSize>{picture.size()};
    }

    bool isNull() override { return m_index < 0 || m_index >= m_strip->Count(); }
    QIconEngine* clone() const override { return new StripIconEngine(m_strip, m_index); }

private:
    std::shared_ptr<ImageStrip> m_strip;
    int m_index;
};

QString BitmapPath(int id, const char* ext)
{
    return QStringLiteral(":/bitmap/%1%2").arg(id).arg(QLatin1String(ext));
}

} // namespace

ImageStrip::ImageStrip(int bitmapId, int size, QRgb maskColor) : m_bitmapId(bitmapId), m_size(size), m_maskColor(maskColor) {}

void ImageStrip::Open()
{
    if (m_opened)
        return;
    m_opened = true;
    if (m_size <= 0)
        return;
    // Only the SVG is parsed here; its pictures are drawn one by one.
    QSize whole;
    if (QFile::exists(BitmapPath(m_bitmapId, ".svg"))) {
        m_svg = std::make_unique<QSvgRenderer>(BitmapPath(m_bitmapId, ".svg"));
        if (m_svg->isValid())
            whole = m_svg->defaultSize();
        else
            m_svg.reset();
    } else {
        m_raster = LoadBitmapResource(m_bitmapId);
        whole = m_raster.size();
    }
    m_count = whole.isValid() && whole.height() > 0 ? whole.width() / m_size : 0;
}

int ImageStrip::Count()
{
    QMutexLocker locker(&m_mutex);
    Open();
    return m_count;
}

QImage ImageStrip::Render(int index)
{
    QImage image;
    if (m_svg) {
        const QSize whole = m_svg->defaultSize();
        image = QImage(m_size, qMin(m_size, whole.height()), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        // The whole strip drawn shifted so that only this picture falls on the image.
        m_svg->render(&painter, QRectF(-index * m_size, 0, whole.width(), whole.height()));
    } else {
        image = m_raster.copy(index * m_size, 0, m_size, qMin(m_size, m_raster.height()));
    }
    image = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if ((line[x] & 0xFFFFFF) == (m_maskColor & 0xFFFFFF))
                line[x] = 0;
        }
    }
    return image;
}

QPixmap ImageStrip::Picture(int index)
{
    QMutexLocker locker(&m_mutex);
    Open();
    if (index < 0 || index >= m_count)
        return {};
    auto found = m_pictures.find(index);
    if (found == m_pictures.end())
        found = m_pictures.emplace(index, QPixmap::fromImage(Render(index))).first;
    return found->second;
}

QPixmap ImageStrip::GreyedPicture(int index)
{
    const QPixmap picture = Picture(index);
    if (picture.isNull() || QApplication::style() == nullptr)
        return picture;
    QMutexLocker locker(&m_mutex);
    auto found = m_greyed.find(index);
    if (found == m_greyed.end()) {
        QStyleOption option;
        option.palette = QApplication::palette();
        found = m_greyed.emplace(index, QApplication::style()->generatedIconPixmap(QIcon::Disabled, picture, &option)).first;
    }
    return found->second;
}

QIcon ImageStrip::Icon(const std::shared_ptr<ImageStrip>& strip, int index)
{
    if (!strip || index < 0)
        return {};
    return QIcon(new StripIconEngine(strip, index));
}

} // namespace Win32xx
