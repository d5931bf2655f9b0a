#pragma once
#include <QHash>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

// The table's sounds. One shared player on the main thread: a new sound replaces the one that
// is playing, sounds asked for within one turn of the event loop play once (the last of them),
// nothing plays while the player's "Play Sounds" option is off, and a sound file that is
// missing is skipped with a log line.

// Where a sound goes: the platform's player, or a recording stand-in in tests.
class TSound_Sink {
public:
    virtual ~TSound_Sink() = default;
    // Plays the file, stopping whatever this sink plays; false when it cannot be played.
    virtual bool Play(const QString& path) = 0;
};

// Plays through one loaded QSoundEffect per file.
std::unique_ptr<TSound_Sink> Make_Media_Sink();

class TSound_Service {
public:
    using Option = std::function<bool()>;
    using Logger = std::function<void(const QString&)>;
    // soundsOn reads option slot 1 at every sound; log takes the skipped files.
    TSound_Service(Option soundsOn, Logger log, std::unique_ptr<TSound_Sink> sink);
    ~TSound_Service();

    // literal is the table's name of the file under the program folder ("\sounds\Bet.Wav",
    // "sounds\Alert.wav"). Called from another thread, the sound is handed to the main thread.
    // The sink plays it when the event loop's turn ends.
    void Play(const QString& literal);

    TSound_Sink& Sink() { return *sink; }

private:
    void Play_On_Main_Thread(const QString& literal);
    void Play_Pending();

    Option soundsOn;
    Logger log;
    std::unique_ptr<TSound_Sink> sink;
    std::unique_ptr<QObject> context;  // the queued play dies with the service
    // The program folder's file of a name, looked up once (empty when missing).
    QString Resolved_Path(const QString& literal);
    QString pending, pendingLiteral;   // the path waiting for the end of this turn
    static constexpr int kMaxNames = 64;
    QHash<QString, QString> resolved;  // name -> path in the program folder, empty if missing
    QString lastLiteral, lastPath;     // the last name asked for: a stream asks for it again
};

// The client's one sound service; null until the start wires it (then sounds are dropped).
TSound_Service* Sound_Service();
void Set_Sound_Service(TSound_Service* service);
// Plays through the client's service when there is one.
void Play_Sound(const QString& literal);
