#pragma once

#include <QPointF>
#include <QString>

class QMimeData;

// Payload of "window://drag-drop": the local paths of the dropped files and where they were dropped
// (physical pixels inside the window); empty when the drop carries no local files.
QString fileDropPayload(const QMimeData& data, QPointF logicalPosition, double scaleFactor);
