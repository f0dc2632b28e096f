/*
 * Checks the JSON built from dropped data: local files are listed, other addresses left out, and
 * the position scaled to physical pixels.
 */
#include "lib/filedrop.h"

#include <QMimeData>
#include <QUrl>
#include <gtest/gtest.h>

TEST(FileDrop, ReportsLocalPathsInPhysicalPixels) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile("/tmp/a b.png"), QUrl("https://example.com/x.png"),
                  QUrl::fromLocalFile("/home/u/文件.txt")});
    // At scale 2.0 the position (10, 20.5) becomes (20, 41).
    EXPECT_EQ(fileDropPayload(data, QPointF(10, 20.5), 2.0),
              R"({"paths":["/tmp/a b.png","/home/u/文件.txt"],"position":{"x":20,"y":41}})");
}

TEST(FileDrop, DropsWithoutLocalFilesAreNotReported) {
    QMimeData text;
    text.setText("hello");
    // Empty text, not JSON with an empty path list, means there is nothing to report.
    EXPECT_TRUE(fileDropPayload(text, QPointF(), 1.0).isEmpty());
    QMimeData remote;
    remote.setUrls({QUrl("https://example.com/x.png")});
    EXPECT_TRUE(fileDropPayload(remote, QPointF(), 1.0).isEmpty());
}
