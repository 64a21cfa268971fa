// Renders the pictures of a strip one at a time and hands them out behind lazily drawn icons.
#include "platform/Win32xx/ImageStrip.h"

#include "platform/Win32xx/Resource.h"

#include <QApplication>
#include <climits>
#include <cmath>
#include <QFile>
#include <QIconEngine>
#include <QMutexLocker>
#include <QPainter>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>
#include <QXmlStreamReader>

namespace Win32xx {

namespace {

// Defers all drawing to the strip: an icon costs only an index until something asks for its
// pixmap. The shared pointer keeps the strip alive as long as any icon or clone still refers to
// it.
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
        // Pictures are only ever scaled down here. A 16x16 picture asked for at 32x32 comes back
        // as 16x16, while asked for at 12x12 it is shrunk to fit.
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
        // No picture exceeds this size, so pixmap skips its scaling and the natural size is
        // reported.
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

// The size an SVG root gives in plain user units ("16" or "16px"); invalid for anything else.
QSize PlainSize(const QXmlStreamAttributes& root)
{
    bool wide = false;
    bool high = false;
    const auto number = [](QStringView text, bool* ok) {
        if (text.endsWith(QLatin1String("px")))
            text.chop(2);
        return text.toInt(ok);
    };
    const int width = number(root.value(QLatin1String("width")), &wide);
    const int height = number(root.value(QLatin1String("height")), &high);
    return wide && high && width > 0 && height > 0 ? QSize(width, height) : QSize();
}

// A strip whose pictures are each one top-level group moved into its cell by a translate is cut into one
// small document per picture, so that drawing a picture draws nothing of the others (their text above
// all, which is drawn glyph by glyph as outlines). Definitions and styles go into every document.
// Empty when the strip has any other top-level drawing or no plain size: it is then drawn whole.
struct StripPieces {
    QSize whole;
    std::vector<QByteArray> pictures;
};

StripPieces SplitIntoPictures(const QString& svg, int size)
{
    // Accepts exactly one translate and captures its horizontal part: "translate(32)" and
    // "translate(32, 0)" both give 32. The vertical part may be left out and is not captured. Any
    // further transform after it fails the match, and the strip is then drawn whole.
    static const QRegularExpression translate(QStringLiteral(R"(^\s*translate\(\s*(-?[0-9.]+)(?:[\s,]+-?[0-9.]+)?\s*\)\s*$)"));
    QXmlStreamReader reader(svg);
    QSize whole;
    QString head;
    QString shared;
    std::vector<QString> groups;
    qint64 before = 0;
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement())
            continue;
        if (head.isEmpty()) {
            whole = PlainSize(reader.attributes());
            if (!whole.isValid())
                return {};
            // One group for each whole cell: a strip 50 wide with pictures of 16 gets 3, and the
            // last 2 units belong to none. A strip narrower than one cell gets no groups, which
            // Open treats as a strip that cannot be cut.
            groups.resize(std::size_t(whole.width() / size));
            // The reader stands just behind the root's start tag, so head holds everything up to
            // and including it. Each piece later needs only a closing tag to be a complete
            // document.
            head = svg.left(reader.characterOffset());
            before = reader.characterOffset();
            continue;
        }
        const QString tag = reader.name().toString();
        const QString transform = reader.attributes().value(QLatin1String("transform")).toString();
        // Moves on to the element's own end tag, so the loop meets only direct children of the
        // root, and characterOffset then marks where the element's text ends.
        reader.skipCurrentElement();
        const QString text = svg.mid(before, reader.characterOffset() - before);
        before = reader.characterOffset();
        if (tag == QLatin1String("defs") || tag == QLatin1String("style") || tag == QLatin1String("title")
            || tag == QLatin1String("desc") || tag == QLatin1String("metadata")) {
            shared += text;
            continue;
        }
        const QRegularExpressionMatch moved = translate.match(transform);
        if (tag != QLatin1String("g") || !moved.hasMatch())
            return {};
        const double x = moved.captured(1).toDouble() / size;
        // The small tolerance keeps a quotient just under a whole number from falling into the
        // cell before. With a size of 16, an offset of 32 gives cell 2, while 24 gives 1.5, which
        // is refused below because it lies on no cell boundary.
        const int index = int(std::floor(x + 1e-6));
        if (index < 0 || std::size_t(index) >= groups.size() || std::abs(x - index) > 1e-6)
            return {};
        // Appended rather than assigned, since several groups may be moved into the same cell.
        // They keep their document order, and so their drawing order.
        groups[std::size_t(index)] += text;
    }
    if (reader.hasError() || head.isEmpty())
        return {};
    StripPieces pieces{whole, {}};
    pieces.pictures.reserve(groups.size());
    // A cell without any group still gets a document, so that the position in the vector stays
    // equal to the picture's index.
    for (const QString& group : groups)
        pieces.pictures.push_back((head + shared + group + QLatin1String("</svg>")).toUtf8());
    return pieces;
}

} // namespace

ImageStrip::ImageStrip(int bitmapId, int size, QRgb maskColor) : m_bitmapId(bitmapId), m_size(size), m_maskColor(maskColor) {}

void ImageStrip::Open()
{
    if (m_opened)
        return;
    // Set before any work, so a missing or unreadable strip is tried once and then stays at a
    // count of 0. Callers must hold m_mutex, as Count and Picture do.
    m_opened = true;
    if (m_size <= 0)
        return;
    // A strip that can be cut is only read here, its pictures drawn one by one; any other is drawn whole.
    QFile file(BitmapPath(m_bitmapId, ".svg"));
    if (file.open(QIODevice::ReadOnly)) {
        StripPieces pieces = SplitIntoPictures(QString::fromUtf8(file.readAll()), m_size);
        if (!pieces.pictures.empty()) {
            m_whole = pieces.whole;
            m_count = int(pieces.pictures.size());
            m_pieces = std::move(pieces.pictures);
            return;
        }
    }
    // Reached with m_pieces still empty, which is how Render knows that it must copy from the
    // raster.
    m_raster = LoadBitmapResource(m_bitmapId);
    m_whole = m_raster.size();
    m_count = m_whole.isValid() && m_whole.height() > 0 ? m_whole.width() / m_size : 0;
}

int ImageStrip::Count()
{
    QMutexLocker locker(&m_mutex);
    Open();
    return m_count;
}

// Expects the mutex to be held, the strip to be open and the index to be below m_count. Picture
// sees to all three.
QImage ImageStrip::Render(int index)
{
    QImage image;
    if (!m_pieces.empty()) {
        image = QImage(m_size, qMin(m_size, m_whole.height()), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        // The picture's own document drawn shifted so that its cell falls on the image.
        QSvgRenderer(m_pieces[std::size_t(index)]).render(&painter, QRectF(-index * m_size, 0, m_whole.width(), m_whole.height()));
    } else {
        // The same cell cut out of the finished raster; a strip lower than m_size gives a picture
        // of the strip's height.
        image = m_raster.copy(index * m_size, 0, m_size, qMin(m_size, m_raster.height()));
    }
    // The mask is compared with plain colour values. In the premultiplied format a half
    // transparent pixel would hold colours already reduced by its alpha.
    image = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Alpha is left out of the comparison, so a pixel of the mask colour is cleared
            // however opaque it is.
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
    // Must come before the lock below: Picture locks the same mutex, which is not recursive, so
    // calling it with the lock held would deadlock.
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
    // An index past the end is not caught here, because asking for the count would open the strip.
    // The engine's isNull answers for that case later.
    if (!strip || index < 0)
        return {};
    return QIcon(new StripIconEngine(strip, index));
}

} // namespace Win32xx
