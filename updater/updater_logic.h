#pragma once
#include <QByteArray>
#include <QString>

// The updater's work without its window: settings, the manifest, the comparison with the
// program folder and the download queue (the process state of updater_state.h).

// Reads Update_Base and UpdatePublicKey from the settings file (plain or protected; never
// written). False when the file cannot be read.
bool Read_Updater_Settings(const QString& configPath);

enum class ManifestFetch { Ok, Unreachable, Refused };
// Fetches the manifest past every cache and, when a public key is set, its signature. Only a
// manifest that passed is kept: in the URL cache and as files\new_latest.xml. refusal says why
// a signed update was refused.
ManifestFetch Fetch_Manifest(QString* refusal);

// Compares the manifest with folder and queues what is missing or changed. False when the
// manifest is not well-formed XML (nothing is queued then).
bool ParseServerXML(const QByteArray& xml, const QString& RootName, const QString& Folder);

// Queues one download (local name under the program folder, server name under Update_Base).
void AddToDownload(const QString& LocalName, const QString& ServerName, const QString& Hash);

// The server's announced length of address, or -1 when it gives none.
qint64 GetServerFileSize(const QString& address);
qint64 GetClientFileSize(const QString& file);

// The file's MD5, 32 lower-case hexadecimal digits; empty when it cannot be read.
QString File_MD5(const QString& file);

// The absolute path of a manifest name under folder, or empty when the name is refused or
// the path would land outside folder (also through a symbolic link).
QString Safe_Local_Path(const QString& folder, const QString& name);

// Deletes the URL cache's entry of url.
void Remove_Cache_Entry(const QString& url);
