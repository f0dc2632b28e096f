#pragma once

#include <QByteArray>
#include <QJsonArray>

class CommandRouter;
class QObject;

// The file facility, read side (what the client needs for dropped files): `fs|exists`, `fs|stat`,
// `fs|lstat`, `fs|read_file` (bytes as a number array) and `fs|read_text_file`. Reads run off the
// event loop and stop at a size cap with an error naming it.
namespace FsFacility {
// Larger files are refused rather than turned into a number array the page cannot hold.
inline constexpr qint64 kReadLimit = 128LL * 1024 * 1024;

// Bytes as the page receives them: a list of numbers 0 to 255.
QJsonArray toNumberArray(const QByteArray& bytes);
} // namespace FsFacility

void registerFsFacility(CommandRouter& router, QObject* context, qint64 readLimit = FsFacility::kReadLimit);
