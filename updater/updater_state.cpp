/*
 * Defines the state the updater shares across the process and resets all of it together. Until a
 * reset or a settings read, Update_Base is empty, not the default address.
 */
#include "updater/updater_state.h"

#include "updater/download_callback.h"

QString Update_Base;
QString UpdatePublicKey;
QList<TDownloadItem> Download_List;
qint64 Total_Bytes = 0;
qint64 Done_Bytes = 0;
bool Manifest_Unreachable = false;
bool Updater_Replaced = false;
bool Client_Replaced = false;
bool Cancel_Requested = false;
std::unique_ptr<cDownloadStatusCallback> Status_Callback;

void Reset_Updater_State() {
    Update_Base = QString::fromLatin1(kDefaultUpdateBase);
    UpdatePublicKey.clear();
    Download_List.clear();
    Total_Bytes = 0;
    Done_Bytes = 0;
    Manifest_Unreachable = false;
    Updater_Replaced = false;
    Client_Replaced = false;
    Cancel_Requested = false;
    // Destroys the callback object, so no download may still be using it.
    Status_Callback.reset();
}
