#pragma once
#include <QList>
#include <QString>
#include <memory>

class cDownloadStatusCallback;

// The names the updater works with. On Linux the programs carry no extension; the hand-over
// appends ".new" and ".bak" to these names.
constexpr char kClientExe[] = "Lobby";
constexpr char kUpdaterExe[] = "Patchora";
constexpr char kNewSuffix[] = ".new";
constexpr char kBackupSuffix[] = ".bak";

constexpr char kCustLangFile[] = "files\\cust_lang.txt";
constexpr char kIpFile[] = "files\\ip.txt";
constexpr char kNewManifestFile[] = "files\\new_latest.xml";
constexpr char kRotatedManifestFile[] = "files\\latest.xml";
constexpr char kKeptManifestFile[] = "latest.xml";
constexpr char kServerManifest[] = "latest.xml";
constexpr char kServerSignature[] = "latest.xml.sig";
constexpr char kManifestRoot[] = "root";

// Used when the settings file names no update server.
constexpr char kDefaultUpdateBase[] = "https://update.zentak.example";

// One queued download.
struct TDownloadItem {
    QString Address;      // Update_Base + "/" + the server name, each folder percent-encoded
    QString Local_Path;   // absolute, inside the program folder
    QString Hash;         // as the manifest gives it
    QString Server_Name;  // as the manifest gives it ("images/x.png")
};

// Process state of the updater.
extern QString Update_Base;
extern QString UpdatePublicKey;  // base64 of the raw Ed25519 key; empty: manifests are unsigned
extern QList<TDownloadItem> Download_List;
extern qint64 Total_Bytes;
extern qint64 Done_Bytes;
extern bool Manifest_Unreachable;
extern bool Updater_Replaced;
extern bool Client_Replaced;
extern bool Cancel_Requested;  // the user gave up; nothing more is downloaded or handed over
extern std::unique_ptr<cDownloadStatusCallback> Status_Callback;

// Back to the state of a fresh process (tests run several updates in one process).
void Reset_Updater_State();
