// The lobby's logo on each screen the desktop has (two_ratios.json gives one at 1x and one at
// 2x): drawn at the screen's own pixels, and drawn again when the lobby moves to the other.
#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>

#include "client/services/artwork.h"
#include "lobby_lists_fixture.h"

TEST_F(Lobby_Fixture, TheLogoIsDrawnAtTheRatioOfTheScreenTheLobbyIsOn) {
    QLabel* logo = form->Window->spSkinLinkImage1;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    for (QScreen* screen : QGuiApplication::screens()) {
        const qreal r = screen->devicePixelRatio();
        SCOPED_TRACE(screen->name().toStdString() + " at " + std::to_string(r));
        form->move(screen->availableGeometry().topLeft() + QPoint(20, 20));
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return logo->devicePixelRatioF() == r && logo->pixmap().devicePixelRatio() == r;
        })) << logo->devicePixelRatioF() << " " << logo->pixmap().devicePixelRatio();
        const QPixmap shown = logo->pixmap();
        EXPECT_EQ(shown.size(), logo->size() * r);
        // Drawn straight at the device's pixels, not a smaller picture scaled up.
        EXPECT_EQ(shown.toImage(), artwork::Logo(logo->size(), r).toImage());
    }
}
