/*
 * Keeps a tree of keys and text values in an INI file through QSettings. Resolve turns a backslash
 * path into a list of stored group names, and OpenKey puts that list in current_, which the value
 * methods use as their group, or the root key while nothing is open. Names are escaped on the way
 * in and matched without regard to case. Changes are followed by sync() and a look at status(), so
 * write errors show in the return value.
 */
#include "platform/registry.h"

#include <QDir>
#include <QFileInfo>

#include "platform/paths.h"

namespace platform {
namespace {

// Marks a key that exists without values; no stored value name can be "@" (see Store_Value).
const QString kKeyMarker = QStringLiteral("@");

// QSettings splits names at "/" and "\"; keep them inside one name.
QString Store_Key(const QString& name) {
    QString s = name;
    // The percent sign goes first, or the one in a fresh %2F would be escaped again: a/b% becomes
    // a%2Fb%25.
    s.replace(u'%', QStringLiteral("%25")).replace(u'/', QStringLiteral("%2F"));
    return s;
}

QString Shown_Key(const QString& stored) {
    QString s = stored;
    // Undone in the opposite order: a name that was literally %2F is stored as %252F, and decoding
    // %25 first would turn it into a slash.
    s.replace(QStringLiteral("%2F"), QStringLiteral("/"))
        .replace(QStringLiteral("%25"), QStringLiteral("%"));
    return s;
}

QString Store_Value(const QString& name) {
    QString s = Store_Key(name);
    // Runs after Store_Key so these percent signs stay single; a value named @ becomes %40 and
    // cannot meet the key marker.
    s.replace(u'@', QStringLiteral("%40")).replace(u'\\', QStringLiteral("%5C"));
    return s;
}

QString Group_Of(const QStringList& path) {
    return path.join(u'/');
}

}  // namespace

TRegistry::TRegistry(const QString& file) {
    QString path = file;
    if (path.isEmpty()) {
        path = ResolvePath(QStringLiteral("files\\registry.ini"));
        QDir().mkpath(QFileInfo(path).path());
    }
    settings_ = std::make_unique<QSettings>(path, QSettings::IniFormat);
}

TRegistry::~TRegistry() = default;

QString TRegistry::Key_Name(const QString& text) {
    // Escaped rather than replaced, so two different names never share a key.
    QString s = text;
    s.replace(u'%', QStringLiteral("%25"))
        .replace(u'\\', QStringLiteral("%5C"))
        .replace(u'/', QStringLiteral("%2F"));
    // A lone % cannot come from other text, since a real percent sign is already %25 here.
    return s.isEmpty() ? QStringLiteral("%") : s;
}

QStringList TRegistry::Root_Path() const {
    return {RootKey == HKEY_LOCAL_MACHINE ? QStringLiteral("HKEY_LOCAL_MACHINE")
                                          : QStringLiteral("HKEY_CURRENT_USER")};
}

QStringList TRegistry::Resolve(const QString& key, bool create, bool* ok) const {
    // A changed RootKey takes effect only when the walk starts at the root; an open key keeps the
    // root it was opened under.
    QStringList path = key.startsWith(u'\\') || current_.isEmpty() ? Root_Path() : current_;
    *ok = true;
    const QStringList parts = key.split(u'\\', Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        settings_->beginGroup(Group_Of(path));
        const QStringList children = settings_->childGroups();
        settings_->endGroup();
        QString found;
        for (const QString& c : children)
            if (Shown_Key(c).compare(part, Qt::CaseInsensitive) == 0) {
                found = c;
                break;
            }
        if (found.isEmpty()) {
            if (!create) {
                *ok = false;
                return {};
            }
            // In create mode the missing name is only added to the list; OpenKey writes the groups
            // afterwards.
            found = Store_Key(part);
        }
        path.append(found);
    }
    return path;
}

bool TRegistry::OpenKey(const QString& key, bool canCreate) {
    bool ok = false;
    const QStringList path = Resolve(key, canCreate, &ok);
    if (!ok) return false;
    if (canCreate) {
        // Every key on the way gets its marker, so an empty key is kept in the file.
        for (int depth = 2; depth <= path.size(); ++depth) {
            // Depth 1 is the root key and gets no marker; opening SOFTWARE\Zentak marks depths 2
            // and 3.
            const QString group = Group_Of(path.mid(0, depth));
            settings_->beginGroup(group);
            const bool has = settings_->contains(kKeyMarker);
            settings_->endGroup();
            if (!has) settings_->setValue(group + u'/' + kKeyMarker, QString());
        }
        settings_->sync();
        if (settings_->status() != QSettings::NoError) return false;
    }
    // Reached only on success, so a failed open leaves the former key and its read-only state in
    // place.
    current_ = path;
    readOnly_ = false;
    return true;
}

bool TRegistry::OpenKeyReadOnly(const QString& key) {
    if (!OpenKey(key, false)) return false;
    // Set after OpenKey, which clears the flag.
    readOnly_ = true;
    return true;
}

void TRegistry::CloseKey() {
    current_.clear();
    readOnly_ = false;
}

bool TRegistry::KeyExists(const QString& key) const {
    bool ok = false;
    Resolve(key, false, &ok);
    return ok;
}

QString TRegistry::CurrentPath() const {
    QStringList shown;
    for (int k = 1; k < current_.size(); ++k) shown.append(Shown_Key(current_.at(k)));
    return shown.join(u'\\');
}

namespace {

// The stored name of a value of group, matched without regard to case; empty when missing.
QString Find_Value(QSettings& s, const QString& group, const QString& name) {
    // The group is closed again before returning, because callers address values by their full
    // path from the top.
    s.beginGroup(group);
    const QStringList keys = s.childKeys();
    s.endGroup();
    const QString wanted = Store_Value(name);
    for (const QString& k : keys)
        if (k != kKeyMarker && k.compare(wanted, Qt::CaseInsensitive) == 0) return k;
    return {};
}

}  // namespace

bool TRegistry::ValueExists(const QString& name) const {
    const QStringList path = current_.isEmpty() ? Root_Path() : current_;
    return !Find_Value(*settings_, Group_Of(path), name).isEmpty();
}

QString TRegistry::ReadString(const QString& name) const {
    const QStringList path = current_.isEmpty() ? Root_Path() : current_;
    const QString stored = Find_Value(*settings_, Group_Of(path), name);
    if (stored.isEmpty()) return {};
    return settings_->value(Group_Of(path) + u'/' + stored).toString();
}

bool TRegistry::WriteString(const QString& name, const QString& value) {
    if (readOnly_) return false;
    const QStringList path = current_.isEmpty() ? Root_Path() : current_;
    QString stored = Find_Value(*settings_, Group_Of(path), name);
    // An existing value keeps its stored spelling; writing volume over Volume must not add a
    // second entry.
    if (stored.isEmpty()) stored = Store_Value(name);
    settings_->setValue(Group_Of(path) + u'/' + stored, value);
    settings_->sync();
    return settings_->status() == QSettings::NoError;
}

bool TRegistry::DeleteValue(const QString& name) {
    if (readOnly_) return false;
    const QStringList path = current_.isEmpty() ? Root_Path() : current_;
    const QString stored = Find_Value(*settings_, Group_Of(path), name);
    if (stored.isEmpty()) return false;
    settings_->remove(Group_Of(path) + u'/' + stored);
    settings_->sync();
    return settings_->status() == QSettings::NoError;
}

}  // namespace platform
