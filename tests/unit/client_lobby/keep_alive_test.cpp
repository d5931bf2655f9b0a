// PONG handling: round trip, quality and the echoed time, on a real lobby form offscreen.
#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTime>
#include <gtest/gtest.h>

#include "client/lobby/lobby_form.h"
#include "client/table/table_form.h"

namespace {

int argc = 1;
char arg0[] = "test";
char* argv[] = {arg0, nullptr};

class KeepAlive : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!qApp) new QApplication(argc, argv);
    }
    void SetUp() override {
        lobby = new Tlobby_form1;
        lobby_form1 = lobby;
        gauge = new QProgressBar(lobby);
        gauge->setObjectName("spSkinGaugeSpeed");
    }
    void TearDown() override {
        delete lobby;
        lobby_form1 = nullptr;
    }
    Tlobby_form1* lobby = nullptr;
    QProgressBar* gauge = nullptr;
};

TEST(PingQuality, PercentOfAHundredMillisecondsClampedToAHundred) {
    EXPECT_EQ(Tlobby_form1::Ping_Quality_Of(250), 40);
    EXPECT_EQ(Tlobby_form1::Ping_Quality_Of(100), 100);
    EXPECT_EQ(Tlobby_form1::Ping_Quality_Of(1), 100);
    EXPECT_EQ(Tlobby_form1::Ping_Quality_Of(0), 100);
    EXPECT_EQ(Tlobby_form1::Ping_Quality_Of(30000), 0);
}

TEST_F(KeepAlive, PongAfterPingShowsRoundTripAndQualityApart) {
    Ping_State = "PING";
    lobby->PingTick = Tlobby_form1::Tick_Count() - 250;
    lobby->Handle_Pong("PONG 10:00:00 ");
    EXPECT_EQ(Ping_State, "PONG");
    EXPECT_GE(lobby->Ping_RoundTrip_Ms, 250);
    EXPECT_EQ(lobby->Ping_Quality, Tlobby_form1::Ping_Quality_Of(lobby->Ping_RoundTrip_Ms));
    EXPECT_EQ(gauge->value(), lobby->Ping_Quality);
    EXPECT_EQ(gauge->format(), QString::number(lobby->Ping_RoundTrip_Ms) + " ms " +
                                   QString::number(lobby->Ping_Quality) + "%");
}

TEST_F(KeepAlive, PongThatAnswersNoPingIsIgnored) {
    Ping_State = "PONG";
    lobby->Ping_RoundTrip_Ms = 77;
    lobby->Handle_Pong("PONG 10:00:00 ");
    EXPECT_EQ(lobby->Ping_RoundTrip_Ms, 77);
}

TEST_F(KeepAlive, EchoedTimeSetsEveryTablesConnectionLabel) {
    auto* table = new TfrmTable;
    auto* label = new QLabel(table);
    label->setObjectName("Label_Quality_connection");
    auto* good = new QLabel(table);
    good->setObjectName("Image_good_connection");
    lobby->ListTables.append(table);

    struct C {
        int secondsAgo;
        const char* key;
        bool goodVisible;
    };
    for (const C& c : {C{0, "sSGoodConnection", true}, C{3, "sSMediumConnection", false},
                       C{9, "sSBadConnection", false}}) {
        good->setVisible(true);
        Ping_State = "PING";
        lobby->Message_Pong(QTime::currentTime().addSecs(-c.secondsAgo).toString("HH:mm:ss"));
        EXPECT_EQ(label->text(), lobby->GetLangText(c.key)) << c.secondsAgo;
        EXPECT_EQ(!good->isHidden(), c.goodVisible) << c.secondsAgo;
    }
    label->setText("unchanged");
    lobby->Message_Pong("not-a-time");
    EXPECT_EQ(label->text(), "unchanged");
    delete table;
}

}  // namespace
