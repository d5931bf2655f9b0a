// The last stage of the display road (see display_text.h), apart so that the filter itself
// needs Qt Core only.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QWidget>
#include <typeinfo>

#include "client/services/display_text.h"

namespace {

// Filtering a text twice gives the same result as filtering it once: removed characters are gone
// and a blank stays a blank. The guard below relies on this to settle after one change.
QString Filtered(const QString& text, bool keepBreaks) {
    return Displayable_Text(text, keepBreaks);
}

// Cells of a view that kept the plain delegate.
class Displayable_Delegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The base class first turns the value into text for the locale, and only that text is
    // filtered, so the model keeps its own value.
    QString displayText(const QVariant& value, const QLocale& locale) const override {
        return Filtered(QStyledItemDelegate::displayText(value, locale), true);
    }
};

class Display_Guard : public QObject {
public:
    using QObject::QObject;
    // An application filter runs before the watched object gets the event, so a text replaced here
    // at Paint is the one that the paint then draws.
    bool eventFilter(QObject* o, QEvent* e) override {
        switch (e->type()) {
            case QEvent::WindowTitleChange:
                if (auto* w = qobject_cast<QWidget*>(o)) {
                    const QString title = w->windowTitle();
                    const QString shown = Filtered(title, false);
                    // setWindowTitle sends another WindowTitleChange through this filter; on that
                    // pass shown equals title and nothing more is set.
                    if (shown != title) w->setWindowTitle(shown);
                }
                break;
            case QEvent::Paint:
                if (auto* l = qobject_cast<QLabel*>(o)) {
                    const QString text = l->text();
                    const QString shown = Filtered(text, true);
                    if (shown != text) l->setText(shown);
                } else if (auto* b = qobject_cast<QAbstractButton*>(o)) {
                    const QString text = b->text();
                    const QString shown = Filtered(text, true);
                    if (shown != text) b->setText(shown);
                }
                break;
            case QEvent::Polish:
                if (auto* v = qobject_cast<QAbstractItemView*>(o)) {
                    QAbstractItemDelegate* d = v->itemDelegate();
                    // The plain delegate only: a subclass without its own meta-object
                    // (a custom painter) reports the base's.
                    if (d && typeid(*d) == typeid(QStyledItemDelegate) && d->parent() == v) {
                        // A view does not own its delegate, hence v as the parent. The old one is
                        // replaced only when it is v's own child, so a delegate owned elsewhere is
                        // left in place.
                        v->setItemDelegate(new Displayable_Delegate(v));
                        d->deleteLater();
                    }
                }
                break;
            default:
                break;
        }
        return false;
    }
};

}  // namespace

void Guard_Display() {
    static QPointer<Display_Guard> guard;  // one per application
    // The QPointer turns null when the application deletes its child guard, so a repeated call is
    // ignored only while the earlier guard lives.
    if (guard || !qApp) return;
    guard = new Display_Guard(qApp);
    qApp->installEventFilter(guard);
}
