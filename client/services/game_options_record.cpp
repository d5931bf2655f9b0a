/*
 * Converts the ten option strings to and from a fixed record of 30 bytes, and reads or writes that
 * record as the settings file. Slot n starts at byte 3 * n with its length, followed by room for
 * two characters. The same bit inversion serves both directions, as inverting twice gives the
 * character back.
 */
#include "client/services/game_options_record.h"

#include "client/services/client_context.h"

#include <QFile>
#include <QSaveFile>

#include "common/inversion.h"
#include "platform/paths.h"

TGameOptions Default_Game_Options() {
    return {"on", "of", "on", "of", "on", "on", "on", "of", "of", "of"};
}

TGameOptions Decode_Game_Options(const QByteArray& bytes) {
    if (bytes.size() < kGameOptionsSize) return Default_Game_Options();
    TGameOptions options;
    for (int slot = 0; slot < 10; ++slot) {
        // The cap of 2 keeps a damaged length byte from pulling the next slot's bytes into this
        // one.
        const int length = std::min<int>(quint8(bytes[3 * slot]), 2);
        options[slot] = QString::fromLatin1(Decrypte(bytes.mid(3 * slot + 1, length)));
    }
    return options;
}

QByteArray Encode_Game_Options(const TGameOptions& options) {
    QByteArray record(kGameOptionsSize, '\0');
    for (int slot = 0; slot < 10; ++slot) {
        // Index 1 keeps the zeros the record was filled with, whatever options holds there.
        if (slot == 1) continue;
        const QByteArray chars = options[slot].left(2).toLatin1();
        record[3 * slot] = char(chars.size());
        // "on" is stored as the bytes 02 90 91: the length, then 6F and 6E inverted.
        const QByteArray inverted = Decrypte(chars);
        for (qsizetype i = 0; i < inverted.size(); ++i) record[3 * slot + 1 + i] = inverted[i];
    }
    return record;
}

void Load_Game_Options(TClient_Context& ctx) {
    QFile f(platform::ResolvePath(QString::fromLatin1(kSettingsFile)));
    // A file that cannot be opened gives an empty array, which the size check in the decoder turns
    // into the defaults.
    ctx.GameOptions =
        Decode_Game_Options(f.open(QIODevice::ReadOnly) ? f.read(kGameOptionsSize) : QByteArray());
}

bool Save_Game_Options(const TGameOptions& options, QString* error) {
    QSaveFile f(platform::ResolvePath(QString::fromLatin1(kSettingsFile)));
    const QByteArray record = Encode_Game_Options(options);
    // The old settings file is replaced only by commit; if an earlier step fails, it stays as it
    // was.
    if (f.open(QIODevice::WriteOnly) && f.write(record) == record.size() && f.commit()) return true;
    if (error) *error = f.errorString();
    return false;
}
