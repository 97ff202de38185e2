// SPDX-License-Identifier: GPL-3.0-or-later
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "ui/widgets/eb_slider.h"
#include "ui/widgets/ncommand.h"

namespace vx {
namespace {

// The contrast slider as the main window has it: 1..8, thumb 150 twips.
struct ContrastSlider : ::testing::Test {
    // At 15 twips per pixel, the 120-pixel width is 1800 twips and the 150-twip thumb is 10
    // pixels; the tests' numbers all use that scale.
    ContrastSlider() {
        slider.resize(120, 24);
        slider.setMin(1);
        slider.setMax(8);
        slider.setSliderWidth(150);
        slider.setValue(4);
        slider.show();
    }
    EBSlider slider;
};

TEST_F(ContrastSlider, ClampsAndRaisesChangedOnEveryAssignment) {
    // setValue clamps 0 to 1 and 12 to 8. Changed is raised on every call, even when the value
    // stays 8, hence three.
    QSignalSpy changed(&slider, &EBSlider::Changed);
    slider.setValue(0);
    EXPECT_EQ(slider.Value(), 1);
    slider.setValue(12);
    EXPECT_EQ(slider.Value(), 8);
    slider.setValue(8);  // the same value again
    EXPECT_EQ(changed.count(), 3);
}

TEST_F(ContrastSlider, ThumbFollowsTheValue) {
    // (Value - Min) * (width - thumb) / (Max - Min), in twips: 1800 - 150 = 1650 over 7 steps.
    slider.setValue(1);
    EXPECT_EQ(slider.thumb()->x(), 0);
    slider.setValue(8);
    // Value 8 places the thumb at 1650 twips, which is 110 pixels.
    EXPECT_EQ(slider.thumb()->x(), 110);
    slider.setValue(4);
    // 3 × 1650 / 7 is about 707 twips; divided by 15 that is 47.1 pixels, truncated to 47.
    EXPECT_EQ(slider.thumb()->x(), int(3 * 1650.0 / 7 / 15));
    EXPECT_EQ(slider.thumb()->width(), 10);
}

TEST_F(ContrastSlider, ClickingTheTrackPositionsTheThumbAndValue) {
    QSignalSpy changed(&slider, &EBSlider::Changed);
    // Clicks near either end clamp to the range's ends, thumb at 0 or 110.
    QTest::mouseClick(&slider, Qt::LeftButton, {}, QPoint(2, 12));
    EXPECT_EQ(slider.thumb()->x(), 0);
    EXPECT_EQ(slider.Value(), 1);
    QTest::mouseClick(&slider, Qt::LeftButton, {}, QPoint(119, 12));
    EXPECT_EQ(slider.Value(), 8);
    EXPECT_EQ(slider.thumb()->x(), 110);
    // p = round(60 * 15 - 75) \ 15 * 15 = 825 twips; the scale 1650 / 7 taken in single
    // precision makes 825 / scale a hair above 3.5, so the value rounds to 5.
    QTest::mouseClick(&slider, Qt::LeftButton, {}, QPoint(60, 12));
    EXPECT_EQ(slider.Value(), 5);
    // The thumb stays at the clicked p, 825 twips or 55 pixels, rather than being recomputed from
    // value 5, which by the formula above would give 62.
    EXPECT_EQ(slider.thumb()->x(), 55);
    // One Changed per click.
    EXPECT_EQ(changed.count(), 3);
}

TEST_F(ContrastSlider, PressingTheThumbLeavesItWhereItIs) {
    QSignalSpy changed(&slider, &EBSlider::Changed);
    const int x = slider.thumb()->x();
    // Near the thumb's right edge: as a track click this would centre the
    // thumb there.
    QTest::mouseClick(slider.thumb(), Qt::LeftButton, {}, QPoint(slider.thumb()->width() - 1, 5));
    EXPECT_EQ(slider.thumb()->x(), x);
    EXPECT_EQ(slider.Value(), 4);
    EXPECT_EQ(changed.count(), 0);

    // Dragging it still moves it: the mouse 35 pixels into the thumb puts
    // it at 47 + 35 - 5 = 77 pixels, value 1155 / (1650 / 7) + 1 = 5.9 -> 6.
    QTest::mousePress(slider.thumb(), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseMove(slider.thumb(), QPoint(35, 5));
    QTest::mouseRelease(slider.thumb(), Qt::LeftButton, {}, QPoint(35, 5));
    EXPECT_EQ(slider.thumb()->x(), 77);
    EXPECT_EQ(slider.Value(), 6);
    // The drag raises Changed once, on the move to value 6.
    EXPECT_EQ(changed.count(), 1);
}

// setMin and setMax pull the value inside the range without raising Changed. Bounds that would
// invert the range are ignored, but equal bounds are allowed.
TEST(EBSlider, MinAndMaxKeepTheValueInsideWithoutChanged) {
    EBSlider s;
    s.resize(200, 20);
    QSignalSpy changed(&s, &EBSlider::Changed);
    s.setMin(60);
    EXPECT_EQ(s.Value(), 60);
    s.setMax(70);
    EXPECT_EQ(s.Value(), 60);
    s.setMax(50);  // not above Min: ignored
    EXPECT_EQ(s.Max(), 70);
    s.setMin(80);  // above Max: ignored
    EXPECT_EQ(s.Min(), 60);
    EXPECT_EQ(changed.count(), 0);
}

// When Min equals Max, a value change leaves the thumb where it was.
TEST(EBSlider, EqualMinAndMaxDoNotMoveTheThumb) {
    EBSlider s;
    s.resize(200, 20);
    s.setMin(0);
    s.setMax(100);
    s.setValue(50);
    const int x = s.thumb()->x();
    s.setMin(100);  // equal to Max: allowed; the value rises to it, the thumb stays
    EXPECT_EQ(s.Value(), 100);
    s.setValue(100);
    EXPECT_EQ(s.thumb()->x(), x);
    EBSlider flat;
    flat.resize(200, 20);
    flat.setMax(1);
    flat.setMin(1);
    const int before = flat.thumb()->x();
    flat.setValue(5);
    EXPECT_EQ(flat.Value(), 1);
    EXPECT_EQ(flat.thumb()->x(), before);
    // A track click with Min equal to Max must not divide by Max - Min.
    QTest::mouseClick(&flat, Qt::LeftButton, {}, QPoint(150, 10));  // no division by zero
}

TEST(EBSlider, SliderWidthMustBeShorterThanTheTrack) {
    EBSlider s;
    s.resize(100, 20);
    // 1500 twips is 100 pixels, the full track width, so the width is not set, and SliderWidth
    // reports 315.
    s.setSliderWidth(1500);  // 100 pixels: not shorter
    EXPECT_EQ(s.SliderWidth(), 315);
    // 300 twips is 20 pixels.
    s.setSliderWidth(300);
    EXPECT_EQ(s.thumb()->width(), 20);
}

// The caption takes UpColor while the button is up, DnColor while pressed, and grey while
// disabled. Clicks are not raised while the button is disabled.
TEST(Ncommand, CaptionColoursAndDisabledClicks) {
    Ncommand b;
    b.setCaption("OK");
    b.resize(96, 34);
    b.show();
    EXPECT_EQ(b.caption_color(), QColor(255, 255, 255));
    QSignalSpy clicks(&b, &Ncommand::Click);
    QTest::mousePress(&b, Qt::LeftButton);
    EXPECT_EQ(b.caption_color(), QColor(0, 0, 0));
    QTest::mouseRelease(&b, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 1);
    b.setEnabled(false);
    EXPECT_EQ(b.caption_color(), QColor(192, 192, 192));
    QTest::mouseClick(&b, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 1);
    b.setEnabled(true);
    b.setUpColor(QColor(1, 2, 3));
    EXPECT_EQ(b.caption_color(), QColor(1, 2, 3));
}

// The properties are reachable by name through Qt's property system. setProperty returns true only
// for a declared property, so the check also shows that "Font" is declared and applied to the
// widget's font.
TEST(Ncommand, PropertiesByTheirNamesWithTheirDefaults) {
    Ncommand b;
    EXPECT_EQ(b.property("Caption").toString(), "Ncommand");
    EXPECT_EQ(b.property("UpColor").value<QColor>(), QColor(255, 255, 255));
    EXPECT_EQ(b.property("DnColor").value<QColor>(), QColor(0, 0, 0));
    EXPECT_TRUE(b.property("Enabled").toBool());
    QFont f = b.property("Font").value<QFont>();
    f.setPointSize(f.pointSize() + 7);
    EXPECT_TRUE(b.setProperty("Font", f));
    EXPECT_EQ(b.font().pointSize(), f.pointSize());
}

TEST(Ncommand, CaptionIsCentred) {
    Ncommand b;
    b.setCaption("OK");
    b.resize(97, 35);
    const QFontMetrics fm(b.font());
    // The caption's origin centres it, rounding halves up with floor(x / 2 + 0.5); the odd sizes
    // 97 by 35 make that rounding matter.
    EXPECT_EQ(b.caption_origin().x(), int(std::floor((97 - fm.horizontalAdvance("OK")) / 2.0 + 0.5)));
    EXPECT_EQ(b.caption_origin().y(), int(std::floor((35 - fm.height()) / 2.0 + 0.5)));
}

TEST(Close, KeepsItsSizeAndClicks) {
    Close c;
    c.resize(100, 100);
    // Close ignores the requested size and keeps 17 by 18.
    EXPECT_EQ(c.size(), QSize(17, 18));
    QSignalSpy clicks(&c, &Close::Click);
    c.show();
    QTest::mouseClick(&c, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 1);
}

}  // namespace
}  // namespace vx
