// The lobby's notifications: the button with its counter, the drop-down panel of entries with
// its pointer, the link label, and the store behind them.
#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>
#include <memory>

#include "client/lobby/lobby_form.h"
#include "client/services/artwork.h"
#include "client/services/config.h"
#include "client/services/display_text.h"
#include "client/services/shared_routines.h"
#include "platform/paths.h"

namespace {

const QColor kEvenEntry(185, 209, 234);  // the system's active-caption gradient colour
const QColor kOddEntry(215, 228, 242);   // and its inactive one
const QColor kGrayText(109, 109, 109);
const QLatin1StringView kMore("(Click here to read more)");
constexpr int kDesignPanelWidth = 242;
constexpr int kTitleBand = 30;  // the panel's title above its scroll panel

// Searches the descendants at any depth and gives nullptr when no object has both this name and
// this type, so callers test the result before use.
template <typename T>
T* Child(QObject* parent, const char* name) {
    return parent->findChild<T*>(QLatin1StringView(name));
}

// One notification: a read-only rich text whose tag is the index of its record.
class TNotif_Entry : public QTextEdit {
public:
    // The entry does nothing with the mouse itself: it filters the events of its viewport and
    // hands moves, clicks and leaving to the lobby, which knows the store and the link label.
    TNotif_Entry(Tlobby_form1* lobby, QWidget* parent) : QTextEdit(parent), lobby_(lobby) {
        setObjectName(QStringLiteral("RichEdit1"));
        setReadOnly(true);
        setTextInteractionFlags(Qt::NoTextInteraction);
        setFrameShape(QFrame::NoFrame);
        setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setContextMenuPolicy(Qt::NoContextMenu);
        setFocusPolicy(Qt::NoFocus);
        QFont f(QStringLiteral("Arial"));
        f.setPointSize(9);
        setFont(f);
        document()->setDefaultFont(f);
        document()->setDocumentMargin(7);
        // Without tracking, move events would come only while a button is held, and hovering over
        // a link would go unnoticed.
        viewport()->setMouseTracking(true);
        // A text edit gets its mouse events through the viewport, so the filter has to sit there
        // and not on the entry.
        viewport()->installEventFilter(this);
    }
    // It counts dropped records too, so it stays right when older ones go; Notif_Store.Index turns
    // it into the current list index, negative once the record is gone.
    qint64 Tag = -1;  // the record's position in the store

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        switch (e->type()) {
            case QEvent::MouseMove:
                // The point is in viewport coordinates, which is what anchorAt expects later on.
                lobby_->RichEdit1MouseMove(this,
                                           static_cast<QMouseEvent*>(e)->position().toPoint());
                return true;
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
                // Presses are swallowed, so the text edit starts no handling of its own; the click
                // counts on release.
                return true;
            case QEvent::MouseButtonRelease:
                if (static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton)
                    lobby_->RichEdit1Click(this,
                                           static_cast<QMouseEvent*>(e)->position().toPoint());
                return true;
            case QEvent::Leave:
                lobby_->RichEdit1MouseLeave(this);
                // Leaving is passed on, because the widget's own handling of it is still wanted.
                return false;
            default:
                return false;
        }
    }
    // An ignored wheel event travels on to the parent widgets and so reaches the scroll area.
    void wheelEvent(QWheelEvent* e) override { e->ignore(); }  // the panel scrolls

private:
    Tlobby_form1* lobby_;
};

// A left click on a picture or label runs the action when the button comes up.
class Click_Up : public QObject {
public:
    // The target becomes the parent and deletes this object with itself, so callers can drop the
    // pointer that new returns.
    Click_Up(QWidget* target, std::function<void()> action)
        : QObject(target), action_(std::move(action)) {
        target->installEventFilter(this);
        target->setCursor(Qt::PointingHandCursor);
    }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::MouseButtonPress && e->type() != QEvent::MouseButtonRelease)
            return false;
        // The cast is valid only because the test before it has let nothing but mouse button
        // events through.
        if (static_cast<QMouseEvent*>(e)->button() != Qt::LeftButton) return false;
        if (e->type() == QEvent::MouseButtonRelease) action_();
        // The press is consumed as well, so it does not travel on to the widget below the target.
        return true;
    }

private:
    std::function<void()> action_;
};

QPixmap Bell(QSize size) {
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The outline below is given on a 24 by 24 grid; a 48 by 48 picture would draw it at scale 2.
    p.scale(size.width() / 24.0, size.height() / 24.0);
    QPainterPath bell;
    bell.moveTo(12, 3);
    bell.cubicTo(7, 3, 6, 7, 6, 11);
    bell.lineTo(6, 15);
    bell.lineTo(4, 18);
    bell.lineTo(20, 18);
    bell.lineTo(18, 15);
    bell.lineTo(18, 11);
    bell.cubicTo(18, 7, 17, 3, 12, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xf5, 0xc2, 0x42));
    p.drawPath(bell);
    p.drawEllipse(QRectF(9.5, 18, 5, 4));
    p.setBrush(QColor(0xff, 0xe5, 0x8f));
    p.drawEllipse(QRectF(8, 6, 3, 5));
    return pm;
}

QPixmap Close_Cross(QSize size) {
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x6b, 0x72, 0x79));
    p.drawEllipse(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1));
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
    // The cross keeps 30 percent clear on each side: at 16 pixels its strokes run from 4.8 to
    // 11.2.
    const qreal m = size.width() * 0.3;
    p.drawLine(QPointF(m, m), QPointF(size.width() - m, size.height() - m));
    p.drawLine(QPointF(size.width() - m, m), QPointF(m, size.height() - m));
    return pm;
}

// Draws the disc behind the counter, blue for a system notification and red otherwise. Its 22
// pixels match the label's size, with one pixel left free around the disc for smooth edges.
QPixmap Counter_Circle(bool system) {
    QPixmap pm(22, 22);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(system ? QColor(0x19, 0x76, 0xd2) : QColor(0xd3, 0x2f, 0x2f));
    p.drawEllipse(QRectF(1, 1, 20, 20));
    return pm;
}

// The entry class has no Q_OBJECT, so qobject_cast cannot find it. A null pointer, such as that of
// an entry already deleted, gives nullptr again.
TNotif_Entry* As_Entry(QWidget* w) {
    return dynamic_cast<TNotif_Entry*>(w);
}

}  // namespace

// Fills the three existing panels with their labels, scroll area and click handlers. The other
// methods find these controls by object name, so the names set here must match theirs. It does not
// look for earlier controls: a second call would add a second set.
void Tlobby_form1::Create_Notification_Controls() {
    auto* button = Child<QWidget>(this, "PanelInfoNotifications");
    auto* panel = Child<QWidget>(this, "spSkinPanelNotifications");
    auto* arrow = Child<QWidget>(this, "spSkinPanelArrow");
    // Without one of the panels nothing is built, and the later lookups by name find nothing and
    // return.
    if (!button || !panel || !arrow) return;
    const QString hint = GetLangText(QStringLiteral("SNotificationsInfoHint"));

    auto* bell = new QLabel(button);
    bell->setObjectName(QStringLiteral("ImageBullH"));
    bell->setGeometry(0, 0, 24, 24);
    bell->setPixmap(
        artwork::Picture(QStringLiteral("notifications-bell.png"), Bell(QSize(24, 24))));
    bell->setScaledContents(true);
    bell->setToolTip(hint);
    auto* circle = new QLabel(button);
    circle->setObjectName(QStringLiteral("ImageNotifications"));
    circle->setGeometry(24, 1, 22, 22);
    circle->setScaledContents(true);
    circle->setToolTip(hint);
    circle->hide();
    auto* counter = new QLabel(button);
    counter->setObjectName(QStringLiteral("LabelNotifications"));
    // The counter has the same place as the circle and is created after it, so the number lies on
    // top of the coloured disc.
    counter->setGeometry(24, 1, 22, 22);
    counter->setAlignment(Qt::AlignCenter);
    counter->setTextFormat(Qt::PlainText);
    // The count of no notifications, as the first stacking after a login sets it: a lobby
    // dropped back to a guest holds what a fresh start holds, whenever that stacking runs.
    counter->setText(QStringLiteral("0"));
    QFont arial(QStringLiteral("Arial"));
    arial.setPixelSize(11);
    arial.setBold(true);
    counter->setFont(arial);
    counter->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    counter->setToolTip(GetLangText(QStringLiteral("SNotificationsInfoHint")));
    counter->hide();
    new Click_Up(bell, [this] { LabelNotificationsClick(); });
    // The counter needs its own handler, since it lies beside the bell and covers the circle.
    new Click_Up(counter, [this] { LabelNotificationsClick(); });

    panel->resize(kDesignPanelWidth, panel->height());
    panel->setStyleSheet(QStringLiteral(
        "#spSkinPanelNotifications { background: #f3f3f3; border: 1px solid #7abc37; }"
        "#spSkinStdLabelNotifications { color: #1e2226; background: transparent; }"
        "#spSkinScrollPanelNotif, #spSkinScrollPanelNotif > QWidget > QWidget "
        "{ background: #f3f3f3; border: none; }"));
    auto* title = new QLabel(GetLangText(QStringLiteral("sLabelNotifications")), panel);
    title->setObjectName(QStringLiteral("spSkinStdLabelNotifications"));
    title->setTextFormat(Qt::PlainText);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    title->move(12, 7);
    auto* close = new QLabel(panel);
    close->setObjectName(QStringLiteral("ImageBtnCloseNotifications"));
    close->setPixmap(Close_Cross(QSize(16, 16)));
    // The x is 242 - 24 = 218, which leaves 8 pixels between the 16 pixel cross and the right
    // edge.
    close->setGeometry(kDesignPanelWidth - 24, 6, 16, 16);
    new Click_Up(close, [this] { ImageBtnCloseNotificationsClick(); });
    auto* scroll = new QScrollArea(panel);
    scroll->setObjectName(QStringLiteral("spSkinScrollPanelNotif"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The content takes the width of the scroll area, so entries wrap to it and no horizontal
    // scrolling is needed.
    scroll->setWidgetResizable(true);
    scroll->setGeometry(0, kTitleBand, kDesignPanelWidth, panel->height() - kTitleBand);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("NotifContent"));
    auto* stack = new QVBoxLayout(content);
    stack->setContentsMargins(1, 3, 3, 3);
    stack->setSpacing(1);
    // The stretch stays the last item, because Stack_Notif_Entries inserts new entries at index 0.
    stack->addStretch(1);
    scroll->setWidget(content);

    arrow->setStyleSheet(QStringLiteral("#spSkinPanelArrow { background: #7abc37; }"));

    // The label is a child of the lobby and not of the panel, so it can reach past the panel's
    // edge; in return it has to be hidden separately.
    auto* link = new QLabel(this);
    link->setObjectName(QStringLiteral("LinkLabel1"));
    link->setTextFormat(Qt::PlainText);
    link->setAutoFillBackground(true);
    link->setStyleSheet(QStringLiteral(
        "#LinkLabel1 { background: #fffbf0; color: #1e2226; border: 1px solid #b0a890; "
        "padding: 1px 3px; }"));
    // The label appears close to the pointer; if it took mouse events, the entry below would get a
    // Leave and hide it again.
    link->setAttribute(Qt::WA_TransparentForMouseEvents);
    link->hide();
}

// Rebuilds the entry's whole text from one record: the title, the body, the link if there is one,
// then the date with the kind. Any change of a record is shown by calling this again. Records with
// fewer fields are accepted, so each optional field is tested by the record's size.
void Tlobby_form1::Render_Notification(QWidget* widget, const QString& record) {
    auto* entry = As_Entry(widget);
    if (!entry) return;
    const QStringList f = TNotif_Store::Fields(record);
    // A missing field reads as empty text, so short records need no separate path.
    auto field = [&f](int i) { return i < f.size() ? Displayable_Text(f[i]) : QString(); };
    // The title is the eighth field; a record of seven fields with the number 12 is headed
    // "Notification No. 12".
    const QString title =
        f.size() >= 8 ? field(NF_Title) : QStringLiteral("Notification No. ") + field(NF_Number);
    QString kindText;
    // The kind becomes part of a language key: "read" looks up "sread", while an empty kind looks
    // up "sSClientGenerated".
    if (f.size() > 6)
        kindText = QStringLiteral("  (") +
                   GetLangText(f[NF_Kind].isEmpty() ? QStringLiteral("sSClientGenerated")
                                                    : u's' + f[NF_Kind]) +
                   u')';
    QString link = f.size() < 5 ? QStringLiteral("-") : field(NF_Link).trimmed();
    if (link != u"-") link = Notif_Full_Link(Context().ClientConfig.Domain_name, link);
    // Tested after the link is completed, because Notif_Full_Link also turns an empty link into
    // "-".
    const bool hasLink = link != u"-";
    const QString body =
        hasLink ? field(NF_Text) + QStringLiteral(" (") + link + u')' : field(NF_Text);
    // Only a literal "0" counts as unread, so a record without this field is drawn as read.
    const bool unread = f.size() > NF_Read && f[NF_Read] == u"0";

    QTextDocument* doc = entry->document();
    doc->clear();
    doc->setDocumentMargin(7);
    QTextCharFormat base;
    base.setFontFamilies({QStringLiteral("Arial")});
    base.setFontPointSize(9);
    base.setFontWeight(unread ? QFont::Bold : QFont::Normal);
    base.setForeground(unread ? QColor(Qt::black) : kGrayText);
    QTextCursor c(doc);
    QTextCharFormat titleFormat = base;
    titleFormat.setFontItalic(true);
    titleFormat.setFontUnderline(true);
    c.setCharFormat(titleFormat);
    c.insertText(title, titleFormat);
    c.insertBlock();
    if (hasLink) {
        const QString linkWord = u'(' + link + u')';
        // If the text holds the phrase in kMore, the phrase becomes the clickable part and what
        // follows it is left out: "News (Click here to read more)" shows "News" and the phrase
        // below it. Otherwise the link in brackets is clickable.
        const qsizetype more = body.indexOf(kMore);
        const QString anchorText = more >= 0 ? QString(kMore) : linkWord;
        // The search for linkWord cannot fail, since body was built with it at the end.
        const QString before = body.left(more >= 0 ? more : body.indexOf(linkWord));
        c.insertText(before.trimmed(), base);
        c.insertBlock();
        QTextCharFormat linkFormat = base;
        linkFormat.setAnchor(true);
        // The href makes anchorAt return a non-empty text over these words, which is how hovering
        // and clicks recognise the link.
        linkFormat.setAnchorHref(link);
        linkFormat.setFontUnderline(true);
        linkFormat.setForeground(QColor(0, 0, 255));
        c.insertText(anchorText, linkFormat);
        c.insertBlock();
    } else {
        c.insertText(body, base);
        c.insertBlock();
    }
    c.insertText(field(NF_Date) + kindText, base);

    entry->viewport()->setCursor(Qt::ArrowCursor);
    entry->setToolTip(GetLangText(unread ? QStringLiteral("sSNotificationReadHint2")
                                         : QStringLiteral("sSNotificationReadHint1")));
    entry->moveCursor(QTextCursor::Start);
    // Lines times the height of "H", plus a line and the insets; never less than the wrapped
    // text needs.
    const int lines = doc->blockCount();
    // A record with a link has 4 blocks; at a line height of 14 that gives 14 * 5 + 14 = 84
    // pixels.
    int height = entry->fontMetrics().height() * (lines + 1) + 14;
    // For a width of 20 or less the design width stands in: 242 - 4 - 12 = 226.
    const int width = entry->width() > 20 ? entry->width() : kDesignPanelWidth - 4 - 12;
    // Measured on a copy: the entry lays out its own document.
    const std::unique_ptr<QTextDocument> probe(doc->clone());
    probe->setTextWidth(width);
    // Wrapped lines are not counted as blocks, so a long body can need more than the estimate. The
    // entry has no scroll bar, and text beyond its fixed height would be cut off.
    height = std::max(height, int(std::ceil(probe->size().height())) + 4);
    entry->setFixedHeight(height);
}

// Brings the number and its circle in line with NotifCount. Both vanish at zero, so callers change
// the count and then call this.
void Tlobby_form1::Show_Notif_Counter() {
    const bool any = NotifCount > 0;
    if (auto* counter = Child<QLabel>(this, "LabelNotifications")) {
        counter->setText(QString::number(NotifCount));
        counter->setVisible(any);
        counter->raise();
    }
    if (auto* image = Child<QWidget>(this, "ImageNotifications")) image->setVisible(any);
}

namespace {
TNotif_Entry* New_Entry(Tlobby_form1* lobby, QWidget* content, qint64 position) {
    auto* e = new TNotif_Entry(lobby, content);
    e->Tag = position;
    // The colour follows the fixed position, not the place in the list, so neighbours differ and
    // an entry keeps its colour when others come or go.
    const QColor back = position % 2 == 0 ? kEvenEntry : kOddEntry;
    QPalette pal = e->palette();
    pal.setColor(QPalette::Base, back);
    e->setPalette(pal);
    e->setStyleSheet(QStringLiteral("QTextEdit { background: %1; }").arg(back.name()));
    return e;
}

// The entry of a stored record's position, or nullptr. Entries are the newest records in a
// row, newest first.
TNotif_Entry* Entry_At(const QList<QPointer<QWidget>>& entries, qint64 position) {
    if (entries.isEmpty()) return nullptr;
    auto* first = As_Entry(entries.first());
    if (!first) return nullptr;
    // Tags fall by one from entry to entry: with 12 on top, position 10 is at index 2.
    const qint64 i = first->Tag - position;
    // A negative index means a record newer than the top entry, one whose entry is still waiting
    // to be made.
    if (i < 0 || i >= entries.size()) return nullptr;
    auto* e = As_Entry(entries[i]);
    // The tag is compared once more, so a gap in the row or a deleted widget gives nullptr and not
    // a wrong entry.
    return e && e->Tag == position ? e : nullptr;
}
}  // namespace

// Brings the entries in line with the store by removing at the old end and adding at the new end,
// so entries whose records stay are left alone. It may put itself off while game lines wait.
void Tlobby_form1::Stack_Notif_Entries() {
    // Cleared first, so a notification that comes after this pass can queue the next one.
    Notif_Stack_Queued = false;
    // While game lines wait the entries wait too (a second at most): under a flood they are
    // made once a second, not once per slice of the drain.
    constexpr qint64 kLongestWaitMs = 1000, kRetryMs = 100;
    const qint64 now = Tick_Count();
    // Zero means that no wait is running; the time of the first attempt is kept across the
    // retries, so that they cannot extend the limit.
    if (Notif_Stack_Asked == 0) Notif_Stack_Asked = now;
    // With a first attempt at 5000, a retry at 5900 still waits, while one at 6000 goes ahead
    // whatever is waiting.
    if (Session->Game_Lines_Waiting() && now - Notif_Stack_Asked < kLongestWaitMs) {
        // Set again, so that Queue_Notif_Stack starts no second timer beside this retry.
        Notif_Stack_Queued = true;
        QTimer::singleShot(kRetryMs, this, [this] { Stack_Notif_Entries(); });
        return;
    }
    Notif_Stack_Asked = 0;
    auto* content = findChild<QWidget*>(QStringLiteral("NotifContent"));
    auto* stack = content ? qobject_cast<QVBoxLayout*>(content->layout()) : nullptr;
    if (!stack) return;
    // Entries of dropped records go (the oldest are last); entries of new records are made,
    // newest on top. The stretch after them keeps them at the top.
    while (!NotifEntries.isEmpty()) {
        auto* last = As_Entry(NotifEntries.last());
        // The oldest entry is last, so the first one whose record still exists ends the clean-up.
        // An entry whose widget is already gone is taken out as well.
        if (last && Notif_Store.Index(last->Tag) >= 0) break;
        delete NotifEntries.takeLast().data();
    }
    const qint64 end = Notif_Store.Base + Notif_Store.Records.size();
    // With Base 40 and 100 records the end is 140; if the top entry has tag 137, just 138 and 139
    // are made. Without entries the loop starts at Base.
    qint64 next = Notif_Store.Base;
    if (!NotifEntries.isEmpty())
        if (auto* first = As_Entry(NotifEntries.first())) next = std::max(next, first->Tag + 1);
    for (qint64 p = next; p < end; ++p) {
        TNotif_Entry* e = New_Entry(this, content, p);
        Render_Notification(e, Notif_Store.Records[Notif_Store.Index(p)]);
        stack->insertWidget(0, e);
        // The list must follow the layout, newest first, because Entry_At computes its index from
        // that order.
        NotifEntries.prepend(e);
    }
    // The picture matters only while the circle shows, so it is left as it is when the count is
    // zero.
    if (auto* image = Child<QLabel>(this, "ImageNotifications"); image && NotifCount > 0)
        image->setPixmap(
            artwork::Picture(Notif_System_Circle ? QStringLiteral("server-notifications-circle.png")
                                                 : QStringLiteral("notifications-circle.png"),
                             Counter_Circle(Notif_System_Circle)));
    Show_Notif_Counter();
}

void Tlobby_form1::Queue_Notif_Stack() {
    // The exchange sets the flag and returns its old value, so further calls before the timer
    // fires do nothing.
    if (std::exchange(Notif_Stack_Queued, true)) return;
    QTimer::singleShot(0, this, [this] { Stack_Notif_Entries(); });
}

void Tlobby_form1::Load_Notifications() {
    // Once per player: a second login of the same player keeps what is shown.
    if (Notif_Store.Loaded && Notif_Store.User == Context().UserName) return;
    // A failure is only logged: the store still holds the records that came in before the login,
    // and they are shown below. False can also mean that writing the file back failed.
    if (!Notif_Store.Load(Context().UserName))
        qWarning().noquote() << "notifications not read:" << Notif_Store.File();
    // Loading starts the positions at 0 again, so the old tags would name other records; the
    // entries are deleted and made afresh.
    for (const auto& e : std::as_const(NotifEntries)) delete e.data();
    NotifEntries.clear();
    Stack_Notif_Entries();
}

// Returns true only for a new record. A repeated key can still change the stored record's kind or
// raise the counter.
bool Tlobby_form1::Add_Notification(const QString& title, const QString& text, const QString& date,
                                    const QString& key, const QString& link, bool, const QString&,
                                    const QString& kind) {
    // The store's work and the counter only; the entries follow once per event-loop turn, so
    // a burst of notifications costs one layout.
    const TNotif_Store::TAdd_Result r = Notif_Store.Add(title, text, date, key, link, kind);
    // Changed is a list index, so Base is added to get the position. If the entry is not made yet,
    // it will be drawn from the changed record later.
    if (r.Changed >= 0)
        if (TNotif_Entry* e = Entry_At(NotifEntries, Notif_Store.Base + r.Changed))
            Render_Notification(e, Notif_Store.Records[r.Changed]);
    if (r.Counted) {
        ++NotifCount;
        // The newest record that is both added and counted decides the circle's colour; a repeated
        // key leaves it alone.
        if (r.Added) Notif_System_Circle = Notif_Clean(kind) == u"Sys";
    }
    // Needed for a mere count as well, since the stacking pass also refreshes the number on
    // screen.
    if (r.Added || r.Counted) Queue_Notif_Stack();
    return r.Added;
}

// Opens the panel, or closes it if it is open. Opening resets the counter and tells the server
// which notifications were seen, but it leaves them unread: the bold type goes when an entry is
// clicked.
void Tlobby_form1::LabelNotificationsClick() {
    auto* panel = Child<QWidget>(this, "spSkinPanelNotifications");
    auto* arrow = Child<QWidget>(this, "spSkinPanelArrow");
    auto* scroll = Child<QScrollArea>(this, "spSkinScrollPanelNotif");
    if (!panel || !arrow || !scroll) return;
    if (panel->isVisible()) {
        panel->hide();
        arrow->hide();
        return;
    }
    // The part of the panel outside the scroll area, the title band, must keep its height. At a
    // width of 242 the panel becomes 339 high, and with a band of 30 the scroll area gets 309.
    const int d = panel->height() - scroll->height();
    panel->move(width() - panel->width(), panel->y());
    panel->resize(panel->width(), qRound(panel->width() * 1.4));
    scroll->resize(panel->width(), panel->height() - d);
    // One pixel of overlap leaves no gap between the arrow and the panel.
    panel->move(panel->x(), arrow->y() + arrow->height() - 1);
    panel->show();
    arrow->show();
    panel->raise();
    arrow->raise();
    Set_RoundRect_Region(panel, 16, 16);
    Set_Triangle_Region(arrow);
    if (auto* close = Child<QWidget>(this, "ImageBtnCloseNotifications"))
        close->move(close->x(), 6);

    NotifCount = 0;
    Show_Notif_Counter();
    // Acknowledge changes the kinds in the store as well as giving the lines to send, so opening
    // the panel again does not send them a second time.
    for (const QString& line : Notif_Store.Acknowledge(PlayerId)) Sending_socket(line);
    // The entries are redrawn after that call, because their last line names the kind.
    for (const auto& e : std::as_const(NotifEntries))
        if (auto* entry = As_Entry(e))
            if (const int i = Notif_Store.Index(entry->Tag); i >= 0)
                Render_Notification(entry, Notif_Store.Records[i]);
}

void Tlobby_form1::ImageBtnCloseNotificationsClick() {
    // The link label belongs to the lobby, so hiding the panel alone would leave it on the screen.
    for (const char* name : {"spSkinPanelNotifications", "spSkinPanelArrow", "LinkLabel1"})
        if (auto* w = Child<QWidget>(this, name)) w->hide();
}

// Opens the link if the click hit one; in either case the entry is then marked as read.
void Tlobby_form1::RichEdit1Click(QWidget* widget, QPoint pos) {
    auto* entry = As_Entry(widget);
    if (!entry) return;
    const QString href = entry->anchorAt(pos);
    // The href serves only as a hit test. The address is built again from the record, since the
    // text in the document has gone through Displayable_Text.
    if (const int i = Notif_Store.Index(entry->Tag); !href.isEmpty() && i >= 0) {
        const QStringList f = TNotif_Store::Fields(Notif_Store.Records[i]);
        if (f.size() > NF_Link)
            Open_Web_Page(Notif_Full_Link(Context().ClientConfig.Domain_name, f[NF_Link]));
    }
    spSkinStdLabelNotificationsClick(entry);
}

void Tlobby_form1::spSkinStdLabelNotificationsClick(QWidget* widget) {
    auto* entry = As_Entry(widget);
    if (!entry) return;  // the panel's own title
    // Mark_Read refuses a negative index and returns true only on a change, so the record is read
    // with a valid index and an entry already read is not redrawn.
    if (const int i = Notif_Store.Index(entry->Tag); Notif_Store.Mark_Read(i))
        Render_Notification(entry, Notif_Store.Records[i]);
    Show_Notif_Counter();
}

void Tlobby_form1::RichEdit1MouseMove(QWidget* widget, QPoint pos) {
    auto* entry = As_Entry(widget);
    auto* label = Child<QLabel>(this, "LinkLabel1");
    // An entry can outlive its record until the next stacking pass; its index is then negative and
    // the move is ignored.
    const int i = entry ? Notif_Store.Index(entry->Tag) : -1;
    if (!label || i < 0) return;
    const QStringList f = TNotif_Store::Fields(Notif_Store.Records[i]);
    const QString link = f.size() > NF_Link ? Notif_Full_Link(Context().ClientConfig.Domain_name, f[NF_Link])
                                            : QStringLiteral("No URL");
    // The hit test is the anchor under the pointer in the laid-out text.
    if (!entry->anchorAt(pos).isEmpty()) {
        entry->viewport()->setCursor(Qt::PointingHandCursor);
        // The tooltip is taken away over a link, so it does not compete with the link label.
        entry->setToolTip(QString());
        label->setText(Displayable_Text(link));
        // The size must fit the new text before its width is used to place the label.
        label->adjustSize();
        // The label is a child of the lobby, so the point is converted from the entry's viewport
        // to lobby coordinates.
        const QPoint at = entry->viewport()->mapTo(this, pos);
        // Just under the pointer, so the link it names stays readable.
        const int left = at.x() + label->width() > width() ? width() - label->width() : at.x();
        // In a lobby 800 wide, a label of 150 at x 700 would end at 850, so it starts at 650 and
        // ends at the edge.
        label->move(left, at.y() + 18);
        label->show();
        label->raise();
    } else {
        label->hide();
        entry->viewport()->setCursor(Qt::ArrowCursor);
        const bool unread = f.size() > NF_Read && f[NF_Read] == u"0";
        // Puts back the hint that was cleared over the link, chosen by the record's present state.
        entry->setToolTip(GetLangText(unread ? QStringLiteral("sSNotificationReadHint2")
                                             : QStringLiteral("sSNotificationReadHint1")));
    }
}

void Tlobby_form1::RichEdit1MouseLeave(QWidget*) {
    // No further move event comes once the pointer has left, so the label has to be hidden here.
    if (auto* label = Child<QWidget>(this, "LinkLabel1")) label->hide();
}
