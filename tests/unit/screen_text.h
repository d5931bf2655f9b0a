#pragma once
// What the application shows: every window title, label, button, combo entry and item-view
// cell of its visible windows, with the characters in it that server text must not bring to
// the screen (controls but the program's own line feed, separators, direction characters).
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QWidget>

inline bool Hidden_On_Screen(QChar c) {
    const char16_t u = c.unicode();
    return (u < 0x20 && u != u'\n') || (u >= 0x7F && u <= 0x9F) || u == 0x2028 ||
           u == 0x2029 || u == 0x061C || u == 0x200E || u == 0x200F ||
           (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069);
}

// "where: text" for each shown text that holds such a character, and for each label that
// would read markup in its text instead of showing it.
inline QStringList Hostile_Texts_On_Screen() {
    QStringList found;
    const auto check = [&](const QWidget* w, const QString& what, const QString& text) {
        for (QChar c : text)
            if (Hidden_On_Screen(c)) {
                found << w->objectName() + u' ' + what + QStringLiteral(": ") + text;
                return;
            }
    };
    for (QWidget* w : QApplication::allWidgets()) {
        if (!w->isVisible()) continue;
        if (w->isWindow()) check(w, QStringLiteral("title"), w->windowTitle());
        if (auto* l = qobject_cast<QLabel*>(w)) {
            check(w, QStringLiteral("label"), l->text());
            if (l->textFormat() == Qt::RichText ||
                (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text())))
                if (l->text().contains(u'<')) found << w->objectName() + " reads markup: " + l->text();
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            check(w, QStringLiteral("button"), b->text());
        } else if (auto* box = qobject_cast<QComboBox*>(w)) {
            for (int i = 0; i < box->count(); ++i) check(w, QStringLiteral("entry"), box->itemText(i));
        } else if (auto* v = qobject_cast<QAbstractItemView*>(w)) {
            QAbstractItemModel* m = v->model();
            auto* d = qobject_cast<QStyledItemDelegate*>(v->itemDelegate());
            if (!m) continue;
            for (int r = 0; r < m->rowCount() && r < 500; ++r)
                for (int c = 0; c < m->columnCount(); ++c) {
                    const QVariant value = m->index(r, c).data(Qt::DisplayRole);
                    check(w, QStringLiteral("cell"),
                          d ? d->displayText(value, QLocale()) : value.toString());
                }
        }
    }
    return found;
}
