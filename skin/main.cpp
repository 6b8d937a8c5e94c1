// kx30-skin-painter: draws every skin bitmap the windows use and writes them as PNG files
// together with the resource collection that rcc packs into KelvaneX30RES.rcc.
//
//   kx30-skin-painter <png-folder> <qrc-file> [--check <folder>]
//
// Every picture is painted at each scale of kSkinScales: the PNGs are named <id><suffix>.png
// (101.png, 101@1.5x.png, 101@2x.png) and appear in the bundle as :/skin/<id><suffix>.png.
// With --check it also writes one composed check image per window (scale 1) for a person to
// look at.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>
#include <QTextStream>

#include <algorithm>
#include <cstdio>

#include "Art.h"
#include "Skins.h"

namespace {

struct ScaledBitmap {
    QString name;  // the file name, <id><suffix>.png
    QImage image;
};

std::vector<skin::SkinBitmap> paintAll() {
    std::vector<skin::SkinBitmap> all;
    for (auto painter : {skin::paintMainWindow, skin::paintKeyMapDialog, skin::paintFirmwareDialog,
                         skin::paintBacklightDialog, skin::paintUnused, skin::paintScrollBar,
                         skin::paintProgressDialog}) {
        for (skin::SkinBitmap& bitmap : painter())
            all.push_back(std::move(bitmap));
    }
    std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
    return all;
}

// Every bitmap at every scale, the scale-1 set first.
std::vector<ScaledBitmap> paintAllScales(std::vector<skin::SkinBitmap>& plain) {
    std::vector<ScaledBitmap> all;
    for (const SkinScale& scale : kSkinScales) {
        skin::setPictureScale(scale.factor);
        std::vector<skin::SkinBitmap> bitmaps = paintAll();
        for (skin::SkinBitmap& bitmap : bitmaps)
            all.push_back({QString::number(bitmap.id) + QLatin1String(scale.suffix) + QStringLiteral(".png"), bitmap.image});
        if (scale.factor == 1.0)
            plain = std::move(bitmaps);
    }
    skin::setPictureScale(1);
    return all;
}

bool writeQrc(const std::vector<ScaledBitmap>& bitmaps, const QString& qrcPath, const QDir& pngDir) {
    QSaveFile file(qrcPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    const QDir qrcDir = QFileInfo(qrcPath).absoluteDir();
    QTextStream out(&file);
    out << "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n<qresource prefix=\"/skin\">\n";
    for (const ScaledBitmap& bitmap : bitmaps)
        out << "  <file alias=\"" << bitmap.name << "\">" << qrcDir.relativeFilePath(pngDir.filePath(bitmap.name)) << "</file>\n";
    out << "</qresource>\n</RCC>\n";
    out.flush();
    return file.commit();
}

}  // namespace

int main(int argc, char** argv) {
    // The painter draws into images only; it never needs a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    const QStringList args = app.arguments();
    if (args.size() != 3 && !(args.size() == 5 && args.at(3) == QLatin1String("--check"))) {
        std::fprintf(stderr, "usage: kx30-skin-painter <png-folder> <qrc-file> [--check <folder>]\n");
        return 2;
    }
    const QDir pngDir(QDir(args.at(1)).absolutePath());
    if (!QDir().mkpath(pngDir.absolutePath())) {
        std::fprintf(stderr, "kx30-skin-painter: cannot create %s\n", qPrintable(pngDir.absolutePath()));
        return 1;
    }

    std::vector<skin::SkinBitmap> plain;
    const std::vector<ScaledBitmap> bitmaps = paintAllScales(plain);
    for (const ScaledBitmap& bitmap : bitmaps) {
        const QString path = pngDir.filePath(bitmap.name);
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || !bitmap.image.save(&file, "PNG") || !file.commit()) {
            std::fprintf(stderr, "kx30-skin-painter: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    if (!writeQrc(bitmaps, args.at(2), pngDir)) {
        std::fprintf(stderr, "kx30-skin-painter: cannot write %s\n", qPrintable(args.at(2)));
        return 1;
    }
    if (args.size() == 5 && !skin::writeCheckImages(plain, args.at(4))) {
        std::fprintf(stderr, "kx30-skin-painter: cannot write the check images to %s\n", qPrintable(args.at(4)));
        return 1;
    }
    return 0;
}
