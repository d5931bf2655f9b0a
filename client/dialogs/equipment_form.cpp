/*
 * Shows the player's figure, composed from picture layers, beside a list of items that can be put
 * on or taken off. Opening or activating the window sends a refresh request; the answers come in
 * through ShowSoldier, which fetches missing layers before Compose draws them, and through
 * ShowEquipment, one line per item until an END line. A button or a drag onto the figure just
 * sends an update, and the rows change when new lines arrive. Item_Lines, rowWidgets_,
 * Item_Pictures and Item_Buttons share one index, so they must grow together and keep their order.
 */
#include "client/dialogs/equipment_form.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QEvent>
#include <QPointer>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QVBoxLayout>
#include <algorithm>

#include "client/dialogs/dialog_look.h"
#include "client/dialogs/dialogs_lobby.h"
#include "client/services/artwork.h"
#include "client/services/config.h"
#include "client/services/image_cache.h"
#include "client/services/player_identity.h"
#include "platform/paths.h"

TfrmVorlakEquipment* frmVorlakEquipment = nullptr;

namespace {

constexpr int kMargin = 8;
constexpr int kListWidth = 250;
constexpr int kRowHeight = 76;
const QRect kRankSpot(270, 33, 60, 60);  // (270, 33)-(330, 93)
const QRect kLogoSpot(10, 450, 95, 50);  // (10, 450)-(105, 500)

// Both helpers give an empty text while no lobby exists, so titles and captions can be built
// without a check.
QString Shown_Player() { return Dialogs_Lobby() ? Dialogs_Lobby()->Shown_Player() : QString(); }
QString Shown_Rank() { return Dialogs_Lobby() ? Dialogs_Lobby()->Shown_Rank() : QString(); }

// The path before the last "/" (kept with its "/") and the file name after it.
std::pair<QString, QString> Split_Address(const QString& address) {
    // "a/b/c.png" gives "a/b/" and "c.png". Without a slash lastIndexOf returns -1, so the path is
    // empty and the whole text is the name.
    const qsizetype slash = address.lastIndexOf(u'/');
    return {address.left(slash + 1), address.mid(slash + 1)};
}

// ShowSoldier uses this name to test whether a layer is on disk, to fetch it and to load it, so
// all three agree on one file.
QString Layer_Cache_File(const QString& address) {
    const auto [path, name] = Split_Address(address.trimmed());
    return TImage_Cache::Cache_File(path.isEmpty() ? QStringLiteral("/") : path, name,
                                    QStringLiteral("images"));
}

QImage Own_Base() {
    QImage base(TfrmVorlakEquipment::kBaseWidth, TfrmVorlakEquipment::kBaseHeight,
                QImage::Format_ARGB32_Premultiplied);
    QPainter p(&base);
    QLinearGradient g(0, 0, 0, base.height());
    g.setColorAt(0, QColor(44, 52, 60));
    g.setColorAt(1, QColor(18, 22, 26));
    p.fillRect(base.rect(), g);
    p.setPen(QPen(QColor(70, 80, 90), 2));
    p.drawEllipse(QRect(110, 470, 180, 40));
    return base;
}

}  // namespace

// Items are separated by "|" and their fields by ",". Field 1 is the picture and field 2 the
// layer; field 0 is not read, and missing fields become empty texts.
QList<TSoldier_Layer> Soldier_Layers(const QString& data) {
    QList<std::pair<QString, TSoldier_Layer>> keyed;
    for (const QString& item : data.split(u'|', Qt::SkipEmptyParts)) {
        const QStringList fields = item.split(u',');
        TSoldier_Layer layer;
        layer.Picture = fields.value(1).trimmed();
        layer.Layer = fields.value(2).trimmed();
        // Padding makes text order equal number order: "7" becomes "00007" and sorts before
        // "00012", while a bare "12" would sort before "7". Of a longer value the last five
        // characters count.
        keyed.append({layer.Layer.rightJustified(5, u'0').right(5), layer});
    }
    // The sort is stable, so items of the same layer keep the order of the message and the later
    // one is painted on top.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<TSoldier_Layer> layers;
    for (const auto& k : keyed) layers.append(k.second);
    return layers;
}

// "steel_helmet" becomes "Steel helmet". A first character outside a to z is left as it is.
QString Equipment_Name(const QString& word) {
    QString name = QString(word).replace(u'_', u' ');
    if (!name.isEmpty() && name[0] >= u'a' && name[0] <= u'z') name[0] = name[0].toUpper();
    return name;
}

// Words are split at single blanks and empty ones are kept, so a double blank shifts the later
// fields. Word 2, the id, is required, and item is untouched when the result is false. The other
// fields may be missing and are then empty, which lets a short END line pass.
bool Equipment_Item_Of(const QString& line, TEquipment_Item& item) {
    const QStringList w = line.split(u' ');
    if (w.size() < 3 || w[2].isEmpty()) return false;
    item.Id = w[2];
    item.Name = w.value(3);
    item.Slot = w.value(4);
    item.Worn = w.value(5) == u"1";
    item.Picture = w.value(6);
    item.Price = w.value(7);
    return true;
}

TfrmVorlakEquipment::TfrmVorlakEquipment(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmVorlakEquipment"));
    setWindowTitle(QStringLiteral("Zentak"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    skpnlEquipedVorlak = new QWidget(this);
    skpnlEquipedVorlak->setObjectName(QStringLiteral("skpnlEquipedVorlak"));
    // The panel is two pixels larger than the figure each way, which leaves a one-pixel edge
    // around the label. Compose keeps this margin when it resizes them.
    skpnlEquipedVorlak->setGeometry(kMargin, kMargin, kBaseWidth + 2, kBaseHeight + 2);
    ImgEquipedVorlak = new QLabel(skpnlEquipedVorlak);
    ImgEquipedVorlak->setObjectName(QStringLiteral("ImgEquipedVorlak"));
    ImgEquipedVorlak->setGeometry(1, 1, kBaseWidth, kBaseHeight);
    ImgEquipedVorlak->installEventFilter(this);

    skPnlAvailEquipment = new QWidget(this);
    skPnlAvailEquipment->setObjectName(QStringLiteral("skPnlAvailEquipment"));
    skPnlAvailEquipment->setGeometry(kMargin + kBaseWidth + 2 + kMargin, kMargin, kListWidth,
                                     kBaseHeight + 2);
    auto* avail = new QVBoxLayout(skPnlAvailEquipment);
    avail->setContentsMargins(0, 0, 0, 0);
    skScrollPnlEquipment = new QScrollArea(skPnlAvailEquipment);
    skScrollPnlEquipment->setObjectName(QStringLiteral("skScrollPnlEquipment"));
    skScrollPnlEquipment->setWidgetResizable(true);
    skScrollPnlEquipment->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // It has no parent yet; setWidget below hands it to the scroll area, which then owns it.
    list_ = new QWidget;
    list_->setObjectName(QStringLiteral("skScrollPnlEquipmentList"));
    list_->setStyleSheet(QStringLiteral("QWidget#skScrollPnlEquipmentList { background: #1b1f23; }"));
    rows_ = new QVBoxLayout(list_);
    rows_->setContentsMargins(2, 2, 2, 2);
    rows_->setSpacing(3);
    // The stretch stays last in the layout and pushes the rows to the top. Add_Item_Row counts on
    // it when it inserts at count() - 1.
    rows_->addStretch(1);
    skScrollPnlEquipment->setWidget(list_);
    avail->addWidget(skScrollPnlEquipment);
    Bevel1 = new QFrame(list_);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameShape(QFrame::HLine);
    Bevel1->hide();

    const int bandTop = kMargin + kBaseHeight + 2 + 6;
    skBtnClose = new QPushButton(QStringLiteral("Close"), this);
    skBtnClose->setObjectName(QStringLiteral("skBtnClose"));
    skBtnUpdateEquipment = new QPushButton(QStringLiteral("Update equipment"), this);
    skBtnUpdateEquipment->setObjectName(QStringLiteral("skBtnUpdateEquipment"));
    spSkinBtnShare = new QPushButton(QStringLiteral("Share"), this);
    spSkinBtnShare->setObjectName(QStringLiteral("spSkinBtnShare"));
    spSkinBtnShare->hide();  // shown after a complete item list
    // Three margins, the figure with its edge and the list add up to kBaseWidth + 276.
    const int width = kMargin + kBaseWidth + 2 + kMargin + kListWidth + kMargin;
    skBtnClose->setGeometry(width - kMargin - 90, bandTop, 90, 30);
    skBtnUpdateEquipment->setGeometry(width - kMargin - 90 - 8 - 150, bandTop, 150, 30);
    spSkinBtnShare->setGeometry(kMargin, bandTop, 90, 30);
    // In a QDialog the Enter key presses an auto-default button; turning that off keeps Enter from
    // closing the window or sending a request.
    for (QPushButton* b : {skBtnClose, skBtnUpdateEquipment, spSkinBtnShare}) b->setAutoDefault(false);
    connect(skBtnClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(skBtnUpdateEquipment, &QPushButton::clicked, this,
            &TfrmVorlakEquipment::skBtnUpdateEquipmentClick);
    connect(spSkinBtnShare, &QPushButton::clicked, this, &TfrmVorlakEquipment::spSkinBtnShareClick);

    spSkinPanelWaitLoading = new QWidget(this);
    spSkinPanelWaitLoading->setObjectName(QStringLiteral("spSkinPanelWaitLoading"));
    // Half of the box's 220 pixels is taken off the middle of the figure, so the box is centred
    // across it.
    spSkinPanelWaitLoading->setGeometry(kMargin + kBaseWidth / 2 - 110, kBaseHeight / 2, 220, 40);
    spSkinPanelWaitLoading->setStyleSheet(
        QStringLiteral("background: rgba(10, 12, 14, 220); border-radius: 6px;"));
    lbWaitMessage = new QLabel(spSkinPanelWaitLoading);
    lbWaitMessage->setObjectName(QStringLiteral("lbWaitMessage"));
    lbWaitMessage->setGeometry(0, 0, 220, 40);
    lbWaitMessage->setAlignment(Qt::AlignCenter);
    spSkinPanelWaitLoading->hide();

    setFixedSize(width, bandTop + 30 + kMargin);
    // The height of the button row under the figure.
    Button_Band = height() - skpnlEquipedVorlak->height();
    skBtnClose->setText(Dialog_Text("sEquipClose"));
    skBtnUpdateEquipment->setText(Dialog_Text("sEquipUpdate"));
    Apply_Dialog_Look(this, Context());
    // The panel's own sheet is set on top of the dialog's look and gives the figure a darker
    // ground.
    skpnlEquipedVorlak->setStyleSheet(QStringLiteral("background: #0b0d0f;"));
}

void TfrmVorlakEquipment::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // A spontaneous show comes from the window system, such as a restore after minimising, and is
    // not an opening by the player.
    if (e->spontaneous()) return;
    // Opened by the player: fresh data; the activation that follows asks nothing more.
    activatedByShow_ = true;
    FormActivate(true);
}

bool TfrmVorlakEquipment::event(QEvent* e) {
    // The first activation after a show uses up the flag, since showEvent has already sent the
    // request. A later one, when the player comes back to the window, sends a new request.
    if (e->type() == QEvent::WindowActivate) {
        if (activatedByShow_)
            activatedByShow_ = false;
        else
            FormActivate(true);
    }
    return QDialog::event(e);
}

// With fromUser false nothing is sent. Compose calls it that way, as otherwise each finished
// figure would ask the server for another refresh.
void TfrmVorlakEquipment::FormActivate(bool fromUser) {
    if (!Soldier_Picture.isNull()) ImgEquipedVorlak->setPixmap(QPixmap::fromImage(Soldier_Picture));
    setWindowTitle(QStringLiteral("Zentak:   ") + Shown_Rank().toUpper() +
                   QStringLiteral(" - ") + Shown_Player().toUpper());
    if (fromUser) Send_Refresh();
}

void TfrmVorlakEquipment::Send_Refresh() {
    if (TDialogs_Lobby* lobby = Dialogs_Lobby())
        lobby->Sending_socket(QStringLiteral("SOLDIERREFRESH ") + lobby->Player_Id());
}

void TfrmVorlakEquipment::skBtnUpdateEquipmentClick() { Send_Refresh(); }

// Works in two passes: the first counts the files that are missing, the second starts their
// fetches. Each call replaces the figure request before it, even if that one is still loading.
void TfrmVorlakEquipment::ShowSoldier(const QString& data) {
    const QList<TSoldier_Layer> layers = Soldier_Layers(data);
    // Callbacks of an earlier call hold an older number and drop out, so they can neither lower
    // the new count nor draw old layers.
    const int generation = ++generation_;
    QStringList files;
    QSet<QString> fetching;
    pending_ = 0;
    for (const TSoldier_Layer& layer : layers) {
        const QString file = Layer_Cache_File(layer.Picture);
        files << file;
        // A file is counted once even when several layers use it; empty names and files already on
        // disk need no fetch.
        if (file.isEmpty() || QFileInfo(file).isFile() || fetching.contains(file)) continue;
        fetching.insert(file);
        ++pending_;
    }
    // With everything on disk, or no layers at all, no callback would come, so the figure is drawn
    // now.
    if (pending_ == 0) {
        Compose(layers, files);
        return;
    }
    // The figure is drawn once every layer's fetch has ended; a layer that failed is left out.
    for (qsizetype i = 0; i < layers.size(); ++i) {
        const QString& file = files[i];
        // remove succeeds just the first time for a file, so the second layer with the same
        // picture starts no second fetch. The count is complete before this loop begins, so a
        // fetch that ends at once cannot bring it to zero too early.
        if (!fetching.remove(file)) continue;
        const auto [path, name] = Split_Address(layers[i].Picture);
        Image_Cache().Fetch_Url_File(
            TImage_Cache::Url_Of(path, name), file,
            [self = QPointer<TfrmVorlakEquipment>(this), generation, layers, files](bool) {
                // The window may be gone when a fetch ends, hence the QPointer. The result flag is
                // ignored because Compose tries to load each file itself.
                if (!self || generation != self->generation_) return;
                if (--self->pending_ == 0) self->Compose(layers, files);
            });
    }
}

// Paints from back to front: background, top band and rank disc, layers, text, rank picture and
// logo. files[i] belongs to layers[i], so both lists must have the same order and length.
void TfrmVorlakEquipment::Compose(const QList<TSoldier_Layer>& layers, const QStringList& files) {
    QImage base;
    if (!Load_Image_File(base, platform::ResolvePath(QStringLiteral("images\\ImgBase.png"))))
        base = Own_Base();
    // The loaded file may have a format that QPainter cannot draw on, such as an indexed one, so
    // it is converted first.
    QImage figure = base.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter p(&figure);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.fillRect(QRect(0, 0, 400, 30), QColor(5, 5, 5));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x82, 0x82, 0x82));
    p.drawEllipse(QRect(270, 38, 60, 60));
    // The layers start below the 30-pixel text band and are scaled to the rest of the figure,
    // whatever their own size.
    const QRect layerRect(0, 30, figure.width(), figure.height() - 30);
    for (qsizetype i = 0; i < layers.size(); ++i) {
        QImage layer;
        // A layer whose file is missing or unreadable is skipped and the others are still drawn.
        if (!files[i].isEmpty() && Load_Image_File(layer, files[i])) p.drawImage(layerRect, layer);
    }
    QFont f = p.font();
    f.setPointSize(9);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(10, 5, figure.width() - 20, 22), Qt::AlignLeft | Qt::AlignTop,
               QStringLiteral("Player: ") + Shown_Player() + QStringLiteral(" |  Rank: ") +
                   Shown_Rank() + QStringLiteral(" |  Points: ") +
                   QString::number(Rank_Points));
    QImage rank;
    if (!Rank_Image.isEmpty() && Load_Image_File(rank, Rank_Image)) p.drawImage(kRankSpot, rank);
    QImage logo;
    if (Load_Image_File(logo, platform::ResolvePath(QStringLiteral("images\\logo-zentak.png"))))
        p.drawImage(kLogoSpot, logo);
    else
        p.drawPixmap(kLogoSpot, artwork::Logo(kLogoSpot.size()));
    // The painter has to finish with the image before it is handed on to Soldier_Picture.
    p.end();
    Soldier_Picture = figure;
    // ImgBase.png may differ in size from kBaseWidth by kBaseHeight, so panel and label follow the
    // picture really used.
    skpnlEquipedVorlak->resize(figure.width() + 2, figure.height() + 2);
    ImgEquipedVorlak->resize(figure.size());
    FormActivate(false);
}

// Called with true for every item line and with false for END, so the list is locked while a burst
// is coming in.
void TfrmVorlakEquipment::Set_Busy(bool busy) {
    setCursor(busy ? Qt::ForbiddenCursor : Qt::ArrowCursor);
    lbWaitMessage->setText(QStringLiteral("Updading information..."));
    spSkinPanelWaitLoading->setVisible(busy);
    if (busy) spSkinPanelWaitLoading->raise();
    skPnlAvailEquipment->setEnabled(!busy);
    // The pictures are switched one by one as well, because a widget disabled by its own call
    // stays disabled when its parent is enabled again. eventFilter refuses a drag from a disabled
    // picture.
    for (QLabel* picture : Item_Pictures) {
        picture->setEnabled(!busy);
        picture->setCursor(busy ? Qt::ForbiddenCursor : Qt::OpenHandCursor);
    }
}

void TfrmVorlakEquipment::ShowEquipment(const QString& line) {
    TEquipment_Item item;
    if (!Equipment_Item_Of(line, item)) return;
    // END closes the burst: it unlocks the list, offers the share button and adds no row.
    if (item.Id == u"END") {
        Set_Busy(false);
        burstDone_ = true;
        spSkinBtnShare->show();
        return;
    }
    Set_Busy(true);
    // Every line is kept, whichever window is active: by item id, in order of first arrival.
    qsizetype index = -1;
    // Ids are unique in Item_Lines because a known id is overwritten below, so at most one line
    // matches.
    for (qsizetype i = 0; i < Item_Lines.size(); ++i) {
        TEquipment_Item known;
        if (Equipment_Item_Of(Item_Lines[i], known) && known.Id == item.Id) index = i;
    }
    if (index < 0) {
        Item_Lines.append(line);
        index = Item_Lines.size() - 1;
        // Item_Lines has already grown, so the new row, its picture and its button all land at
        // this same index.
        rowWidgets_.append(Add_Item_Row(int(index)));
    } else {
        // A repeated id, for instance after an item was put on, updates its row in place and keeps
        // its position in the list.
        Item_Lines[index] = line;
    }
    Fill_Row(int(index));
}

// Builds the row's empty widgets; Fill_Row puts in the item's data. The object names end in the
// index, and Fill_Row finds the labels by them.
QWidget* TfrmVorlakEquipment::Add_Item_Row(int index) {
    auto* row = new QFrame(list_);
    row->setObjectName(QStringLiteral("skpnlEquipStore%1").arg(index));
    row->setFixedHeight(kRowHeight);
    row->setStyleSheet(QStringLiteral("QFrame#%1 { background: #262b30; border: 1px solid #0e1012; "
                                      "border-radius: 4px; }")
                           .arg(row->objectName()));
    auto* picture = new QLabel(row);
    picture->setObjectName(QStringLiteral("ImgEquip%1").arg(index));
    picture->setGeometry(6, 6, 64, 64);
    picture->setScaledContents(true);
    picture->setAlignment(Qt::AlignCenter);
    picture->setWordWrap(true);
    picture->installEventFilter(this);
    // Tells eventFilter which row a dragged picture belongs to.
    picture->setProperty("itemIndex", index);
    auto* name = new QLabel(row);
    name->setObjectName(QStringLiteral("LbEquipName%1").arg(index));
    name->setTextFormat(Qt::PlainText);
    name->setGeometry(78, 6, 160, 20);
    QFont bold = name->font();
    bold.setBold(true);
    name->setFont(bold);
    auto* price = new QLabel(row);
    price->setObjectName(QStringLiteral("LbEquipCant%1").arg(index));
    price->setTextFormat(Qt::PlainText);
    price->setGeometry(78, 26, 160, 18);
    auto* button = new QPushButton(QStringLiteral("Equip"), row);
    button->setObjectName(QStringLiteral("skBtnEquip%1").arg(index));
    button->setGeometry(78, 46, 90, 24);
    button->setAutoDefault(false);
    // The index can be captured by value because rows are appended and never moved or removed
    // here.
    connect(button, &QPushButton::clicked, this, [this, index] { skBtnEquipClick(index); });
    Item_Pictures.append(picture);
    Item_Buttons.append(button);
    rows_->insertWidget(rows_->count() - 1, row);
    return row;
}

void TfrmVorlakEquipment::Fill_Row(int index) {
    TEquipment_Item item;
    if (!Equipment_Item_Of(Item_Lines.value(index), item)) return;
    QWidget* row = rowWidgets_.value(index);
    if (!row) return;
    if (auto* name = row->findChild<QLabel*>(QStringLiteral("LbEquipName%1").arg(index)))
        name->setText(Equipment_Name(item.Name));
    if (auto* price = row->findChild<QLabel*>(QStringLiteral("LbEquipCant%1").arg(index)))
        price->setText(item.Price);
    // One rule for the caption and the line: worn exactly when word 6 is "1".
    Item_Buttons[index]->setText(item.Worn ? QStringLiteral("UnEquip") : QStringLiteral("Equip"));
    QLabel* picture = Item_Pictures[index];
    // A picture once loaded is kept. While there is none, each further line for the item asks for
    // it again, so an earlier failure gets another try.
    if (picture->pixmap().isNull()) {
        const auto [path, file] = Split_Address(item.Picture.trimmed());
        picture->setText(QStringLiteral("Image not available"));
        Image_Cache().Download_Image(picture, path.isEmpty() ? QStringLiteral("/") : path, file,
                                     QStringLiteral("images"),
                                     [picture = QPointer<QLabel>(picture)](bool ok) {
                                         if (picture && !ok)
                                             picture->setText(QStringLiteral("Image not available"));
                                     });
    }
}

// Asks for the opposite of the present state: for player 42, slot "head" and item 7 not worn, the
// line is "SOLDIERUPDATE 42 head 7 1", and with the item worn it ends in 0. The row itself is left
// alone until a new item line arrives.
void TfrmVorlakEquipment::Send_Update(int index) {
    TEquipment_Item item;
    TDialogs_Lobby* lobby = Dialogs_Lobby();
    if (!lobby || !Equipment_Item_Of(Item_Lines.value(index), item)) return;
    lobby->Sending_socket(QStringLiteral("SOLDIERUPDATE ") + lobby->Player_Id() + u' ' +
                          item.Slot + u' ' + item.Id +
                          (item.Worn ? QStringLiteral(" 0") : QStringLiteral(" 1")));
}

void TfrmVorlakEquipment::skBtnEquipClick(int index) { Send_Update(index); }

QString Equipment_Picture_Name(const QString& screenName, const QDateTime& when) {
    // The screen name is the server's text: only safe characters reach the file name.
    QString name;
    // Each of the first 40 characters gives exactly one: ASCII letters, digits, "-" and "_" stay
    // and others become "_", so "Jo Ann!" turns into "Jo_Ann_".
    for (const QChar c : screenName.left(40))
        name += (c.isLetterOrNumber() && c.unicode() < 128) || c == u'-' || c == u'_' ? c : u'_';
    // Reached with an empty name just when the screen name itself was empty.
    if (name.isEmpty()) name = QStringLiteral("player");
    return name + u'_' + when.toString(QStringLiteral("dd_MM_yyyy_hhmmss")) +
           QStringLiteral(".png");
}

// Saves the figure as a PNG file, uploads it and, once the reply is in, offers the uploaded
// picture's address for sharing. Before the first figure is composed there is nothing to share.
void TfrmVorlakEquipment::spSkinBtnShareClick() {
    if (!Dialogs_Lobby() || Soldier_Picture.isNull()) return;
    lbWaitMessage->setText(QStringLiteral("Uploading information..."));
    spSkinPanelWaitLoading->show();
    spSkinPanelWaitLoading->raise();
    const QString folder = platform::ProgramFolder() + QStringLiteral("tempAvatarImages/");
    QDir().mkpath(folder);
    const QString file = folder + Equipment_Picture_Name(Context().ScreenName, QDateTime::currentDateTime());
    // Without a file there is nothing to upload, so the wait box is taken down and the share ends
    // here.
    if (!Soldier_Picture.save(file, "PNG")) {
        spSkinPanelWaitLoading->hide();
        qInfo().noquote() << "equipment share: picture not saved to" << file;
        return;
    }
    // The reply comes later, when the window may already be deleted, so the callback tests this
    // pointer before using any member.
    QPointer<TfrmVorlakEquipment> self(this);
    const QString folderUrl = Upload_Folder(Context());
    Dialogs_Lobby()->Upload_File(
        folderUrl + QStringLiteral("upload_file.php"), file, [self, folderUrl](const QString& reply) {
            if (!self) return;
            self->spSkinPanelWaitLoading->hide();
            // The reply is the stored name, already checked; a failure ends the share.
            TDialogs_Lobby* lobby = Dialogs_Lobby();
            // The lobby is looked up again because it may have gone during the upload.
            if (reply.contains(QStringLiteral("Upload failed")) || !lobby) return;
            TShare_Offer offer;
            offer.Caption = lobby->GetLangText(QStringLiteral("sCaptionEquipSociaNetworks"));
            offer.Tw_Handle = QStringLiteral("#ZentakPokerEquipPlayer");
            offer.Tw_Text = QStringLiteral("ZentakPoker: Player equipment. Name: ") +
                            Shown_Player().toUpper() + QStringLiteral(", rank:") +
                            Shown_Rank().toUpper();
            // All three networks share the same address: the upload folder followed by the stored
            // name.
            offer.Url_Fb = offer.Url_Tw = offer.Url_Gp = folderUrl + reply;
            offer.Keep_Open = true;  // this window is modal
            lobby->Offer_Share(offer, self->spSkinBtnShare);
        });
}

// Serves the figure and the item pictures. For the pictures it runs a drag by hand: a press
// records the row, moves carry an image of it, and a release decides whether to send the update.
bool TfrmVorlakEquipment::eventFilter(QObject* o, QEvent* e) {
    if (o == ImgEquipedVorlak && e->type() == QEvent::MouseButtonPress) {
        const QPoint at = static_cast<QMouseEvent*>(e)->position().toPoint();
        // The title shows the position until the next FormActivate writes the player's title
        // again.
        setWindowTitle(QStringLiteral("X: %1, Y: %2, W: %3, Y: %4")
                           .arg(at.x())
                           .arg(at.y())
                           .arg(ImgEquipedVorlak->width())
                           .arg(ImgEquipedVorlak->height()));
        return false;
    }
    auto* picture = qobject_cast<QLabel*>(o);
    if (!picture || !Item_Pictures.contains(picture)) return QDialog::eventFilter(o, e);
    const int index = picture->property("itemIndex").toInt();
    // The pointer is used just in the mouse cases below; for other event types the cast is never
    // followed.
    auto* mouse = static_cast<QMouseEvent*>(e);
    switch (e->type()) {
    case QEvent::MouseButtonPress:
        if (mouse->button() == Qt::LeftButton && picture->isEnabled()) {
            dragIndex_ = index;
            // The grip point inside the picture, needed to keep the row's image steady under the
            // pointer.
            grab_ = mouse->position().toPoint();
        }
        return true;
    case QEvent::MouseMove:
        // Moves count just for the row whose press started the drag.
        if (dragIndex_ != index) return false;
        // The image is made at the first move, so a plain click creates none.
        if (!dragged_) {
            dragged_ = new QLabel(this);
            dragged_->setObjectName(QStringLiteral("DragPicture"));
            dragged_->setPixmap(rowWidgets_[index]->grab());
            dragged_->adjustSize();
            // The floating image lies under the pointer and must not catch mouse events itself.
            dragged_->setAttribute(Qt::WA_TransparentForMouseEvents);
            dragged_->show();
            dragged_->raise();
        }
        // Takes off the grip point and the picture's offset in the row. With a grip at (10, 10)
        // and the picture at (6, 6), the image's corner lies 16 pixels left of and above the
        // pointer, so the row stays where it was gripped.
        dragged_->move(picture->mapTo(this, mouse->position().toPoint()) - grab_ -
                       picture->mapTo(rowWidgets_[index], QPoint(0, 0)));
        return true;
    case QEvent::MouseButtonRelease:
        if (dragIndex_ != index || mouse->button() != Qt::LeftButton) return false;
        // -1 matches no row, so later moves are ignored until the next press.
        dragIndex_ = -1;
        delete dragged_;
        // Dropped left of the list, over the figure: put on or take off.
        if (mouse->position().x() < 0) {
            Send_Update(index);
            // Stays until the END line of the answer, where Set_Busy(false) brings the arrow back.
            setCursor(Qt::ForbiddenCursor);
        }
        return true;
    default:
        return false;
    }
}
