/*
 * Verifies a minisign signature with libsodium. Both texts are split into lines and their base64
 * lines decoded to exact sizes; then the algorithm and key id are compared, and last come two
 * signature checks, over the data and over the trusted comment. The first step that fails throws a
 * Failure, which verify turns into the returned text, so reaching the end of check is the only
 * success.
 */
#include "lib/minisign.h"

#include <QList>
#include <sodium.h>

namespace {
constexpr int kKeyIdSize = 8;
constexpr int kAlgorithmSize = 2;

// Thrown by the helpers and caught in verify; its text becomes the caller's error message.
struct Failure {
    QString text;
};

// A file's lines; a file given as base64 of its text is decoded first.
QList<QByteArray> fileLines(const QString& text) {
    QByteArray bytes = text.trimmed().toUtf8();
    // Plain files start with this comment line; anything else is taken as base64 of the whole
    // file. Text that is neither decodes to junk, which the line and prefix checks in check()
    // refuse.
    if (!bytes.startsWith("untrusted comment:"))
        bytes = QByteArray::fromBase64(bytes);
    QList<QByteArray> lines = bytes.split('\n');
    // Carriage returns must go, because the trusted comment is signed without its line ending.
    for (QByteArray& line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    return lines;
}

QByteArray decodeBlob(const QByteArray& line, qsizetype size, const char* what) {
    const auto decoded =
        QByteArray::fromBase64Encoding(line.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    // The exact size is what lets check() cut the blob at fixed offsets and hand libsodium raw
    // pointers without lengths.
    if (!decoded || decoded.decoded.size() != size)
        throw Failure{QStringLiteral("malformed %1").arg(QLatin1String(what))};
    return decoded.decoded;
}

// The caller guarantees a signature of crypto_sign_BYTES and a key of crypto_sign_PUBLICKEYBYTES;
// only the message length is passed on.
bool verifyDetached(const QByteArray& signature, const QByteArray& message, const QByteArray& key) {
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature.constData()),
                                       reinterpret_cast<const unsigned char*>(message.constData()),
                                       message.size(),
                                       reinterpret_cast<const unsigned char*>(key.constData())) == 0;
}

QByteArray blake2b512(const QByteArray& data) {
    QByteArray hash(crypto_generichash_BYTES_MAX, '\0');
    crypto_generichash(reinterpret_cast<unsigned char*>(hash.data()), hash.size(),
                       reinterpret_cast<const unsigned char*>(data.constData()), data.size(), nullptr, 0);
    return hash;
}

void check(const QString& publicKey, const QString& signature, const QByteArray& data) {
    // A repeated start returns 1, so only negative values are failures.
    if (sodium_init() < 0)
        throw Failure{QStringLiteral("the signature library could not start")};

    const QList<QByteArray> keyLines = fileLines(publicKey);
    if (keyLines.size() < 2)
        throw Failure{QStringLiteral("malformed public key")};
    const QByteArray key =
        decodeBlob(keyLines[1], kAlgorithmSize + kKeyIdSize + crypto_sign_PUBLICKEYBYTES, "public key");
    // Keys carry "Ed" even when the signature is of the hashed kind "ED".
    if (!key.startsWith("Ed"))
        throw Failure{QStringLiteral("unsupported public key algorithm")};

    const QList<QByteArray> lines = fileLines(signature);
    if (lines.size() < 4 || !lines[2].startsWith("trusted comment: "))
        throw Failure{QStringLiteral("malformed signature")};
    const QByteArray sig = decodeBlob(lines[1], kAlgorithmSize + kKeyIdSize + crypto_sign_BYTES, "signature");
    const QByteArray globalSig = decodeBlob(lines[3], crypto_sign_BYTES, "trusted comment signature");

    const QByteArray algorithm = sig.left(kAlgorithmSize);
    if (algorithm != "Ed" && algorithm != "ED")
        throw Failure{QStringLiteral("unsupported signature algorithm")};
    // The id only tells which key was used; the proof is the check of the signature itself.
    if (sig.mid(kAlgorithmSize, kKeyIdSize) != key.mid(kAlgorithmSize, kKeyIdSize))
        throw Failure{QStringLiteral("the signature was made with a different key")};

    const QByteArray keyBytes = key.mid(kAlgorithmSize + kKeyIdSize);
    const QByteArray signatureBytes = sig.mid(kAlgorithmSize + kKeyIdSize);
    // "ED" signs the 64-byte hash instead of the data, so the same transformation is needed before
    // verifying.
    const QByteArray signedData = algorithm == "ED" ? blake2b512(data) : data;
    if (!verifyDetached(signatureBytes, signedData, keyBytes))
        throw Failure{QStringLiteral("signature verification failed")};

    const QByteArray trustedComment = lines[2].mid(int(qstrlen("trusted comment: ")));
    // The second signature covers the first one's 64 bytes followed by the comment text without
    // its prefix, so a comment cannot be moved to another signature.
    if (!verifyDetached(globalSig, signatureBytes + trustedComment, keyBytes))
        throw Failure{QStringLiteral("trusted comment verification failed")};
}
} // namespace

namespace Minisign {
QString verify(const QString& publicKey, const QString& signature, const QByteArray& data) {
    try {
        check(publicKey, signature, data);
        return {};
    } catch (const Failure& failure) {
        return failure.text;
    }
}
} // namespace Minisign
