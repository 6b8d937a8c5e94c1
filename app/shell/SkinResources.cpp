#include "SkinResources.h"

#include "AreaMask.h"

#include <QImageReader>

#include <algorithm>
#include <utility>

namespace {

const QPixmap& nullPixmap() {
    static const QPixmap none;
    return none;
}

const QImage& nullImage() {
    static const QImage none;
    return none;
}

int bitmapIndex(int id) {
    const auto& ids = SkinResources::kBitmapIds;
    const auto* it = std::find(ids.begin(), ids.end(), id);
    return it == ids.end() ? -1 : static_cast<int>(it - ids.begin());
}

}  // namespace

SkinResources::SkinResources() : darkBrush_(QColor::fromRgb(kDarkBrushColour)) {
    for (int i = 0; i < kFontCount; ++i) {
        QFont f(QString::fromLatin1(kFontFamily));
        // Qt names the font a pixel height; 0 keeps the default size.
        if (i > 0)
            f.setPixelSize(i);
        fonts_[static_cast<std::size_t>(i)] = f;
    }
}

QString SkinResources::bitmapPath(int id, std::size_t scale) {
    const char* suffix = kSkinScales[std::min(scale, kScaleCount - 1)].suffix;
    return QStringLiteral(":/skin/%1%2.png").arg(id).arg(QLatin1String(suffix));
}

bool SkinResources::isBitmapId(int id) {
    return bitmapIndex(id) >= 0;
}

std::size_t SkinResources::scaleFor(qreal ratio) {
    // A ratio a rounding error above a scale still takes that scale.
    for (std::size_t s = 0; s < kScaleCount; ++s)
        if (ratio <= kSkinScales[s].factor + 0.01)
            return s;
    return kScaleCount - 1;
}

void SkinResources::loadBitmaps() {
    // A second call keeps what was read already: the resources did not change meanwhile.
    available_ = true;
}

void SkinResources::releaseBitmaps() {
    available_ = false;
    for (std::size_t s = 0; s < kScaleCount; ++s) {
        bitmaps_[s].fill(QPixmap());
        bitmapTried_[s].fill(false);
        areaMasks_[s].fill(QImage());
        maskTried_[s].fill(false);
    }
}

const QPixmap& SkinResources::scaledBitmap(std::size_t index, std::size_t scale) const {
    if (available_ && !bitmapTried_[scale][index]) {
        bitmapTried_[scale][index] = true;
        // Read through QImageReader rather than QPixmap::load, which would also keep a
        // reference in the global pixmap cache after releaseBitmaps(). A failed read leaves
        // the pixmap null, which is what "missing" means here.
        QImage image = QImageReader(bitmapPath(kBitmapIds[index], scale)).read();
        if (!image.isNull()) {
            image.setDevicePixelRatio(kSkinScales[scale].factor);
            bitmaps_[scale][index] = QPixmap::fromImage(std::move(image));
        }
    }
    return bitmaps_[scale][index];
}

const QPixmap& SkinResources::bitmap(int id, qreal ratio) const {
    const int index = bitmapIndex(id);
    if (index < 0)
        return nullPixmap();
    const auto i = static_cast<std::size_t>(index);
    // The scale that suits the screen; without it a finer one (drawn smaller, still sharp),
    // then a coarser one.
    const std::size_t wanted = scaleFor(ratio);
    for (std::size_t s = wanted; s < kScaleCount; ++s)
        if (const QPixmap& scaled = scaledBitmap(i, s); !scaled.isNull())
            return scaled;
    for (std::size_t s = wanted; s-- > 0;)
        if (const QPixmap& scaled = scaledBitmap(i, s); !scaled.isNull())
            return scaled;
    return nullPixmap();
}

QImage SkinResources::maskSource(std::size_t index, std::size_t scale) const {
    if (bitmapTried_[scale][index])
        return bitmaps_[scale][index].toImage();
    QImage image = QImageReader(bitmapPath(kBitmapIds[index], scale)).read();
    image.setDevicePixelRatio(kSkinScales[scale].factor);
    return image;
}

const QImage& SkinResources::areaMask(int area, qreal ratio) const {
    if (area < 0 || area >= kAreaCount)
        return nullImage();
    const auto a = static_cast<std::size_t>(area);
    const std::size_t scale = scaleFor(ratio);
    if (available_ && !maskTried_[scale][a]) {
        maskTried_[scale][a] = true;
        // Only the mask is drawn: its source picture is read for it and not kept, unless
        // something has asked for the picture itself.
        const auto i = static_cast<std::size_t>(bitmapIndex(kAreaMaskSourceIds[a]));
        QImage mask = makeAreaMask(maskSource(i, scale));
        if (!mask.isNull())
            mask.setDevicePixelRatio(kSkinScales[scale].factor);
        areaMasks_[scale][a] = std::move(mask);
    }
    // A scale whose source is missing falls back to scale 1.
    if (areaMasks_[scale][a].isNull() && scale != 0)
        return areaMask(area, 1);
    return areaMasks_[scale][a];
}

int SkinResources::decodedBitmapCount() const {
    int n = 0;
    for (std::size_t s = 0; s < kScaleCount; ++s)
        for (std::size_t i = 0; i < kBitmapIds.size(); ++i)
            n += bitmapTried_[s][i] && !bitmaps_[s][i].isNull() ? 1 : 0;
    return n;
}

int SkinResources::madeAreaMaskCount() const {
    int n = 0;
    for (const auto& masks : areaMasks_)
        for (const QImage& mask : masks)
            n += mask.isNull() ? 0 : 1;
    return n;
}

const QFont& SkinResources::font(int index) const {
    if (index < 0 || index >= kFontCount)
        index = 0;
    return fonts_[static_cast<std::size_t>(index)];
}
