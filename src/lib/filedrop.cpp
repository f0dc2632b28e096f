/*
 * Turns dragged data into the JSON a page receives, skipping URLs that are not local files.
 */
#include "lib/filedrop.h"

#include "lib/jsontext.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QMimeData>
#include <QUrl>

QString fileDropPayload(const QMimeData& data, QPointF logicalPosition, double scaleFactor) {
    QJsonArray paths;
    for (const QUrl& url : data.urls())
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    if (paths.isEmpty())
        return {};
    // Qt gives logical pixels: (100, 50) at scale 1.5 is sent as (150, 75).
    const QJsonObject position{{"x", logicalPosition.x() * scaleFactor},
                               {"y", logicalPosition.y() * scaleFactor}};
    return orderedObjectText({{"paths", paths}, {"position", position}});
}
