#pragma once
// The start every table test shares: a lobby in a client folder, pointed at a test server.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QString>

#include "client/lobby/lobby_form.h"
#include "client/services/logs_form.h"
#include "platform/paths.h"

// Points the client in root at the balancer on port, then creates the logs window and the
// lobby there; returns the working folder to go back to.
inline QString Start_Lobby_In(const QString& root, int port) {
    QFile ipdev(root + "files/ipdev.txt");
    if (!ipdev.open(QIODevice::WriteOnly))
        ADD_FAILURE() << "cannot write " << ipdev.fileName().toStdString();
    ipdev.write("127.0.0.1," + QByteArray::number(port) + ",,\n");
    ipdev.close();
    platform::SetProgramFolder(root);
    const QString oldCwd = QDir::currentPath();
    QDir::setCurrent(root);
    frmLogs = new TfrmLogs;
    lobby_form1 = new Tlobby_form1;
    lobby_form1->FormCreate();
    return oldCwd;
}
