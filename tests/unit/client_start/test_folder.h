#pragma once
// A program folder of its own for each test, with the lobby and the message log the start road
// writes to.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>

#include "client/lobby/lobby_form.h"
#include "client/services/logs_form.h"
#include "platform/message_dialogs.h"
#include "platform/paths.h"

// Makes folder refuse new files, also for root (where modes are not enough). False when that
// cannot be done here.
inline bool Lock_Folder(const QString& folder) {
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), folder});
    QFile probe(folder + QStringLiteral("/probe"));
    if (!probe.open(QIODevice::WriteOnly)) return true;
    probe.remove();
    return false;
}

inline void Unlock_Folder(const QString& folder) {
    QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), folder});
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

class ProgramFolderTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        root_ = QDir(dir_.path()).absolutePath() + u'/';
        QDir().mkpath(root_ + "files");
        platform::SetProgramFolder(root_);
        frmLogs = new TfrmLogs;
        lobby_form1 = new Tlobby_form1;
        lobby_form1->Context().AppPath = root_;
        platform::TakeShownDialogs();
    }
    void TearDown() override {
        delete lobby_form1;
        lobby_form1 = nullptr;
        delete frmLogs;
        frmLogs = nullptr;
    }

    QString Path(const QString& rel) const { return root_ + rel; }

    void Write(const QString& rel, const QByteArray& bytes) const {
        QDir().mkpath(QFileInfo(Path(rel)).path());
        QFile f(Path(rel));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    QByteArray Read(const QString& rel) const {
        QFile f(Path(rel));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QString Log() const { return frmLogs->MemoLog->toPlainText(); }

    QTemporaryDir dir_;
    QString root_;
};
