#include "client/services/sound_service.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPointer>
#include <QSoundEffect>
#include <QThread>
#include <QUrl>
#include <map>

#include "platform/paths.h"

namespace {

TSound_Service* The_Service = nullptr;

// One effect per file, loaded once: giving an effect a new source at every sound waits on the
// sample loader and, under a stream of sounds, races its cache into a crash.
class Media_Sink : public TSound_Sink {
public:
    // A sample still loading when the program ends hangs or crashes the multimedia library's
    // sample cache as it is torn down at exit: the loads are let finish first, briefly.
    ~Media_Sink() override {
        QElapsedTimer waited;
        waited.start();
        while (QCoreApplication::instance() && Loading() && waited.elapsed() < kLoadWaitMs) {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
            QThread::msleep(1);
        }
    }

    bool Play(const QString& path) override {
        std::unique_ptr<QSoundEffect>& slot = effects[path];
        if (!slot) {
            slot = std::make_unique<QSoundEffect>();
            slot->setSource(QUrl::fromLocalFile(path));
        }
        QSoundEffect* effect = slot.get();
        if (playing && playing != effect) playing->stop();
        effect->stop();
        effect->play();
        playing = effect;
        return effect->status() != QSoundEffect::Error;
    }

private:
    static constexpr int kLoadWaitMs = 2000;
    bool Loading() const {
        for (const auto& [path, effect] : effects)
            if (effect->status() == QSoundEffect::Loading) return true;
        return false;
    }

    std::map<QString, std::unique_ptr<QSoundEffect>> effects;
    QSoundEffect* playing = nullptr;
};

}  // namespace

std::unique_ptr<TSound_Sink> Make_Media_Sink() {
    return std::make_unique<Media_Sink>();
}

TSound_Service::TSound_Service(Option soundsOn, Logger log, std::unique_ptr<TSound_Sink> sink)
    : soundsOn(std::move(soundsOn)),
      log(std::move(log)),
      sink(std::move(sink)),
      context(std::make_unique<QObject>()) {}

TSound_Service::~TSound_Service() {
    if (The_Service == this) The_Service = nullptr;
}

void TSound_Service::Play(const QString& literal) {
    QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() != app->thread()) {
        QMetaObject::invokeMethod(
            app,
            [literal] {
                if (TSound_Service* s = Sound_Service()) s->Play_On_Main_Thread(literal);
            },
            Qt::QueuedConnection);
        return;
    }
    Play_On_Main_Thread(literal);
}

void TSound_Service::Play_On_Main_Thread(const QString& literal) {
    if (!soundsOn || !soundsOn() || !sink) return;
    // Each name is looked up in the program folder once: a stream of table lines plays the
    // same few files. A missing file is logged once and skipped every time.
    if (lastLiteral.isNull() || literal != lastLiteral) {
        lastLiteral = literal;
        lastPath = Resolved_Path(literal);
    }
    if (lastPath.isEmpty()) return;
    // Each sound replaces the one playing, so of the sounds asked for within one turn of the
    // event loop only the last would be heard: it alone is played, once the turn ends.
    const bool queued = !pending.isEmpty();
    pending = lastPath;
    pendingLiteral = lastLiteral;
    if (queued) return;
    if (!QCoreApplication::instance()) {
        Play_Pending();
        return;
    }
    QMetaObject::invokeMethod(context.get(), [this] { Play_Pending(); }, Qt::QueuedConnection);
}

QString TSound_Service::Resolved_Path(const QString& literal) {
    auto known = resolved.constFind(literal);
    if (known == resolved.constEnd()) {
        // The names begin with a separator or not; both mean the program folder.
        QString relative = literal;
        while (relative.startsWith(u'\\') || relative.startsWith(u'/')) relative.remove(0, 1);
        QString path = platform::ResolvePath(relative);
        if (path.isEmpty() || !QFileInfo(path).isFile()) {
            path.clear();
            if (log) log(QStringLiteral("sound file missing, skipped: ") + literal);
        }
        if (resolved.size() >= kMaxNames) resolved.clear();
        known = resolved.insert(literal, path);
    }
    return known.value();
}

void TSound_Service::Play_Pending() {
    const QString path = std::exchange(pending, QString());
    const QString literal = std::exchange(pendingLiteral, QString());
    if (path.isEmpty() || !sink) return;
    if (!sink->Play(path) && log) log(QStringLiteral("sound could not be played: ") + literal);
}

TSound_Service* Sound_Service() {
    return The_Service;
}
void Set_Sound_Service(TSound_Service* service) {
    The_Service = service;
}

void Play_Sound(const QString& literal) {
    if (The_Service) The_Service->Play(literal);
}
