/*
 * Makes a fresh Ed25519 key pair in memory for each object, hands out the public half as base64
 * and signs messages with the private half; two objects stand for two different signers.
 */
#pragma once

#include <openssl/evp.h>

#include <QByteArray>
#include <QString>
#include <memory>

namespace quarin::test {

// A publisher key pair made for the test only.
class TestPublisher {
public:
    TestPublisher() {
        std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> ctx(
            EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr), &EVP_PKEY_CTX_free);
        EVP_PKEY* made = nullptr;
        if (ctx && EVP_PKEY_keygen_init(ctx.get()) == 1)
            EVP_PKEY_keygen(ctx.get(), &made);
        // If the context or its setup fails, made is still null and key_ stays empty.
        key_.reset(made);
    }
    QString PublicKey() const {
        // A raw Ed25519 public key is 32 bytes, which makes 44 characters in base64.
        QByteArray raw(32, '\0');
        std::size_t length = 32;
        EVP_PKEY_get_raw_public_key(key_.get(), reinterpret_cast<unsigned char*>(raw.data()),
                                    &length);
        return QString::fromLatin1(raw.toBase64());
    }
    QByteArray Sign(const QByteArray& message) const {
        std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(),
                                                                    &EVP_MD_CTX_free);
        QByteArray signature(64, '\0');
        std::size_t length = 64;
        // Ed25519 does its own hashing, so no digest is named and the message is signed in one
        // call.
        EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key_.get());
        EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(signature.data()), &length,
                       reinterpret_cast<const unsigned char*>(message.constData()),
                       static_cast<std::size_t>(message.size()));
        return signature;
    }

private:
    struct Free {
        void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
    };
    std::unique_ptr<EVP_PKEY, Free> key_;
};

}  // namespace quarin::test
