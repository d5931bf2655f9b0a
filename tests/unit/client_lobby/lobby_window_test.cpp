#include <QDir>
#include <QListWidget>
#include <QStackedWidget>
#include <QTabWidget>

#include "lobby_lists_fixture.h"

namespace {

QString Artifact(const QString& name) {
    const QString dir = QStringLiteral(ZENTAK_TEST_ARTIFACTS);
    QDir().mkpath(dir);
    return dir + u'/' + name;
}

}  // namespace

TEST_F(Lobby_Fixture, ScreenshotOfARealisticLobby) {
    Feed(Realistic_Burst());
    form->resize(1100, 680);
    QApplication::processEvents();
    ASSERT_TRUE(form->grab().save(Artifact(QStringLiteral("lobby_ring.png"))));
    form->Window->tabGames->setCurrentIndex(1);
    QApplication::processEvents();
    ASSERT_TRUE(form->grab().save(Artifact(QStringLiteral("lobby_tournaments.png"))));
}
