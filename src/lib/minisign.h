#pragma once

#include <QByteArray>
#include <QString>

// Checks minisign signatures: Ed25519 over the data itself (legacy "Ed") or over its BLAKE2b-512
// hash ("ED"), plus the signature that binds the trusted comment to it.
namespace Minisign {
// `publicKey` and `signature` are the key and signature files, as they are or base64-encoded whole
// (the form release manifests and settings carry). Returns the empty string when `data` is genuine,
// else why it is not.
QString verify(const QString& publicKey, const QString& signature, const QByteArray& data);
} // namespace Minisign
