#pragma once
// The rows of a hand-history window and the three-file set they are saved in: f holds the hand
// rows, f + "2" the statistics records, f + "3" the chat rows. Each file starts with the format
// version and one set id shared by the three, so files of different saves are never mixed.
// Widget-free.
#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

struct THistoryRow {
    QString Dealer;
    QString Player;
    QString Game;
    QString Comment;
    int IdOrder = 0;  // "Nro": the newest row has the highest
    bool operator==(const THistoryRow&) const = default;
};

// One record of setHistory.
struct THistoryStat {
    QString PlayerHistory;
    QString GameHistory;
    int Quantity = 0;
    bool operator==(const THistoryStat&) const = default;
};

struct THistorySet {
    QList<THistoryRow> Hands;
    QList<THistoryStat> Stats;
    QList<THistoryRow> Chat;
};

enum class THistoryPart { Hands, Stats, Chat };

inline constexpr int History_File_Version = 1;

// The bytes of one file of the set.
QByteArray Encode_History_Part(THistoryPart part, const QString& setId, const THistorySet& set);

// Reads one file into set (only the part's list changes). setId gets the file's set id; a
// non-empty expectedSetId must match it. false with error set on any fault.
bool Decode_History_Part(const QByteArray& bytes, THistoryPart part, const QString& expectedSetId,
                         QString* setId, THistorySet* set, QString* error);

// Writes the three files, each to a temporary file that replaces the old one only once the
// three are written. false with error set when any step fails.
bool Save_History_Set(const QString& f, const THistorySet& set, QString* error);

// Reads f, and f + "2" and f + "3" when they exist (a missing one leaves its list empty). A
// damaged file or one of another set refuses the whole set.
std::optional<THistorySet> Load_History_Set(const QString& f, QString* error);
