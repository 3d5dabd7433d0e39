/*
 * Checks a file's Ed25519 signature with OpenSSL. The steps run in order: key text, key length,
 * signature file, signed file, verification; the first that fails decides the result. The helpers
 * hand back an empty array for failure, which the length and emptiness checks turn away.
 */
#include "devcfg/detached_signature.h"

#include <openssl/evp.h>

#include <QFile>
#include <memory>

namespace quarin::devcfg {
namespace {

constexpr int kKeyBytes = 32;
constexpr int kSignatureBytes = 64;

// OpenSSL objects must go back through their own free function, not `delete`, on each return path.
struct PkeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct MdCtxFree {
    void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};

QByteArray StrictBase64(const QByteArray& text) {
    // Trimmed first, because the strict mode would stop at a trailing line break. One bad
    // character gives an empty array, not a partial decode.
    const QByteArray::FromBase64Result decoded =
        QByteArray::fromBase64Encoding(text.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    return decoded ? *decoded : QByteArray();
}

}  // namespace

QByteArray ReadSignatureFile(const QString& signaturePath) {
    QFile file(signaturePath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // A signature is tiny; more than a base64 line with a line break is not one.
    const QByteArray content = file.read(256);
    // 64 characters of base64 decode to only 48 bytes, so taking exactly 64 bytes as raw loses no
    // text signature, which needs 88 with padding.
    if (content.size() == kSignatureBytes)
        return content;
    const QByteArray decoded = StrictBase64(content);
    return decoded.size() == kSignatureBytes ? decoded : QByteArray();
}

SignatureCheck VerifyDetachedSignature(const QString& filePath, const QString& signaturePath,
                                       const QString& publicKeyBase64) {
    if (publicKeyBase64.trimmed().isEmpty())
        return SignatureCheck::NoKey;
    const QByteArray key = StrictBase64(publicKeyBase64.toLatin1());
    if (key.size() != kKeyBytes)
        return SignatureCheck::BadKey;
    const QByteArray signature = ReadSignatureFile(signaturePath);
    // An unreadable file and one without a usable signature both arrive here empty, so both count
    // as Missing rather than Invalid.
    if (signature.isEmpty())
        return SignatureCheck::Missing;
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return SignatureCheck::Missing;
    // Ed25519 signs the whole message at once.
    const QByteArray message = file.readAll();

    const std::unique_ptr<EVP_PKEY, PkeyFree> pkey(EVP_PKEY_new_raw_public_key(
        EVP_PKEY_ED25519, nullptr, reinterpret_cast<const unsigned char*>(key.constData()),
        static_cast<std::size_t>(key.size())));
    if (!pkey)
        return SignatureCheck::BadKey;
    const std::unique_ptr<EVP_MD_CTX, MdCtxFree> ctx(EVP_MD_CTX_new());
    if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, pkey.get()) != 1)
        return SignatureCheck::Invalid;
    const int verdict =
        EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(signature.constData()),
                         static_cast<std::size_t>(signature.size()),
                         reinterpret_cast<const unsigned char*>(message.constData()),
                         static_cast<std::size_t>(message.size()));
    // The call can also return a negative value on an error, so only 1 may count; a test for
    // nonzero would accept that error.
    return verdict == 1 ? SignatureCheck::Valid : SignatureCheck::Invalid;
}

}  // namespace quarin::devcfg
