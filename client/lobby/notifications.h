#pragma once
// The notifications of one player, widget-free: records of eight fields separated by the
// character 8 (number, text, arrival, read flag, link, key, kind, title), their file, and the
// rules that add, read and acknowledge them. The lobby's panel draws what this holds.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

inline constexpr QChar kNotif_Separator = QChar(8);

// The record's fields (a record may have fewer: old files hold 4 to 8).
enum TNotif_Field { NF_Number, NF_Text, NF_Date, NF_Read, NF_Link, NF_Key, NF_Kind, NF_Title };

// The folder of the notification files: the program folder's "files/notifications/".
QString Notif_Folder();
// The file of a user in folder: the user name percent-escaped, so no name reaches another
// folder or file, followed by "-Notifications.txt".
QString Notif_File_Name(const QString& folder, const QString& user);
// The text without control characters (the separator, line breaks, escapes).
QString Notif_Clean(const QString& text);
// The records of a file's bytes: UTF-8, or the Windows code page when the bytes are not
// UTF-8; blank lines and lines of fewer than 4 fields are dropped.
QStringList Parse_Notif_File(const QByteArray& bytes);
// A link as it is opened: an http or https address (any case) as it is, "-" or empty as "-",
// anything else joined to base with exactly one "/".
QString Notif_Full_Link(const QString& base, const QString& link);

// At most Limit (kMax_Records) records are kept: an add past it drops the oldest. Numbers keep rising
// (a dropped number is never given again), and a dropped key that arrives again is a new
// notification. The file is written at most once per event-loop turn (Save_Soon).
class TNotif_Store {
public:
    static constexpr int kMax_Records = 500;

    TNotif_Store() = default;
    TNotif_Store(const TNotif_Store&) = delete;
    TNotif_Store& operator=(const TNotif_Store&) = delete;
    ~TNotif_Store();

    QStringList Records;  // in file order, the oldest first
    QString User;         // whose records these are, once loaded
    bool Loaded = false;
    QString Folder;  // empty: Notif_Folder()
    int Limit = kMax_Records;  // the bound of this store
    // The position of Records[0] among every record this store held: a record's position
    // (Base + index) stays its own while older ones are dropped.
    qint64 Base = 0;

    // Reads the user's file, or creates it empty. Records added before a load are kept and
    // stored after the file's own. False when the file exists but cannot be read: nothing is
    // written then.
    bool Load(const QString& user);
    // Replaces the records (the newest Limit of them are kept) and indexes them.
    void Set_Records(const QStringList& records);
    // Writes every record to a temporary file and renames it; never before a load.
    bool Save();
    // Save a moment later (kSave_Delay_Ms: at most once per event-loop turn, and a flood of
    // adds writes a few times a second), at once without an event loop.
    static constexpr int kSave_Delay_Ms = 200;
    void Save_Soon();
    QString File() const;
    // The index in Records of a record's position, or -1 once it was dropped.
    int Index(qint64 position) const {
        const qint64 i = position - Base;
        return i >= 0 && i < Records.size() ? int(i) : -1;
    }

    struct TAdd_Result {
        bool Added = false;    // a new record, the last one
        int Changed = -1;      // index of a stored record whose kind changed, else -1
        bool Counted = false;  // the new-notification counter rises by one
        int Dropped = 0;       // the oldest records dropped to make room
    };
    TAdd_Result Add(const QString& title, const QString& text, const QString& date,
                    const QString& key, const QString& link, const QString& kind);
    // The acknowledgements the opening of the panel sends, in order: one line per "Sys"
    // record, then one line with the keys of every "send" record, newest first. Each of them
    // becomes "read".
    QStringList Acknowledge(const QString& playerId);
    // The read flag of a record; false when it was already read or does not exist.
    bool Mark_Read(int index);

    static QStringList Fields(const QString& record) { return record.split(kNotif_Separator); }

private:
    void Index_All();
    void Append(const QString& record, const QString& key);
    int Drop_Oldest();
    QHash<QString, QList<qint64>> keys_;  // trimmed key -> positions of its records
    qint64 next_number_ = 1;
    bool save_queued_ = false;
    QObject save_guard_;  // the queued save never outlives the store
};
