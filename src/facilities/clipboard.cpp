/*
 * Exposes the system clipboard as synchronous commands. Handlers that take arguments read them
 * through CommandArgs and stop on a recorded failure before they touch the clipboard. There is one
 * clipboard for the whole GUI application, so a QGuiApplication must exist when a command runs.
 * Images come in as a path or as encoded bytes and go out as PNG.
 */
#include "facilities/clipboard.h"

#include "facilities/fs.h"
#include "lib/commandargs.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QMimeData>

namespace {
QClipboard* clipboard() {
    return QGuiApplication::clipboard();
}

// The image argument: a path to an image file, or the bytes of an encoded image.
QImage imageArgument(CommandArgs& args, QString* error) {
    // Failures leave here in two ways: a missing or wrongly shaped argument is recorded in args,
    // while a well-formed one that cannot be decoded sets *error. The caller must check both
    // before it uses the image.
    const QJsonValue value = args.call().args.value("image");
    QImage image;
    if (value.isUndefined() || value.isNull()) {
        args.string("image"); // records the missing argument
        return image;
    }
    if (value.isString()) {
        if (!image.load(value.toString()))
            *error = QStringLiteral("failed to load the image file ") + value.toString();
        return image;
    }
    if (!value.isArray()) {
        args.fail("image", "a path or a list of bytes");
        return image;
    }
    QByteArray bytes;
    for (const QJsonValue& item : value.toArray()) {
        const int byte = item.toInt(-1);
        // toInt(-1) gives -1 for whatever is not a whole number, so "12" and 1.5 are refused as
        // negative, and 256 fails the upper bound.
        if (!item.isDouble() || byte < 0 || byte > 255 || item.toDouble() != byte) {
            args.fail("image", "a path or a list of bytes");
            return image;
        }
        bytes.append(char(byte));
    }
    if (!image.loadFromData(bytes))
        *error = QStringLiteral("the image bytes are not an image this program can read");
    return image;
}

QJsonArray pngBytes(const QImage& image) {
    QByteArray png;
    // The buffer writes straight into png, which holds the whole encoding once save() returns.
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return FsFacility::toNumberArray(png);
}
} // namespace

void registerClipboardFacility(CommandRouter& router) {
    router.addSync("clipboard-manager|read_text", CommandAccess::Facility, [](const CommandCall&) {
        const QMimeData* data = clipboard()->mimeData();
        if (!data || !data->hasText())
            return CommandResult::failure(QStringLiteral("the clipboard holds no text"));
        return CommandResult::success(data->text());
    });
    router.addSync("clipboard-manager|write_text", CommandAccess::Facility, [](const CommandCall& call) {
        CommandArgs args(call);
        const QString text = args.string("text");
        if (!args.ok())
            return args.failure();
        clipboard()->setText(text);
        return CommandResult::success();
    });
    router.addSync("clipboard-manager|write_html", CommandAccess::Facility, [](const CommandCall& call) {
        CommandArgs args(call);
        const QString html = args.string("html");
        const QString altText = args.optionalString("altText");
        if (!args.ok())
            return args.failure();
        auto* data = new QMimeData; // the clipboard takes ownership
        data->setHtml(html);
        // A missing and an empty altText are treated alike: no plain-text format is set beside the
        // HTML.
        if (!altText.isEmpty())
            data->setText(altText);
        clipboard()->setMimeData(data);
        return CommandResult::success();
    });
    router.addSync("clipboard-manager|write_image", CommandAccess::Facility, [](const CommandCall& call) {
        CommandArgs args(call);
        QString error;
        const QImage image = imageArgument(args, &error);
        if (!args.ok())
            return args.failure();
        // Checked after args, because an empty error text does not mean that the argument was
        // accepted.
        if (!error.isEmpty())
            return CommandResult::failure(error);
        clipboard()->setImage(image);
        return CommandResult::success();
    });
    router.addSync("clipboard-manager|read_image", CommandAccess::Facility, [](const CommandCall&) {
        const QImage image = clipboard()->image();
        // Refused before encoding, so a caller gets a failure rather than an empty byte list.
        if (image.isNull())
            return CommandResult::failure(QStringLiteral("the clipboard holds no image"));
        return CommandResult::success(pngBytes(image));
    });
    router.addSync("clipboard-manager|clear", CommandAccess::Facility, [](const CommandCall&) {
        clipboard()->clear();
        return CommandResult::success();
    });
}
