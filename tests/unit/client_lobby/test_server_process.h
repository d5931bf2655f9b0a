/*
 * Runs the server script as a child process and exchanges files with it in one folder: scenario
 * texts go in, the ready file brings the ports back, and the report is read afresh on each query.
 * Start comes first, because it sets the folder and the ports that the other methods use.
 * Destruction stops the process.
 */
#pragma once
// The project's test server (tests/server/server.py) in a process of its own for in-process
// tests: its ports and its live report.
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QStringList>
#include <QTest>

class Test_Server {
public:
    bool Start(const QString& folder, const QMap<QString, QString>& scenarios) {
        folder_ = folder;
        QStringList args{QStringLiteral(ZENTAK_TEST_SERVER),
                         "--report",
                         folder + "/report.json",
                         "--ready-file",
                         folder + "/ready.json",
                         "--timeout",
                         "90"};
        // Key game in folder /tmp/x gives the switch value game=0:/tmp/x/game.txt. Each file
        // closes at the end of its pass, so its text is written out before the server starts.
        for (auto it = scenarios.begin(); it != scenarios.end(); ++it) {
            QFile f(folder + '/' + it.key() + ".txt");
            if (!f.open(QIODevice::WriteOnly)) return false;
            f.write(it.value().toUtf8());
            args << "--scenario" << it.key() + "=0:" + f.fileName();
        }
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start("python3", args);
        // The wait ends as soon as a ready.json exists, so the folder must not hold an earlier
        // one.
        if (!QTest::qWaitFor([&] { return QFile::exists(folder + "/ready.json"); }, 10000))
            return false;
        QFile ready(folder + "/ready.json");
        if (!ready.open(QIODevice::ReadOnly)) return false;
        ports_ = QJsonDocument::fromJson(ready.readAll()).object()["ports"].toObject();
        return true;
    }
    // An unknown name gives 0.
    int Port(const char* name) const { return ports_[name].toInt(); }
    QJsonObject Report() const {
        QFile f(folder_ + "/report.json");
        // An unreadable or unparsable report gives an empty object, which the lookups below turn
        // into empty lists, so a test can simply ask again.
        return f.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(f.readAll()).object()
                                           : QJsonObject();
    }
    QJsonObject Scenario(const char* name) const {
        return Report()["scenarios"].toObject()[name].toObject();
    }
    // Every line a scenario received, over all its connections, in order.
    QStringList All(const char* name) const {
        QStringList lines;
        for (const auto& v : Scenario(name)["received"].toArray()) lines << v.toString();
        return lines;
    }
    // Lines connection k of a scenario received.
    QStringList Received(const char* name, int k) const {
        QStringList lines;
        const QJsonArray connections = Scenario(name)["connections"].toArray();
        // k counts from 0 and must not be negative; a connection not yet reported gives an empty
        // list.
        if (k < connections.size())
            for (const auto& v : connections[k].toObject()["received"].toArray())
                lines << v.toString();
        return lines;
    }
    ~Test_Server() {
        process_.terminate();
        // Gives the server up to ten seconds to exit; QProcess's destructor kills one that is
        // still running.
        process_.waitForFinished(10000);
    }

private:
    QString folder_;
    QProcess process_;
    QJsonObject ports_;
};
