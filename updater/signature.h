#pragma once
#include <QByteArray>
#include <QString>

// The manifest's authenticity: an Ed25519 signature of its exact bytes, checked against the
// public key of the settings (32 raw bytes in base64).
enum class SignatureCheck { Ok, BadKey, Invalid };

// signature: the 64 raw bytes, or the same in base64 text.
SignatureCheck Verify_Manifest_Signature(const QString& publicKeyBase64, const QByteArray& manifest,
                                         const QByteArray& signature);
