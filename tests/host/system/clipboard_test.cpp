/*
 * Runs the clipboard commands against the real QGuiApplication clipboard: text, HTML with a plain
 * alternative, and images that go in as a byte list or a path and come out as PNG bytes. That
 * clipboard is shared by the whole process, so the fixture clears it before each test. Reading a
 * kind of content that is not there, or writing something that is not an image, gives an error and
 * not an empty value.
 */
#include "commandcall.h"
#include "facilities/clipboard.h"
#include "facilities/fs.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QMimeData>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
class ClipboardFacilityTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerClipboardFacility(router);
        // Content left by an earlier test would break the checks that expect no image.
        QGuiApplication::clipboard()->clear();
    }
    // The sample is made to show up mistakes: 3 by 2 reveals swapped sides, red and blue reveal
    // swapped channels, and the half-transparent and empty pixels reveal lost alpha.
    static QImage sample() {
        QImage image(3, 2, QImage::Format_ARGB32);
        // A new QImage holds uninitialised pixels, so the four that are not set below need a
        // defined value for the comparison.
        image.fill(Qt::transparent);
        image.setPixelColor(0, 0, QColor(255, 0, 0));
        image.setPixelColor(2, 1, QColor(0, 0, 255, 128));
        return image;
    }
    static QByteArray encoded(const QImage& image, const char* format) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, format);
        return bytes;
    }
    // Turns the JSON list of numbers back into bytes, so 137 becomes 0x89, the first byte of a
    // PNG. The checks are EXPECT because ASSERT cannot be used in a function that returns a value;
    // on failure the caller gets a null image.
    QImage readImage() {
        const CommandResult result = callCommand(router, "clipboard-manager|read_image");
        EXPECT_TRUE(result.ok) << result.error.toStdString();
        QByteArray png;
        for (const QJsonValue& byte : result.value.toArray())
            png.append(char(byte.toInt()));
        EXPECT_TRUE(png.startsWith("\x89PNG"));
        // QImage's comparison also looks at the pixel format, and the decoder picks its own, so
        // the result is brought to the sample's format.
        return QImage::fromData(png, "PNG").convertToFormat(QImage::Format_ARGB32);
    }
    CommandRouter router;
};
} // namespace

TEST_F(ClipboardFacilityTest, TextAndHtmlRoundTrip) {
    ASSERT_TRUE(callCommand(router, "clipboard-manager|write_text", {{"text", "岚讯 copy"}}).ok);
    EXPECT_EQ(callCommand(router, "clipboard-manager|read_text").value, QJsonValue("岚讯 copy"));

    ASSERT_TRUE(
        callCommand(router, "clipboard-manager|write_html", {{"html", "<b>bold</b>"}, {"altText", "bold"}})
            .ok);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->html(), "<b>bold</b>");
    // The plain-text reader gets altText, not the markup.
    EXPECT_EQ(callCommand(router, "clipboard-manager|read_text").value, QJsonValue("bold"));

    ASSERT_TRUE(callCommand(router, "clipboard-manager|clear").ok);
    const CommandResult empty = callCommand(router, "clipboard-manager|read_text");
    EXPECT_FALSE(empty.ok);
    EXPECT_EQ(empty.error, "the clipboard holds no text");
}

TEST_F(ClipboardFacilityTest, ImagesGoInAsBytesOrPathAndComeOutAsPng) {
    QTemporaryDir dir;
    const QString bmpPath = dir.filePath("sample.bmp");
    ASSERT_TRUE(sample().save(bmpPath, "BMP"));

    ASSERT_TRUE(callCommand(router, "clipboard-manager|write_image",
                            {{"image", FsFacility::toNumberArray(encoded(sample(), "PNG"))}})
                    .ok);
    // PNG is lossless, so the whole image can be compared, alpha included.
    EXPECT_EQ(readImage(), sample());

    ASSERT_TRUE(callCommand(router, "clipboard-manager|write_image", {{"image", bmpPath}}).ok);
    // The BMP route is checked by one opaque pixel and the size, since the file need not keep the
    // sample's alpha.
    EXPECT_EQ(readImage().pixelColor(0, 0), QColor(255, 0, 0));
    EXPECT_EQ(readImage().size(), QSize(3, 2));
}

// The refusals differ by stage. A bare number, a string element or 300, which does not fit in a
// byte, fails on its shape; 1, 2, 3 is a valid byte list that does not decode; and a path can fail
// to load.
TEST_F(ClipboardFacilityTest, RefusesWhatIsNotAnImage) {
    const struct {
        QJsonObject args;
        const char* error;
    } cases[] = {
        {{{"image", QJsonArray{1, 2, 3}}}, "the image bytes are not an image"},
        {{{"image", QJsonArray{137, 300}}}, "expected a path or a list of bytes"},
        {{{"image", QJsonArray{"x"}}}, "expected a path or a list of bytes"},
        {{{"image", 5}}, "expected a path or a list of bytes"},
        {{{"image", "/nonexistent/picture.png"}}, "failed to load the image file /nonexistent/picture.png"},
    };
    for (const auto& c : cases) {
        const CommandResult result = callCommand(router, "clipboard-manager|write_image", c.args);
        EXPECT_FALSE(result.ok);
        EXPECT_TRUE(result.error.contains(c.error)) << result.error.toStdString();
    }
    // SetUp cleared the clipboard, so this also shows that none of the refused writes put an image
    // there.
    const CommandResult none = callCommand(router, "clipboard-manager|read_image");
    EXPECT_FALSE(none.ok);
    EXPECT_EQ(none.error, "the clipboard holds no image");
}
