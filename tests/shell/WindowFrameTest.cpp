// Moving and resizing a skinned window by hand, as it goes where no window manager takes
// the drag over (the offscreen platform here).
#include <gtest/gtest.h>

#include <QWidget>

#include "shell/WindowFrame.h"

namespace {

constexpr QRect kStart{100, 80, 400, 300};
constexpr QSize kMinimum{120, 90};

struct DragCase {
    const char* name;
    HitArea area;
    QPoint by;        // how far the pointer goes with the button held
    QRect expected;  // the window's geometry afterwards
};

void PrintTo(const DragCase& c, std::ostream* os) { *os << c.name; }

class FrameDragTest : public ::testing::TestWithParam<DragCase> {};

TEST_P(FrameDragTest, TheWindowFollowsThePointerAndTheReleaseIsNoClick) {
    const DragCase& c = GetParam();
    QWidget window;
    window.setWindowFlag(Qt::FramelessWindowHint);
    window.setGeometry(kStart);
    window.show();
    FrameDrag drag(kMinimum);
    const QPoint press = kStart.topLeft() + QPoint(50, 50);
    drag.begin(window, c.area, press);
    EXPECT_TRUE(drag.active());
    EXPECT_TRUE(drag.follow(window, press + c.by / 2, Qt::LeftButton));
    EXPECT_TRUE(drag.follow(window, press + c.by, Qt::LeftButton));
    EXPECT_EQ(window.geometry(), c.expected);
    EXPECT_TRUE(drag.end());
    EXPECT_FALSE(drag.active());
    EXPECT_FALSE(drag.end()) << "a second release ended a drag again";
}

INSTANTIATE_TEST_SUITE_P(
    Areas, FrameDragTest,
    ::testing::Values(DragCase{"Move", HitArea::Caption, {30, -20}, kStart.translated(30, -20)},
                      DragCase{"Right", HitArea::Right, {40, 25}, QRect(kStart.topLeft(), QSize(440, 300))},
                      DragCase{"Bottom", HitArea::Bottom, {40, 25}, QRect(kStart.topLeft(), QSize(400, 325))},
                      DragCase{"Corner", HitArea::BottomRight, {-40, -25}, QRect(kStart.topLeft(), QSize(360, 275))},
                      DragCase{"NeverBelowTheMinimum", HitArea::BottomRight, {-1000, -1000},
                               QRect(kStart.topLeft(), kMinimum)}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(FrameDrag, APressOnAnItemStartsNothing) {
    QWidget window;
    window.setGeometry(kStart);
    FrameDrag drag(kMinimum);
    drag.begin(window, HitArea::Client, kStart.center());
    EXPECT_FALSE(drag.active());
    EXPECT_FALSE(drag.follow(window, kStart.center() + QPoint(30, 30), Qt::LeftButton));
    EXPECT_EQ(window.geometry(), kStart);
    EXPECT_FALSE(drag.end());
}

// The release went to another window: the next move without the button ends the drag, and
// the window stays where it was taken.
TEST(FrameDrag, AMoveWithoutTheButtonEndsTheDrag) {
    QWidget window;
    window.setWindowFlag(Qt::FramelessWindowHint);
    window.setGeometry(kStart);
    window.show();
    FrameDrag drag(kMinimum);
    drag.begin(window, HitArea::Caption, QPoint(150, 130));
    ASSERT_TRUE(drag.follow(window, QPoint(160, 130), Qt::LeftButton));
    EXPECT_FALSE(drag.follow(window, QPoint(300, 300), Qt::NoButton));
    EXPECT_FALSE(drag.active());
    EXPECT_EQ(window.geometry(), kStart.translated(10, 0));
    EXPECT_FALSE(drag.end());
}

TEST(HitArea, TheBandsShowWhichWayTheyResize) {
    EXPECT_EQ(cursorOf(HitArea::Right), Qt::SizeHorCursor);
    EXPECT_EQ(cursorOf(HitArea::Bottom), Qt::SizeVerCursor);
    EXPECT_EQ(cursorOf(HitArea::BottomRight), Qt::SizeFDiagCursor);
    EXPECT_EQ(cursorOf(HitArea::Caption), Qt::ArrowCursor);
    EXPECT_EQ(edgesOf(HitArea::BottomRight), Qt::RightEdge | Qt::BottomEdge);
    EXPECT_EQ(edgesOf(HitArea::Caption), Qt::Edges());
}

}  // namespace
