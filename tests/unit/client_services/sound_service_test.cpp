/*
 * Requests made through the free function Play_Sound go to the service the fixture installs and
 * from there to a recording sink, which shows which files were played and on which thread. Nothing
 * is played until the event loop runs, so the tests call processEvents before they look for a
 * played file. Two tests go round the service: one drives the platform's player directly, the
 * other reads the wave files' headers.
 */
#include "client/services/sound_service.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QtEndian>

#include "platform/paths.h"

namespace {

struct Recording_Sink : TSound_Sink {
    QStringList played;
    QList<QThread*> threads;
    bool Play(const QString& path) override {
        played << path;
        threads << QThread::currentThread();
        return true;
    }
};

class Sound_Service_Test : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SetProgramFolder(QStringLiteral(ZENTAK_CLIENT_DIR));
        auto owned = std::make_unique<Recording_Sink>();
        // The service takes ownership of the sink, so a plain pointer is kept before the move; it
        // is valid as long as the service lives.
        sink = owned.get();
        // The switch is read through a lambda, so a test can change it midway and the next request
        // sees the new value.
        service = std::make_unique<TSound_Service>(
            [this] { return on; }, [this](const QString& t) { logs << t; }, std::move(owned));
        Set_Sound_Service(service.get());
    }
    // The installed pointer is cleared here because the service member is destroyed only after
    // TearDown.
    void TearDown() override { Set_Sound_Service(nullptr); }
    bool on = true;
    QStringList logs;
    Recording_Sink* sink = nullptr;
    std::unique_ptr<TSound_Service> service;
};

TEST_F(Sound_Service_Test, PlaysTheProgramFoldersFileOnlyWhileSoundsAreOn) {
    Play_Sound(QStringLiteral("\\sounds\\Bet.Wav"));
    // Ends the first turn; without it the second request would replace the first and only one file
    // would play.
    QCoreApplication::processEvents();
    Play_Sound(QStringLiteral("sounds\\ALERT.WAV"));  // names match without regard to case
    QCoreApplication::processEvents();
    ASSERT_EQ(sink->played.size(), 2);
    EXPECT_TRUE(sink->played[0].endsWith(QStringLiteral("/sounds/Bet.Wav")));
    EXPECT_TRUE(sink->played[1].endsWith(QStringLiteral("/sounds/Alert.wav")));
    on = false;
    Play_Sound(QStringLiteral("\\sounds\\Call.Wav"));
    QCoreApplication::processEvents();
    EXPECT_EQ(sink->played.size(), 2);
    EXPECT_TRUE(logs.isEmpty());
}

TEST_F(Sound_Service_Test, SoundsOfOneTurnPlayOnceTheLastOfThem) {
    // 2001 requests in one turn, Fold.Wav the last, come down to a single play.
    for (int i = 0; i < 1000; ++i) {
        Play_Sound(QStringLiteral("\\sounds\\Call.Wav"));
        Play_Sound(QStringLiteral("\\sounds\\Money.Wav"));
    }
    Play_Sound(QStringLiteral("\\sounds\\Fold.Wav"));
    EXPECT_TRUE(sink->played.isEmpty());  // not before the turn ends
    QCoreApplication::processEvents();
    ASSERT_EQ(sink->played.size(), 1);
    EXPECT_TRUE(sink->played[0].endsWith(QStringLiteral("/sounds/Fold.Wav")));
    // The next turn plays again.
    Play_Sound(QStringLiteral("\\sounds\\Fold.Wav"));
    QCoreApplication::processEvents();
    EXPECT_EQ(sink->played.size(), 2);
}

// The platform's player under a stream of sounds: one loaded effect per file, none re-sourced.
TEST(Media_Sink, AStreamOfAlternatingSoundsKeepsPlaying) {
    platform::SetProgramFolder(QStringLiteral(ZENTAK_CLIENT_DIR));
    std::unique_ptr<TSound_Sink> sink = Make_Media_Sink();
    const QString dir = QStringLiteral(ZENTAK_CLIENT_DIR "/sounds/");
    for (int i = 0; i < 3000; ++i) {
        EXPECT_TRUE(sink->Play(dir + (i % 2 ? QStringLiteral("Call.Wav") : QStringLiteral("Money.Wav"))));
        // Events run only on every hundredth call, 30 times in all, so the player must accept long
        // runs of requests between turns.
        if (i % 100 == 0) QCoreApplication::processEvents();
    }
}

TEST_F(Sound_Service_Test, MissingOrEscapingFilesAreSkipped) {
    for (int round = 0; round < 2; ++round)  // a missing file is logged once
        for (const char* literal : {"\\sounds\\Nothing.Wav", "\\..\\..\\etc\\passwd", ""})
            Play_Sound(QLatin1String(literal));
    QCoreApplication::processEvents();
    EXPECT_TRUE(sink->played.isEmpty());
    // Six requests for three names leave three lines: the second round adds none.
    EXPECT_EQ(logs.size(), 3);
}

TEST_F(Sound_Service_Test, ASoundAskedForOnAnotherThreadPlaysOnTheMainThread) {
    QThread* worker = QThread::create([] { Play_Sound(QStringLiteral("\\sounds\\Deal.Wav")); });
    worker->start();
    worker->wait();
    delete worker;
    EXPECT_TRUE(sink->played.isEmpty());  // not yet: it waits for the main thread
    // Handed over in one turn, played at the end of the next.
    for (int turn = 0; turn < 2; ++turn) QCoreApplication::processEvents();
    ASSERT_EQ(sink->played.size(), 1);
    EXPECT_EQ(sink->threads[0], QCoreApplication::instance()->thread());
}

TEST(Sound_Files, EveryTableSoundIsAShortPcmWave) {
    for (const char* name :
         {"Bet.Wav", "Call.Wav", "Money.Wav", "Deal.Wav", "Fold.Wav", "Check.Wav", "Winner.Wav",
          "Congrats.Wav", "Myturn.Wav", "Alert.wav"}) {
        QFile f(QStringLiteral(ZENTAK_CLIENT_DIR "/sounds/") + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name;
        const QByteArray d = f.readAll();
        // More than 44 bytes keeps the fixed offsets below inside the data and leaves at least one
        // byte of samples.
        ASSERT_GT(d.size(), 44) << name;
        EXPECT_EQ(d.left(4), "RIFF");
        EXPECT_EQ(d.mid(8, 8), "WAVEfmt ");
        const auto u16 = [&](int at) { return qFromLittleEndian<quint16>(d.constData() + at); };
        const auto u32 = [&](int at) { return qFromLittleEndian<quint32>(d.constData() + at); };
        EXPECT_EQ(u16(20), 1);   // PCM
        EXPECT_EQ(u16(34), 16);  // bits
        // The length field must cover everything after the 44 header bytes, so no further chunk
        // may follow the samples.
        EXPECT_EQ(u32(40), quint32(d.size() - 44));
        // Data bytes over bytes per second: 44100 bytes at 88200 a second last 0.5 s.
        const double seconds = double(u32(40)) / u32(28);
        EXPECT_GT(seconds, 0.05) << name;
        EXPECT_LT(seconds, 1.5) << name;
    }
}

}  // namespace
