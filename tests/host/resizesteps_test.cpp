/*
 * Checks the eased list of sizes between a start and a target: both ends are included, values are
 * whole pixels, and a start already close to the target gives an empty list.
 */
#include "desktops/commands/resizesteps.h"

#include <gtest/gtest.h>

TEST(ResizeSteps, EasesFromStartToTheRoundedTarget) {
    const auto sizes = resizeSteps(QSizeF(340, 472), QSizeF(800.4, 600), 12);
    // Twelve steps give thirteen sizes, because the start is the first entry.
    ASSERT_EQ(sizes.size(), 13);
    EXPECT_EQ(sizes.first(), QSize(340, 472));
    EXPECT_EQ(sizes.last(), QSize(800, 600));
    for (qsizetype i = 1; i < sizes.size(); ++i) {
        EXPECT_GE(sizes[i].width(), sizes[i - 1].width());
        EXPECT_GE(sizes[i].height(), sizes[i - 1].height());
    }
    // Fast start, slow end: the first step covers more than the last.
    EXPECT_GT(sizes[1].width() - sizes[0].width(), sizes[12].width() - sizes[11].width());
    // t = 0.5 eases to 0.75 of the way.
    const auto halfway = resizeSteps(QSizeF(0, 0), QSizeF(400, 400), 2);
    // 0.75 * 400 = 300, while a linear ramp would give 200 here.
    EXPECT_EQ(halfway[1], QSize(300, 300));
}

TEST(ResizeSteps, EdgeCases) {
    // The differences are 0.6 and 0.8, both under one pixel.
    EXPECT_TRUE(resizeSteps(QSizeF(340, 472), QSizeF(340.6, 471.2), 12).isEmpty()) << "within 1 px is done";
    EXPECT_EQ(resizeSteps(QSizeF(340, 472), QSizeF(340, 600), 12).size(), 13)
        << "one side differing is enough";
    EXPECT_EQ(resizeSteps(QSizeF(100, 100), QSizeF(200, 50), 1), (QList<QSize>{{100, 100}, {200, 50}}));
}
