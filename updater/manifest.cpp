/*
 * Reads the manifest's XML in one forward pass into a flat list of entries, where a folder carries
 * its own files. Names are taken as they stand here; Is_Safe_Manifest_Name is the separate test
 * for them. A document with another root is still valid but has rootFound false and no entries.
 */
#include "updater/manifest.h"

#include <QXmlStreamReader>

namespace {

ManifestFile Read_File_Attributes(const QXmlStreamReader& xml) {
    const QXmlStreamAttributes a = xml.attributes();
    return {a.value(QLatin1String("name")).toString(), a.value(QLatin1String("hash")).toString()};
}

}  // namespace

Manifest Parse_Manifest(const QByteArray& bytes, const QString& rootName) {
    Manifest m;
    QXmlStreamReader xml(bytes);
    // Only the document element's children matter; the rest is read to check well-formedness.
    if (xml.readNextStartElement() && xml.qualifiedName() == rootName) {
        m.rootFound = true;
        // readNextStartElement() answers false at the parent's end tag, so each branch must
        // consume its element to the end; otherwise the loop would descend into it and take its
        // children for siblings.
        while (xml.readNextStartElement()) {
            if (xml.qualifiedName() == QLatin1String("file")) {
                const ManifestFile f = Read_File_Attributes(xml);
                m.entries.append({ManifestEntry::Kind::File, f.name, f.hash, {}});
                xml.skipCurrentElement();
            } else if (xml.qualifiedName() == QLatin1String("folder")) {
                ManifestEntry folder;
                folder.kind = ManifestEntry::Kind::Folder;
                folder.name = xml.attributes().value(QLatin1String("name")).toString();
                // The element name is not looked at: whatever child stands in a folder counts as a
                // file.
                while (xml.readNextStartElement()) {
                    folder.children.append(Read_File_Attributes(xml));
                    xml.skipCurrentElement();
                }
                m.entries.append(folder);
            } else {
                xml.skipCurrentElement();
            }
        }
    }
    while (!xml.atEnd()) xml.readNext();
    if (xml.hasError()) {
        m.error = xml.errorString();
        // An error may come after good entries; they are dropped so that a truncated manifest
        // never yields half a list.
        m.entries.clear();
        return m;
    }
    m.valid = true;
    return m;
}

// The test for ".." looks at the whole text, not at path parts: "data/a.txt" passes, while
// "../a.txt" and also "a..b" are refused.
bool Is_Safe_Manifest_Name(const QString& name) {
    if (name.isEmpty() || name.startsWith(u'/')) return false;
    if (name.contains(QLatin1String("..")) || name.contains(u':') || name.contains(u'\\'))
        return false;
    for (QChar c : name)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) return false;
    return true;
}
