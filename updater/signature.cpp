/*
 * Checks an Ed25519 signature over the manifest's bytes with OpenSSL. Key and signature are
 * brought to raw bytes and measured first, then the whole message is verified in one call. A key
 * that cannot be used gives BadKey; whatever fails later gives Invalid.
 */
#include "updater/signature.h"

#include <openssl/evp.h>

#include <memory>

namespace {

constexpr qsizetype kKeySize = 32;
constexpr qsizetype kSignatureSize = 64;

// Surrounding white space, such as a final line break, is allowed. Bad text yields an empty array,
// which then fails the size checks of the callers.
QByteArray Strict_Base64(const QByteArray& text) {
    const auto decoded = QByteArray::fromBase64Encoding(
        text.trimmed(), QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    return decoded ? *decoded : QByteArray();
}

// Deleters for unique_ptr, so that each early return frees the OpenSSL objects.
struct PkeyFree {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct MdCtxFree {
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};

}  // namespace

SignatureCheck Verify_Manifest_Signature(const QString& publicKeyBase64, const QByteArray& manifest,
                                         const QByteArray& signature) {
    const QByteArray key = Strict_Base64(publicKeyBase64.toLatin1());
    if (key.size() != kKeySize) return SignatureCheck::BadKey;
    const std::unique_ptr<EVP_PKEY, PkeyFree> pkey(EVP_PKEY_new_raw_public_key(
        EVP_PKEY_ED25519, nullptr, reinterpret_cast<const unsigned char*>(key.constData()),
        size_t(key.size())));
    if (!pkey) return SignatureCheck::BadKey;

    // 64 bytes are the raw signature; base64 text of it is 88 characters, so the forms never mix.
    const QByteArray sig =
        signature.size() == kSignatureSize ? signature : Strict_Base64(signature);
    if (sig.size() != kSignatureSize) return SignatureCheck::Invalid;

    const std::unique_ptr<EVP_MD_CTX, MdCtxFree> ctx(EVP_MD_CTX_new());
    // No digest is named because Ed25519 does its own hashing; OpenSSL wants null here.
    if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, pkey.get()) != 1)
        return SignatureCheck::Invalid;
    const int ok = EVP_DigestVerify(
        ctx.get(), reinterpret_cast<const unsigned char*>(sig.constData()), size_t(sig.size()),
        reinterpret_cast<const unsigned char*>(manifest.constData()), size_t(manifest.size()));
    // Only 1 means a match: 0 is a mismatch and a negative value an error, so testing for non-zero
    // would accept errors.
    return ok == 1 ? SignatureCheck::Ok : SignatureCheck::Invalid;
}
