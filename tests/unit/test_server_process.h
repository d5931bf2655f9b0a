#pragma once
// tests/server/server.py in a process of its own: its scenarios, HTTP sites, ports and live
// report.
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QStringList>
#include <QTest>

// The balancer most in-process tests start with: it names both servers, then closes.
inline constexpr char kBalancer[] =
    "expect LOBBY4\nsend C:${host}:${game.port}\nsend L:${host}:${list.port}\n"
    "expect-close\n";
// A list server that takes everything and says nothing.
inline constexpr char kQuietList[] = "ignore .*\nstay-open\n";

class Test_Server {
public:
    // scenarios: name -> scenario text; http: name -> folder; rules: --http-rule texts.
    bool Start(const QString& folder, const QMap<QString, QString>& scenarios,
               const QMap<QString, QString>& http = {}, const QStringList& rules = {},
               const QStringList& extra = {}) {
        folder_ = folder;
        QStringList args{QStringLiteral(ZENTAK_TEST_SERVER),
                         "--report",
                         folder + "/report.json",
                         "--ready-file",
                         folder + "/ready.json",
                         "--timeout",
                         "120"};
        for (auto it = scenarios.begin(); it != scenarios.end(); ++it) {
            QFile f(folder + '/' + it.key() + ".txt");
            if (!f.open(QIODevice::WriteOnly)) return false;
            f.write(it.value().toUtf8());
            args << "--scenario" << it.key() + "=0:" + f.fileName();
        }
        for (auto it = http.begin(); it != http.end(); ++it)
            args << "--http" << it.key() + "=0:" + it.value();
        for (const QString& r : rules) args << "--http-rule" << r;
        args << extra;
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start("python3", args);
        // A loaded machine can take many seconds to start Python; the wait ends as soon as the
        // server is ready or has died.
        if (!QTest::qWaitFor([&] { return QFile::exists(folder + "/ready.json") ||
                                          process_.state() == QProcess::NotRunning; },
                             60000) ||
            !QFile::exists(folder + "/ready.json"))
            return false;
        QFile ready(folder + "/ready.json");
        if (!ready.open(QIODevice::ReadOnly)) return false;
        const QJsonObject data = QJsonDocument::fromJson(ready.readAll()).object();
        ports_ = data["ports"].toObject();
        ca_ = data["ca"].toString();
        return true;
    }
    // The arguments that serve folder over HTTPS as site name, with the run's test CA.
    static QStringList Https(const QString& name, const QString& folder, const QString& tlsDir) {
        return {"--https", name + "=0:" + folder, "--tls-dir", tlsDir};
    }
    // The test CA's certificate file, when a site is served over HTTPS.
    QString Ca() const { return ca_; }
    int Port(const char* name) const { return ports_[name].toInt(); }
    QJsonObject Report() const {
        QFile f(folder_ + "/report.json");
        return f.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(f.readAll()).object()
                                           : QJsonObject();
    }
    QJsonObject Scenario(const char* name) const {
        return Report()["scenarios"].toObject()[name].toObject();
    }
    // Every line the client sent to a scenario, over all its connections, in order.
    QStringList All(const char* name) const {
        QStringList lines;
        for (const auto& v : Scenario(name)["received"].toArray()) lines << v.toString();
        return lines;
    }
    // Lines connection k of a scenario received.
    QStringList Received(const char* name, int k) const {
        QStringList lines;
        const QJsonArray connections = Scenario(name)["connections"].toArray();
        if (k < connections.size())
            for (const auto& v : connections[k].toObject()["received"].toArray())
                lines << v.toString();
        return lines;
    }
    // The paths of the requests an HTTP site answered, in order.
    QStringList Requests(const char* site) const {
        QStringList paths;
        const QJsonArray all = Report()["http"].toObject()[site].toObject()["requests"].toArray();
        for (const auto& v : all) paths << v.toObject()["path"].toString();
        return paths;
    }
    ~Test_Server() {
        process_.terminate();
        process_.waitForFinished(10000);
    }

private:
    QString folder_;
    QProcess process_;
    QJsonObject ports_;
    QString ca_;
};
