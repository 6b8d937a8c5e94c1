#include "SkinQt.h"

#include <QBitmap>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <map>
#include <utility>

const QRegion& colourKeyShape(const QPixmap& picture, SkinColour colourKey) {
    static const QRegion none;
    if (picture.isNull())
        return none;
    // The pictures come from the skin bundle and live as long as the program: one region each.
    static std::map<std::pair<qint64, SkinColour>, QRegion> shapes;
    auto [it, added] = shapes.try_emplace({picture.cacheKey(), colourKey});
    if (added) {
        // The colour key compares raw pixel words, so the picture must be RGB32 first.
        QImage image = picture.toImage().convertToFormat(QImage::Format_RGB32);
        const qreal ratio = picture.devicePixelRatio();
        if (ratio != 1.0) {
            // One pixel per scale-1 pixel: the key colour where any finer pixel over it holds
            // the key, so no key pixel ever shows inside the shape. (The skin painter cuts a
            // finer picture so that this gives the shape of its scale-1 picture.)
            const QRgb key = QRgb(colourKey) | 0xFF000000u;
            const QSize size = picture.deviceIndependentSize().toSize();
            QImage coarse(size, QImage::Format_RGB32);
            coarse.fill(0xFF000000u);
            for (int y = 0; y < size.height(); ++y) {
                const SkinSpan ys = skinFineSpan(y, ratio);
                for (int x = 0; x < size.width(); ++x) {
                    const SkinSpan xs = skinFineSpan(x, ratio);
                    for (int fy = ys.first; fy <= std::min(ys.last, image.height() - 1); ++fy)
                        for (int fx = xs.first; fx <= std::min(xs.last, image.width() - 1); ++fx)
                            if (image.pixel(fx, fy) == key)
                                coarse.setPixel(x, y, key);
                }
            }
            image = std::move(coarse);
        }
        it->second = QRegion(QBitmap::fromImage(image.createMaskFromColor(QRgb(colourKey) | 0xFF000000u, Qt::MaskInColor)));
    }
    return it->second;
}

void resampleSmoothly(QPainter& painter, qreal pictureRatio) {
    if (painter.device() && !qFuzzyCompare(painter.device()->devicePixelRatio(), pictureRatio))
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
}

void drawPicturePart(QPainter& painter, const QRect& target, const QPixmap& picture, const QRect& source) {
    const qreal ratio = picture.devicePixelRatio();
    const QRectF pixels(source.x() * ratio, source.y() * ratio, source.width() * ratio, source.height() * ratio);
    resampleSmoothly(painter, ratio);
    painter.drawPixmap(QRectF(target), picture, pixels);
}

void drawPicture(QPainter& painter, const QPixmap& picture) {
    resampleSmoothly(painter, picture.devicePixelRatio());
    painter.drawPixmap(0, 0, picture);
}

void centreOnScreen(QWidget& window, const QScreen* screen) {
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    const QSize size = window.size();
    window.move(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
}

void applyEditLook(QWidget& edit) {
    const QColor text = toQColor(kSkinEditText);
    const QColor back = toQColor(kSkinEditBackground);
    QPalette palette = edit.palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Text, text);
        palette.setColor(group, QPalette::Base, back);
        palette.setColor(group, QPalette::Window, back);
    }
    edit.setPalette(palette);
    edit.setAutoFillBackground(true);
    // A style sheet of the window would otherwise override the palette of line edits.
    edit.setStyleSheet(QStringLiteral("QLineEdit, QPlainTextEdit { color: %1; background-color: %2; border: none; }")
                           .arg(text.name(), back.name()));
}
