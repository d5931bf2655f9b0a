/*
 * Gives windows their non-rectangular shapes, fits table columns, and wraps small file, registry
 * and browser tasks. The region functions turn a widget's current rectangle into a mask, so they
 * must be called again after a resize. Ellipse and rounded shapes pass through
 * Shape_Notification_Scroll, which calls back into them for one nested panel, while the triangle
 * adds a child widget for its outline. File writers first map the name through Local_Path and give
 * up when it returns an empty path.
 */
#include "client/services/shared_routines.h"


#include <QAbstractItemModel>
#include <QDesktopServices>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTableView>
#include <QTextEdit>
#include <QUrl>
#include <QtEndian>

#include "client/services/logs_form.h"
#include "platform/paths.h"
#include "platform/registry.h"

namespace {

// Set_Ellipse_Region and Set_RoundRect_Region call this, and it calls them again for the inner
// scroll panel. The recursion ends there because that panel has a different object name. w and h
// matter only when ellipse is false.
void Shape_Notification_Scroll(QWidget* control, int w, int h, bool ellipse) {
    if (control->objectName() != u"spSkinPanelNotifications") return;
    if (auto* scroll = control->findChild<QWidget*>(QStringLiteral("spSkinScrollPanelNotif"))) {
        if (ellipse)
            Set_Ellipse_Region(scroll);
        else
            Set_RoundRect_Region(scroll, w, h);
    }
}

// The grey outline of a triangle-shaped panel, drawn above its content.
class Triangle_Outline : public QWidget {
public:
    // The geometry is copied once from the panel and doesn't follow later resizes. Mouse events
    // pass through to the controls below, and show() is needed because a child added to a visible
    // parent starts hidden.
    explicit Triangle_Outline(QWidget* panel) : QWidget(panel) {
        setObjectName(QStringLiteral("Triangle_Outline"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(panel->rect());
        raise();
        show();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const QRect r = rect();
        const int left = r.left(), top = r.top();
        // Left plus width is used because QRect::right() is one pixel less. A 100 by 80 panel
        // gives right 100, bottom 80 and mid 50, so the line runs (50,0), (1,79), (98,79), (49,0),
        // inside the mask's edges.
        const int right = r.left() + r.width(), bottom = r.top() + r.height();
        const int mid = left + (right - left) / 2;
        QPainter p(this);
        p.setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
        const QPoint pts[] = {
            {mid, top}, {left + 1, bottom - 1}, {right - 2, bottom - 1}, {mid - 1, top}};
        p.drawPolyline(pts, 4);
    }
};

}  // namespace

QColor RGB_To_Color(const TRGBColor& rgb) {
    // Masking keeps each component within QColor's range: 300 becomes 44 and -1 becomes 255.
    return QColor(rgb.Red & 255, rgb.Green & 255, rgb.Blue & 255);
}

bool Save_Bitmap_Jpeg(const QImage& bitmap, const QString& fileName) {
    const QString path = Local_Path(fileName);
    if (bitmap.isNull() || path.isEmpty()) return false;
    return bitmap.save(path, "JPG");
}

bool Write_Text_At(const QString& fileName, qint64 offset, const QString& text) {
    const QString path = Local_Path(fileName);
    if (path.isEmpty()) return false;
    QFile f(path);
    // Truncation comes before the checks on text and offset, so a negative offset also leaves an
    // empty file.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    if (text.isEmpty() || offset < 0 || !f.seek(offset)) return false;
    QByteArray bytes(text.size() * 2, Qt::Uninitialized);
    for (qsizetype k = 0; k < text.size(); ++k)
        qToLittleEndian<quint16>(text.at(k).unicode(), bytes.data() + 2 * k);
    // With offset 4, "AB" puts 41 00 42 00 at bytes 4 to 7. The flush makes a failure to hand over
    // buffered data count in the result.
    return f.write(bytes) == bytes.size() && f.flush();
}

void Set_Ellipse_Region(QWidget* control) {
    if (!control) return;
    const QRect r = control->rect();
    // The original region runs from (left + 1, top + 1) to (right - 1, bottom - 1), exclusive.
    control->setMask(
        QRegion(r.left() + 1, r.top() + 1, r.width() - 2, r.height() - 2, QRegion::Ellipse));
    Shape_Notification_Scroll(control, 0, 0, true);
    control->update();
}

void Set_RoundRect_Region(QWidget* control, int cornerWidth, int cornerHeight) {
    if (!control) return;
    const QRect r = control->rect();
    QPainterPath path;
    // The corner sizes are full ellipse diameters while addRoundedRect takes radii, hence the
    // halving: 16 gives a radius of 8.
    path.addRoundedRect(QRectF(r.left(), r.top(), r.width(), r.height()), cornerWidth / 2.0,
                        cornerHeight / 2.0);
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        const QMargins m = edit->textMargins();
        edit->setTextMargins(m + QMargins(2, 2, 2, 2));
    } else if (auto* text = qobject_cast<QTextEdit*>(control)) {
        text->document()->setDocumentMargin(text->document()->documentMargin() + 2);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(control)) {
        plain->document()->setDocumentMargin(plain->document()->documentMargin() + 2);
    }
    control->setMask(QRegion(path.toFillPolygon().toPolygon()));
    // The scroll panel gets 16 by 16 corners whatever sizes the outer panel was given.
    Shape_Notification_Scroll(control, 16, 16, false);
    control->update();
}

void Set_Triangle_Region(QWidget* panel) {
    if (!panel) return;
    const QRect r = panel->rect();
    const int left = r.left(), top = r.top();
    const int right = r.left() + r.width(), bottom = r.top() + r.height();
    const int mid = left + (right - left) / 2;
    const QPolygon triangle({{mid, top}, {left, bottom}, {right, bottom}, {mid, top}});
    panel->setMask(QRegion(triangle, Qt::WindingFill));
    // The outline is a child of its own, so it stays after the panel repaints.
    delete panel->findChild<QWidget*>(QStringLiteral("Triangle_Outline"),
                                      Qt::FindDirectChildrenOnly);
    new Triangle_Outline(panel);
}

void Sort_Integers(QList<int>& values, int high) {
    // An empty list makes high -1, so neither loop runs.
    high = qMin<qsizetype>(high, values.size() - 1);
    // After pass i, values[i] holds the smallest of values[i..high]. For {3,1,2}, the first pass
    // swaps to {2,1,3} and then {1,2,3}.
    for (int i = 0; i < high; ++i)
        for (int k = high; k > i; --k)
            if (values[k] < values[i]) std::swap(values[k], values[i]);
}

void Fit_Lobby_Columns(QTableView* view, QWidget* grid, const QString&) {
    if (!view || !grid || !view->model()) return;
    QHeaderView* header = view->horizontalHeader();
    const int columns = view->model()->columnCount();
    int sum = 0;
    int count = 0;
    for (int c = 0; c < columns; ++c)
        if (!header->isSectionHidden(c)) {
            sum += header->sectionSize(c);
            ++count;
        }
    if (count == 0) return;
    const int available =
        grid->width() - grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid) / 2;
    // Whole-pixel division can leave a remainder smaller than count. Three columns totalling 311
    // in 400 available pixels each gain 89 / 3 = 29, leaving 2 unused. When narrowing, the lower
    // limits below can keep the total wider than the grid.
    int change = 0;
    if (sum < available)
        change = (available - sum) / count;
    else if (sum > available)
        change = -((sum - available) / count);
    if (change == 0) return;
    // A column narrowed below the header's minimum would vanish from the grid for good; one
    // narrowed below its caption would cut it.
    for (int c = 0; c < columns; ++c)
        if (!header->isSectionHidden(c))
            header->resizeSection(
                c, qMax(qMax(header->minimumSectionSize(), Header_Text_Width(header, c)),
                        header->sectionSize(c) + change));
}

int Header_Text_Width(QHeaderView* header, int section) {
    // The style's own measure: the style sheet's padding and font, and room for the sort mark.
    return header->sectionSizeHint(section);
}

void Extract_URL_FileName(const QString& text, int& position, QString& name) {
    // One number serves as the 1-based slash position and the 0-based start of the name: "a/b.png"
    // gives 2 and "b.png". Without a slash, -1 + 1 = 0 takes the whole text.
    position = int(text.lastIndexOf(u'/')) + 1;
    QString n = text.mid(position);
    for (QChar& c : n)
        if (c.unicode() < 0x20 || QStringLiteral("\\/:*?\"<>|").contains(c)) c = u'_';
    // Names such as "." and ".." mean folders, so ".." becomes "__".
    if (!n.isEmpty() && n.count(u'.') == n.size()) n.fill(u'_');
    name = n;
}

bool Read_QuickHelp_Hidden(const QString& user) {
    platform::TRegistry reg;
    reg.RootKey = platform::TRegistry::HKEY_LOCAL_MACHINE;
    // SOFTWARE always exists on the original platform; here the first use creates it.
    if (!reg.OpenKey(QStringLiteral("SOFTWARE"), true)) return false;
    if (!reg.OpenKey(QStringLiteral("Zentak"), true)) return false;
    if (!reg.OpenKey(platform::TRegistry::Key_Name(user), true)) return false;
    // The default is written only when the QuickHelp key itself is absent. An existing key without
    // the value is left untouched and reads as not hidden, as does any key that fails to open.
    if (reg.KeyExists(QStringLiteral("QuickHelp"))) {
        if (!reg.OpenKeyReadOnly(QStringLiteral("QuickHelp"))) return false;
        return reg.ValueExists(QStringLiteral("ShowQuickAtStart")) &&
               reg.ReadString(QStringLiteral("ShowQuickAtStart")) == u"0";
    }
    if (reg.OpenKey(QStringLiteral("QuickHelp"), true))
        reg.WriteString(QStringLiteral("ShowQuickAtStart"), QStringLiteral("1"));
    return false;
}

bool Open_Web_Page(const QString& address) {
    const QUrl url(address);
    if (!url.isValid() || (url.scheme() != u"http" && url.scheme() != u"https")) {
        Log_Note(QStringLiteral("not a web page, not opened: ") + address.left(80));
        return false;
    }
    return QDesktopServices::openUrl(url);
}
