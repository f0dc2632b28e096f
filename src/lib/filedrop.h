#pragma once

#include <QPointF>
#include <QString>

class QMimeData;

// The events a window's page receives while local files are dragged over it.
namespace FileDragEvent {
inline constexpr auto kEnter = "window://drag-enter";
inline constexpr auto kLeave = "window://drag-leave";
inline constexpr auto kDrop = "window://drag-drop";
} // namespace FileDragEvent

// Payload of "window://drag-enter" and "window://drag-drop": the local paths of the dragged files
// and where the pointer is (physical pixels inside the window); empty when the drag carries no
// local files.
QString fileDropPayload(const QMimeData& data, QPointF logicalPosition, double scaleFactor);
