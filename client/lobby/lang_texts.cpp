#include "client/lobby/lobby_form.h"

// Interim lookup: the built-in texts and language files come with the shared-services issue.
QString Tlobby_form1::GetLangText(const QString& key) {
    if (key == u"STheConfigFileIsMissing")
        return QStringLiteral(
            "We are unable to locate the configuration settings. You must reinstall the software "
            "to remedy this problem.");
    return key;
}

void Tlobby_form1::Set_Form_Language(QWidget*) {}
