#pragma once
// The start every table test shares: a lobby in a client folder, pointed at a test server.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QString>

#include "client/lobby/lobby_form.h"
#include "client/services/logs_form.h"
#include "common/users_file.h"
#include "platform/paths.h"
#include "quick_help_off.h"

// A client folder with the shipped settings and English texts, its files marked current.
inline bool Make_Client_Folder(const QString& root) {
    QDir().mkpath(root + "files");
    for (const char* file : {"Config.Dat", "lang_en.txt"})
        QFile::copy(QStringLiteral(ZENTAK_ASSETS_FILES) + '/' + file, root + "files/" + file);
    return Write_Users_File(root + "files/users.dat", {"upd=1"});
}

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
    Quick_Help_Off(lobby_form1);
    return oldCwd;
}
