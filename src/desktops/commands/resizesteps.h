#pragma once

#include <QList>
#include <QSize>
#include <QSizeF>

// The sizes of an eased resize from `start` to `target`: steps + 1 sizes, fast at first and slow
// at the end (t × (2 − t)), the last one the rounded target. Empty when already there (within 1 px).
QList<QSize> resizeSteps(QSizeF start, QSizeF target, int steps);
