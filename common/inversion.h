#pragma once
#include <QByteArray>
#include <QString>

// The two bit inversions of the local files; each is its own inverse.

// Every UTF-16 code unit becomes its complement (65535 minus it): the text of users.dat.
QString EnDeCrypt(const QString& text);

// Every byte becomes its complement (255 minus it): the characters of settings.Dat.
QByteArray Decrypte(const QByteArray& bytes);
