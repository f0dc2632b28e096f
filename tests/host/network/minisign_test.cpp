/*
 * Checks signature verification against keys and signatures that the real minisign tool makes
 * afresh for each test. Verification reports through a string: empty for a genuine package,
 * otherwise the reason for the refusal. One test feeds it genuine input in the accepted formats
 * and encodings; the other changes one input at a time and expects the matching reason.
 */
#include "lib/minisign.h"
#include "minisignfixture.h"

#include <gtest/gtest.h>

namespace {
class MinisignTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(keys.generate("release")) << "the minisign tool is needed (scripts/install-deps)";
        ASSERT_TRUE(keys.generate("other"));
        publicKey = QString::fromUtf8(keys.publicKey("release"));
    }

    MinisignFixture keys;
    QString publicKey;
    const QByteArray package = QByteArray("#!/bin/sh\necho new version\n").repeated(100);
};

QString base64(const QByteArray& text) {
    return QString::fromLatin1(text.toBase64());
}

// Replaces one line of a signature file.
QByteArray withLine(const QByteArray& signature, int index, const QByteArray& line) {
    QList<QByteArray> lines = signature.split('\n');
    lines[index] = line;
    return lines.join('\n');
}
} // namespace

TEST_F(MinisignTest, AcceptsGenuinePackagesInBothSignatureFormatsAndEncodings) {
    const QByteArray prehashed = keys.sign("release", package);
    const QByteArray legacy = keys.sign("release", package, true);
    ASSERT_FALSE(prehashed.isEmpty());
    ASSERT_FALSE(legacy.isEmpty());
    // Three base64 characters carry 18 bits, enough for the two-letter algorithm tag that opens
    // the signature. This proves that the legacy switch really produced another format, so the
    // loop below covers both.
    ASSERT_NE(prehashed.split('\n')[1].left(3), legacy.split('\n')[1].left(3)) << "ED and Ed differ";
    for (const QString& signature :
         {QString::fromUtf8(prehashed), QString::fromUtf8(legacy), base64(prehashed)}) {
        EXPECT_EQ(Minisign::verify(publicKey, signature, package), QString()) << signature.toStdString();
        // The key is accepted as the plain text of the .pub file and as base64 of that whole text.
        EXPECT_EQ(Minisign::verify(base64(publicKey.toUtf8()), signature, package), QString());
    }
}

TEST_F(MinisignTest, RefusesWhatTheReleaseKeyDidNotSign) {
    const QByteArray signature = keys.sign("release", package);
    const QByteArray legacySignature = keys.sign("release", package, true);
    QByteArray tampered = package;
    // Index 10 is the 'e' of the first echo, after nine characters and a newline. The length stays
    // the same, so only the content can give the change away.
    tampered[10] = 'X';
    const QByteArray commentLine = signature.split('\n')[2];
    // Each case spoils a single input and leaves the others genuine, so the error names the check
    // that caught it. The edited trusted comment leaves the package signature valid and must
    // therefore fail with its own message.
    const struct {
        const char* what;
        QString key;
        QByteArray signature;
        QByteArray data;
        const char* error;
    } cases[] = {
        {"tampered package", publicKey, signature, tampered, "signature verification failed"},
        {"tampered package, legacy", publicKey, legacySignature, tampered, "signature verification failed"},
        {"truncated package", publicKey, signature, package.chopped(1), "signature verification failed"},
        {"tampered trusted comment", publicKey, withLine(signature, 2, commentLine + "!"), package,
         "trusted comment verification failed"},
        {"signed by another key", publicKey, keys.sign("other", package), package,
         "the signature was made with a different key"},
        {"not a signature file", publicKey, "just text", package, "malformed signature"},
        {"signature line not base64", publicKey, withLine(signature, 1, "@@@@"), package,
         "malformed signature"},
        {"trusted comment missing", publicKey, withLine(signature, 2, "no comment"), package,
         "malformed signature"},
        {"no key", QString(), signature, package, "malformed public key"},
        {"key of the wrong size", "untrusted comment: x\nRWQ=", signature, package, "malformed public key"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Minisign::verify(c.key, QString::fromUtf8(c.signature), c.data), QLatin1String(c.error))
            << c.what;
}
