#include "SkinQt.h"

#include <QBitmap>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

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
        const QImage image = picture.toImage().convertToFormat(QImage::Format_RGB32);
        it->second = QRegion(QBitmap::fromImage(image.createMaskFromColor(QRgb(colourKey) | 0xFF000000u, Qt::MaskInColor)));
    }
    return it->second;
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
