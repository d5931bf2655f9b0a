/*
 * Holds the client's global settings with built-in defaults and overlays the game address, game
 * port and protocol version from an INI-style file. A key that is absent leaves its default in
 * place, while a file that cannot be opened goes to Fatal_End.
 */
#include "client/start/config.h"

#include <QFile>
#include <QTextStream>

#include "client/lobby/lobby_form.h"
#include "platform/paths.h"

TClient ClientConfig;
QString Lang = QStringLiteral("lang_en");
QString GameAddress = QStringLiteral("127.0.0.1");
QString GamePort = QStringLiteral("9000");
QString Protocol_Version = QStringLiteral("5");
int Max_Tables = 2;
int Max_Tournaments = 50;
bool Free_Version = false;

// Interim reader: only the keys the start road needs. The full settings come with their issue.
void Tlobby_form1::Init_Client() {
    const QString path = platform::ResolvePath(QStringLiteral("files\\Config.Dat"));
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        Fatal_End(GetLangText(QStringLiteral("STheConfigFileIsMissing")));
        return;
    }
    QString section;
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith(u'[')) {
            // For "[Client]" the bracket is at index 7, so six characters from index 1 give
            // "client".
            section = line.mid(1, line.indexOf(u']') - 1).toLower();
            continue;
        }
        // Only the first equals sign splits, so a value may contain more; an empty value still
        // replaces the default.
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0) continue;
        const QString key = line.left(eq).trimmed().toLower();
        const QString value = line.mid(eq + 1).trimmed();
        if (section == u"client" && key == u"gameaddress") GameAddress = value;
        if (section == u"client" && key == u"gameport") GamePort = value;
        if (section == u"constants" && key == u"protocol") Protocol_Version = value;
    }
    setWindowTitle(AppCaption);
}
