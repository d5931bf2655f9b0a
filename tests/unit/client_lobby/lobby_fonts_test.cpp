// Larger fonts (a desktop at 144 dpi with scaling off): the game-type list and the players'
// "Balance" header grow with their text; a grid cell the columns cut shows its text whole.
#include <QApplication>
#include <QHeaderView>
#include <QScreen>
#include <QHelpEvent>
#include <QListWidget>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>

#include "lobby_lists_fixture.h"

namespace {

class Larger_Font {
public:
    explicit Larger_Font(qreal factor) : old_(QApplication::font()) {
        QFont big = old_;
        big.setPointSizeF(old_.pointSizeF() * factor);
        QApplication::setFont(big);
    }
    ~Larger_Font() { QApplication::setFont(old_); }

private:
    QFont old_;
};

}  // namespace

TEST_F(Lobby_Fixture, LargerFontsGrowTheGameTypesAndTheBalanceHeader) {
    // On a desktop at 144 dpi already (the X run with Xft.dpi set) the fonts are large as they are.
    const bool large = QGuiApplication::primaryScreen()->logicalDotsPerInch() >= 143;
    const Larger_Font font(large ? 1.0 : 1.5);
    form->Game_Names = {"Texas Hold'em", "Omaha",       "Omaha Hi/Lo",
                        "7 Card Stud",   "5 Card Draw", "Razz"};
    form->Load_GameTypes();
    QListWidget* types = form->Window->sbTypeGames;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        QApplication::processEvents();
        return types->viewport()->height() >= types->sizeHintForRow(0) * types->count();
    }));
    EXPECT_FALSE(types->verticalScrollBar()->isVisible());
    const QFontMetrics fm(types->font());
    for (int i = 0; i < types->count(); ++i) {
        const QRect r = types->visualItemRect(types->item(i));
        EXPECT_TRUE(types->viewport()->rect().contains(r)) << i;
        // The check box and the whole name fit in the row.
        EXPECT_GE(r.width(), fm.horizontalAdvance(types->item(i)->text()) + 16) << i;
    }

    QTableView* players = form->Window->ViewPlayers;
    const QString caption = players->model()->headerData(1, Qt::Horizontal).toString();
    ASSERT_FALSE(caption.isEmpty());
    form->Window->pcLobby->setCurrentWidget(players->parentWidget());
    ASSERT_TRUE(QTest::qWaitFor([&] { return players->isVisible(); }));
    QHeaderView* header = players->horizontalHeader();
    const int need = header->fontMetrics().horizontalAdvance(caption);
    EXPECT_GE(header->sectionSize(1), need);
    EXPECT_LE(header->sectionPosition(1) + header->sectionSize(1), players->viewport()->width());
}

TEST_F(Lobby_Fixture, ACutGridCellShowsItsWholeTextInATooltip) {
    Feed(Realistic_Burst());
    QTableView* view = form->Window->ViewGames;
    ASSERT_GT(view->model()->rowCount(), 0);
    const QModelIndex cut = view->model()->index(0, TRing_Data::NameOfTable);
    const QString text = cut.data().toString();
    ASSERT_FALSE(text.isEmpty());
    view->horizontalHeader()->resizeSection(TRing_Data::NameOfTable, 24);
    auto tip = [&](const QModelIndex& index) {
        QToolTip::hideText();
        // The tip goes a moment after it is told to.
        if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); })) return QStringLiteral("stuck");
        const QPoint at = view->visualRect(index).center();
        QHelpEvent e(QEvent::ToolTip, at, view->viewport()->mapToGlobal(at));
        QApplication::sendEvent(view->viewport(), &e);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    EXPECT_EQ(tip(cut), Qt::convertFromPlainText(text));
    // A cell wide enough says nothing more.
    view->horizontalHeader()->resizeSection(TRing_Data::NameOfTable, 2000);
    EXPECT_EQ(tip(cut), QString());
}
