#pragma once

#include <QByteArray>
#include <QString>

namespace quarin::devcfg {

enum class SignatureCheck { Valid, NoKey, BadKey, Missing, Invalid };

// Checks the Ed25519 signature of a file against the publisher's public key
// (base64 of its 32 bytes). The signature file holds the 64 signature bytes,
// raw or as base64 text. Only Valid lets a downloaded program run.
SignatureCheck VerifyDetachedSignature(const QString& filePath, const QString& signaturePath,
                                       const QString& publicKeyBase64);

// The signature bytes of a signature file, empty when it holds none.
QByteArray ReadSignatureFile(const QString& signaturePath);

}  // namespace quarin::devcfg
