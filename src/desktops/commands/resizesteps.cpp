/*
 * Samples a quadratic ease-out between two sizes, rounding width and height separately to whole
 * pixels.
 */
#include "desktops/commands/resizesteps.h"

#include <cmath>

QList<QSize> resizeSteps(QSizeF start, QSizeF target, int steps) {
    if (std::abs(start.width() - target.width()) < 1 && std::abs(start.height() - target.height()) < 1)
        return {};
    QList<QSize> sizes;
    for (int i = 0; i <= steps; ++i) {
        const double t = double(i) / steps;
        // Halfway through, t = 0.5 gives 0.75, so a width going from 100 to 200 is already 175.
        const double eased = t * (2 - t);
        sizes.append(QSize(int(std::lround(start.width() + (target.width() - start.width()) * eased)),
                           int(std::lround(start.height() + (target.height() - start.height()) * eased))));
    }
    return sizes;
}
