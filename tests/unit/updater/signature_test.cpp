/*
 * Makes real Ed25519 keys and signatures with OpenSSL and checks the verdict of
 * Verify_Manifest_Signature on them. Two fresh key pairs are made per run, one that signs and one
 * that only supplies a wrong public key. Each table row changes one input of a good combination,
 * so a wrong verdict points to that input.
 */
#include "updater/signature.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

namespace {

// A fresh Ed25519 key pair: the base64 public key and a signer.
struct KeyPair {
    KeyPair() {
        EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
        EVP_PKEY_keygen_init(ctx);
        EVP_PKEY_keygen(ctx, &key);
        EVP_PKEY_CTX_free(ctx);
        unsigned char raw[32];
        // In: the room in the buffer. Out: the bytes written, 32 for an Ed25519 public key.
        size_t len = sizeof raw;
        EVP_PKEY_get_raw_public_key(key, raw, &len);
        publicBase64 = QString::fromLatin1(
            QByteArray(reinterpret_cast<const char*>(raw), qsizetype(len)).toBase64());
    }
    ~KeyPair() { EVP_PKEY_free(key); }
    QByteArray Sign(const QByteArray& data) const {
        EVP_MD_CTX* ctx = EVP_MD_CTX_new();
        // The digest stays null because Ed25519 does its own hashing; it also signs in one call,
        // with no update steps.
        EVP_DigestSignInit(ctx, nullptr, nullptr, nullptr, key);
        unsigned char sig[64];
        size_t len = sizeof sig;
        EVP_DigestSign(ctx, sig, &len, reinterpret_cast<const unsigned char*>(data.constData()),
                       size_t(data.size()));
        EVP_MD_CTX_free(ctx);
        return QByteArray(reinterpret_cast<const char*>(sig), qsizetype(len));
    }
    // Must be null before key generation, which then allocates the key; this initializer runs
    // ahead of the constructor's body.
    EVP_PKEY* key = nullptr;
    QString publicBase64;
};

TEST(Verify_Manifest_Signature, AcceptsOnlyTheKeysSignatureOfTheExactBytes) {
    const KeyPair signer, other;
    const QByteArray manifest = "<root><file name=\"Lobby\" hash=\"00\"/></root>\n";
    const QByteArray sig = signer.Sign(manifest);
    // Changes the lowest bit of the first byte in a copy. The length stays 64, so only the content
    // can make the check fail.
    const QByteArray flipped = QByteArray(sig).replace(0, 1, QByteArray(1, char(sig[0] ^ 1)));

    const struct {
        const char* what;
        QString key;
        QByteArray data;
        QByteArray signature;
        // BadKey is for a key that cannot be used at all: AAAA is proper base64 but decodes to 3
        // bytes, not 32. A well-formed key of another pair gives Invalid.
        SignatureCheck want;
    } cases[] = {
        {"raw", signer.publicBase64, manifest, sig, SignatureCheck::Ok},
        {"base64 text", signer.publicBase64, manifest, sig.toBase64() + "\n", SignatureCheck::Ok},
        {"key with blanks", " " + signer.publicBase64 + " ", manifest, sig, SignatureCheck::Ok},
        {"one byte more", signer.publicBase64, manifest + " ", sig, SignatureCheck::Invalid},
        {"changed signature", signer.publicBase64, manifest, flipped, SignatureCheck::Invalid},
        {"other key", other.publicBase64, manifest, sig, SignatureCheck::Invalid},
        {"empty signature", signer.publicBase64, manifest, {}, SignatureCheck::Invalid},
        {"short signature", signer.publicBase64, manifest, sig.left(63), SignatureCheck::Invalid},
        {"html page", signer.publicBase64, manifest, "<html>404</html>", SignatureCheck::Invalid},
        {"key not base64", "not a key!", manifest, sig, SignatureCheck::BadKey},
        {"key too short", "AAAA", manifest, sig, SignatureCheck::BadKey},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Verify_Manifest_Signature(c.key, c.data, c.signature), c.want) << c.what;
}

}  // namespace
