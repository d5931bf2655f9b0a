// The TrustedCertificates setting against the test server's HTTPS site: its test CA is trusted
// only when the setting names it, and the checks of certificate and host name stay on.
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTemporaryDir>

#include "client/services/config.h"
#include "test_folder.h"
#include "test_server_process.h"

namespace {

class TrustedCertificates : public ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        ASSERT_TRUE(serverDir.isValid());
        QDir().mkpath(serverDir.path() + "/site");
        QFile page(serverDir.path() + "/site/hello.txt");
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
        page.write("hello");
        page.close();
        ASSERT_TRUE(server.Start(serverDir.path(), {}, {}, {},
                                 Test_Server::Https("web", serverDir.path() + "/site",
                                                    serverDir.path() + "/tls")));
        ASSERT_FALSE(server.Ca().isEmpty());
    }
    void TearDown() override { Trust_Certificates(QString()); }
    TClient_Context ctx;

    // Loads settings with the given Constants lines and installs their roots, as the start
    // does, then fetches the page at host.
    QNetworkReply::NetworkError Fetch(const QByteArray& constants, const QString& host,
                                      QByteArray* body = nullptr) {
        Write("files/Config.Dat", "[Client]\r\nName=VZD\r\n[Constants]\r\n" + constants);
        Load_Settings(ctx, Path("files/Config.Dat"), QDateTime::currentDateTime());
        Install_Trusted_Roots(ctx);
        QNetworkAccessManager net;
        QNetworkReply* reply = net.get(QNetworkRequest(
            QUrl(QStringLiteral("https://%1:%2/hello.txt").arg(host).arg(server.Port("web")))));
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        if (body) *body = reply->readAll();
        reply->deleteLater();
        return reply->error();
    }

    QTemporaryDir serverDir;
    Test_Server server;
};

TEST_F(TrustedCertificates, TheTestCaIsTrustedOnlyThroughTheSetting) {
    QByteArray body;
    EXPECT_EQ(Fetch("TrustedCertificates=" + server.Ca().toUtf8() + "\r\n", "localhost", &body),
              QNetworkReply::NoError);
    EXPECT_EQ(body, "hello");
    EXPECT_EQ(Fetch("TrustedCertificates=" + server.Ca().toUtf8() + "\r\n", "127.0.0.1"),
              QNetworkReply::NoError);
    // Without it the system's roots alone do not know the test CA.
    EXPECT_EQ(Fetch("", "localhost"), QNetworkReply::SslHandshakeFailedError);
    // A file that holds no certificate trusts nothing more, and says so.
    Write("files/none.pem", "not a certificate");
    EXPECT_EQ(Fetch("TrustedCertificates=files\\none.pem\r\n", "localhost"),
              QNetworkReply::SslHandshakeFailedError);
    EXPECT_TRUE(Trust_Certificates("files\\none.pem").join(' ').contains("no certificate"));
}

TEST_F(TrustedCertificates, ReadingTheSettingsLeavesTheRootsToTheirOwnStep) {
    const QList<QSslCertificate> before =
        QSslConfiguration::defaultConfiguration().caCertificates();
    Write("files/Config.Dat",
          "[Client]\r\nName=VZD\r\n[Constants]\r\nTrustedCertificates=" + server.Ca().toUtf8() +
              "\r\n");
    Load_Settings(ctx, Path("files/Config.Dat"), QDateTime::currentDateTime());
    EXPECT_EQ(ctx.TrustedCertificates, server.Ca());
    EXPECT_EQ(QSslConfiguration::defaultConfiguration().caCertificates(), before);
    EXPECT_TRUE(Install_Trusted_Roots(ctx).isEmpty());
    const QList<QSslCertificate> ca = QSslCertificate::fromPath(server.Ca(), QSsl::Pem);
    ASSERT_FALSE(ca.isEmpty());
    EXPECT_TRUE(QSslConfiguration::defaultConfiguration().caCertificates().contains(ca.first()));
}

}  // namespace
