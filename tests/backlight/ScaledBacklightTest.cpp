// The backlight window on a screen of device-pixel ratio 1, 1.5 or 2 (the executable runs once
// per QT_SCALE_FACTOR): its shape stays that of its scale-1 picture, its background is the
// picture of the screen's scale copied pixel for pixel, and the areas' colours follow the
// masks of that scale, so nothing is drawn from a coarser picture and blown up.
#include <gtest/gtest.h>

#include <QBitmap>

#include "backlight/CVelaDialogBkLightSettings.h"
#include "shell/SkinQt.h"
#include "tests/support/FakeShellServices.h"
#include "tests/transfer/TransferUiSupport.h"
#include "transfer/TransferRunner.h"

using namespace std::chrono_literals;
using namespace kx30uitest;

namespace {

// The ratio the run was started for.
qreal expectedRatio() {
    bool ok = false;
    const qreal factor = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
    return ok ? factor : 1.0;
}

const QColor kAreaOne(13, 200, 97);  // no other pixel of the window has it

class ScaledBacklight : public ::testing::Test {
protected:
    void SetUp() override {
        configuration = makeConfiguration(false);
        for (std::size_t i = 3; i < 15; ++i)
            configuration->backlight[i] = 0;
        configuration->backlight[3] = std::uint8_t(kAreaOne.red());
        configuration->backlight[4] = std::uint8_t(kAreaOne.green());
        configuration->backlight[5] = std::uint8_t(kAreaOne.blue());
        runner = std::make_unique<TransferRunner>(*configuration);
        window = std::make_unique<CVelaDialogBkLightSettings>(*configuration, skin(), fakes.services, *runner);
        window->setWaits({0ms, 0ms});
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        ASSERT_EQ(window->devicePixelRatio(), expectedRatio());
    }
    void TearDown() override {
        window.reset();
        runner.reset();
        configuration.reset();
    }

    std::unique_ptr<KeyboardConfiguration> configuration;
    std::unique_ptr<TransferRunner> runner;
    FakeShellServices fakes = makeFakeShellServices();
    std::unique_ptr<CVelaDialogBkLightSettings> window;
};

TEST_F(ScaledBacklight, IsShapedInItsOwnCoordinatesAsAtScaleOne) {
    const QRegion shape = window->mask();
    const int w = kBacklightSkinSize.width;
    const int h = kBacklightSkinSize.height;
    ASSERT_EQ(window->size(), QSize(w, h));
    for (QPoint corner : {QPoint(0, 0), QPoint(2, 2), QPoint(w - 1, 0), QPoint(0, h - 1), QPoint(w - 3, h - 3)})
        EXPECT_FALSE(shape.contains(corner)) << "cut-out corner " << corner.x() << "," << corner.y();
    for (QPoint frame : {QPoint(w / 2, 0), QPoint(0, h / 2), QPoint(w - 1, h / 2), QPoint(w / 2, h - 1), QPoint(8, 8)})
        EXPECT_TRUE(shape.contains(frame)) << "frame " << frame.x() << "," << frame.y();
    EXPECT_EQ(shape, colourKeyShape(skin().bitmap(kBacklightBackgroundBitmap), kSkinKeyBlue));
}

TEST_F(ScaledBacklight, DrawsThePictureAndTheAreasAtTheScreensResolution) {
    const qreal ratio = expectedRatio();
    const QImage drawn = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(drawn.width(), qCeil(kBacklightSkinSize.width * ratio));
    const QImage picture = skin().bitmap(kBacklightBackgroundBitmap, ratio).toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(picture.devicePixelRatio(), ratio);
    // The brand corner, free of texts and areas: a pixel-for-pixel copy of the fine picture.
    const QRect corner(0, 0, int(90 * ratio), int(48 * ratio));
    int differing = 0;
    for (int y = corner.top(); y <= corner.bottom(); ++y)
        for (int x = corner.left(); x <= corner.right(); ++x)
            differing += drawn.pixel(x, y) != picture.pixel(x, y);
    EXPECT_EQ(differing, 0);

    // Area 1's colour lies on exactly the fine mask's key pixels of its keys.
    const QImage& mask = skin().areaMask(0, ratio);
    ASSERT_EQ(mask.devicePixelRatio(), ratio);
    int keyPixels = 0;
    int mismatches = 0;
    for (int k = 0; k < kBacklightKeyCount; ++k) {
        if (kBacklightKeys[k].area != 1)
            continue;
        const SkinRect r = kBacklightKeys[k].rect;
        for (int y = int(r.top * ratio) + 1; y < int(r.bottom * ratio) - 1; ++y)
            for (int x = int(r.left * ratio) + 1; x < int(r.right * ratio) - 1; ++x) {
                const bool key = (mask.pixel(x, y) & 0xFFFFFFu) == kSkinMaskKey;
                keyPixels += key;
                mismatches += key != (QColor(drawn.pixel(x, y)) == kAreaOne);
            }
    }
    EXPECT_GT(keyPixels, 0);
    EXPECT_EQ(mismatches, 0);
}

}  // namespace
