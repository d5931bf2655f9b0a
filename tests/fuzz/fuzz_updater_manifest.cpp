// Arbitrary bytes as the update server's manifest, and every name in it through the check that
// keeps downloads inside the program folder.
#include <QDir>
#include <cstddef>
#include <cstdint>

#include "updater/manifest.h"

namespace {

void Check_Name(const QString& name) {
    if (!Is_Safe_Manifest_Name(name)) return;
    // A name let through never starts outside the folder once made clean.
    const QString clean = QDir::cleanPath(name);
    if (clean.startsWith(u'/') || clean == QLatin1String("..") ||
        clean.startsWith(QLatin1String("../")))
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const Manifest m = Parse_Manifest(bytes, QStringLiteral("root"));
    if (!m.valid && !m.entries.isEmpty()) __builtin_trap();
    for (const ManifestEntry& e : m.entries) {
        Check_Name(e.name);
        for (const ManifestFile& f : e.children) Check_Name(e.name.toLower() + u'/' + f.name);
    }
    Check_Name(QString::fromUtf8(bytes));
    return 0;
}
