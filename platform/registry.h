#pragma once
#include <QSettings>
#include <QString>
#include <QStringList>
#include <memory>

namespace platform {

// The registry of the original platform, kept in one INI file of the program folder
// ("files\registry.ini"), so every client folder has its own. Key paths keep their Windows
// names ("SOFTWARE\Zentak\bob\QuickHelp") and are compared without regard to case; a key is
// stored with the spelling it was created with. Values are texts.
class TRegistry {
public:
    enum Root { HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER };

    // file: the INI file; by default the program folder's files\registry.ini.
    explicit TRegistry(const QString& file = QString());
    ~TRegistry();

    Root RootKey = HKEY_LOCAL_MACHINE;

    // A path starting with "\" is taken from the root, any other from the open key. Opening
    // fails (false, the open key unchanged) when a key is missing and canCreate is false.
    bool OpenKey(const QString& key, bool canCreate);
    bool OpenKeyReadOnly(const QString& key);
    void CloseKey();
    bool KeyExists(const QString& key) const;
    bool ValueExists(const QString& name) const;
    QString ReadString(const QString& name) const;  // empty when missing
    // false on a read-only open key or when the file cannot be written.
    bool WriteString(const QString& name, const QString& value);
    bool DeleteValue(const QString& name);
    // The open key's path from the root, with the stored spelling ("" at the root).
    QString CurrentPath() const;

    // One key name from any text, e.g. a user name: "%", "\" and "/" are percent-escaped and
    // an empty text is "%", so the name can never reach another key.
    static QString Key_Name(const QString& text);

private:
    QStringList Resolve(const QString& key, bool create, bool* ok) const;
    QStringList Root_Path() const;
    std::unique_ptr<QSettings> settings_;
    QStringList current_;  // stored group names from the root key down
    bool readOnly_ = false;
};

}  // namespace platform
