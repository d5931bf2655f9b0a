/*
 * Shows a company's details, its pictures and a coloured member list in a fixed window. The data
 * comes by two roads: FormShow pulls the numbered company fields from the lobby whenever the
 * window is shown, while Show_Members is called with a ready list and replaces the entries.
 * Member_Delegate paints those entries from the colour that Show_Members stores under
 * Qt::UserRole, so both must keep to the same role.
 */
#include "client/dialogs/company_info_form.h"

#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>

#include "client/dialogs/dialog_look.h"
#include "client/dialogs/dialogs_lobby.h"
#include "client/services/config.h"
#include "client/services/image_cache.h"

TfrmCompanyInfo* frmCompanyInfo = nullptr;

namespace {

// The colour of the member list's regular entries ($00BBGGRR); every other entry is bold.
constexpr int kRegularColor = 0x09FFDC;

// spSkinListBoxMembersDrawItem: each entry in its own colour, bold unless regular.
class Member_Delegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The base class's paint is not called, so selection, font and text are all drawn here; the
    // hover and focus marks of the style do not appear.
    void paint(QPainter* p, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // The view uses one painter for all entries, so pen and font must be put back afterwards.
        p->save();
        if (option.state & QStyle::State_Selected) p->fillRect(option.rect, QColor(0x48, 0x75, 0x1b));
        const int color = index.data(Qt::UserRole).toInt();
        QFont f = option.font;
        // The colour doubles as the mark of a regular member: 0x09FFDC (blue 09, green FF, red DC)
        // gives normal weight, and a value differing by one bit gives bold.
        f.setBold(color != kRegularColor);
        p->setFont(f);
        p->setPen(To_QColor(color));
        p->drawText(option.rect.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                    index.data(Qt::DisplayRole).toString());
        p->restore();
    }
};

QLabel* Add_Label(QWidget* form, const char* name, QRect at) {
    auto* label = new QLabel(form);
    label->setObjectName(QLatin1StringView(name));
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(at);
    return label;
}

// Gives an empty text without a lobby, so FormShow then blanks the values and skips the pictures.
QString Field(int n) {
    return Dialogs_Lobby() ? Dialogs_Lobby()->Company_Field(n) : QString();
}

}  // namespace

TfrmCompanyInfo::TfrmCompanyInfo(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmCompanyInfo"));
    setWindowTitle(QStringLiteral("Company Info."));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(460, 380);
    LbCompanyNameCP = Add_Label(this, "LbCompanyNameCP", QRect(16, 16, 130, 20));
    LbCompanyName = Add_Label(this, "LbCompanyName", QRect(150, 16, 190, 20));
    LbCompanyBalanceCp = Add_Label(this, "LbCompanyBalanceCp", QRect(16, 40, 130, 20));
    LbCompanyBalance = Add_Label(this, "LbCompanyBalance", QRect(150, 40, 190, 20));
    LbDonatedBalanceCp = Add_Label(this, "LbDonatedBalanceCp", QRect(16, 64, 130, 20));
    LbDonatedBalance = Add_Label(this, "LbDonatedBalance", QRect(150, 64, 190, 20));
    QFont bold = LbCompanyName->font();
    bold.setBold(true);
    for (QLabel* l : {LbCompanyName, LbCompanyBalance, LbDonatedBalance}) l->setFont(bold);
    spSkinImageCompany = Add_Label(this, "spSkinImageCompany", QRect(348, 12, 96, 96));
    // The picture is stretched to the 96 by 96 label, whatever its own proportions.
    spSkinImageCompany->setScaledContents(true);
    LbCompanyMembersCp = Add_Label(this, "LbCompanyMembersCp", QRect(16, 100, 200, 20));
    spSkinListBoxMembers = new QListWidget(this);
    spSkinListBoxMembers->setObjectName(QStringLiteral("spSkinListBoxMembers"));
    spSkinListBoxMembers->setGeometry(16, 122, 200, 200);
    // A view does not own its delegate, so the list is made its parent to have it deleted along
    // with the list.
    spSkinListBoxMembers->setItemDelegate(new Member_Delegate(spSkinListBoxMembers));
    LbCompanyTableCp = Add_Label(this, "LbCompanyTableCp", QRect(232, 100, 212, 20));
    spSkinImageCompanyTable = Add_Label(this, "spSkinImageCompanyTable", QRect(232, 122, 212, 120));
    spSkinImageCompanyTable->setScaledContents(true);
    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(190, 338, 80, 28);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    // This comes after the object name is set, because the style sheet selects the form by that
    // name.
    Apply_Dialog_Look(this, Context());
}

void TfrmCompanyInfo::showEvent(QShowEvent* e) {
    // The fields are read again at each show, so a company line that came while the window was
    // closed is seen.
    FormShow();
    QDialog::showEvent(e);
}

void TfrmCompanyInfo::FormShow() {
    setWindowTitle(Dialog_Text("sCompany_Info_menu"));
    LbCompanyNameCP->setText(Dialog_Text("sCompanyName") + u':');
    LbCompanyBalanceCp->setText(Dialog_Text("sCompanyBalance") + u':');
    LbDonatedBalanceCp->setText(Dialog_Text("sDonatedBalance") + u':');
    LbCompanyMembersCp->setText(Dialog_Text("sCompanyMembers"));
    LbCompanyTableCp->setText(Dialog_Text("SCompanyTable"));
    LbCompanyName->setText(Field(kNameField));
    LbCompanyBalance->setText(Field(kBalanceField));
    LbDonatedBalance->setText(Field(kDonatedField));
    const std::pair<QLabel*, int> pictures[] = {{spSkinImageCompany, kPictureField},
                                                {spSkinImageCompanyTable, kTablePictureField}};
    for (const auto& [image, field] : pictures) {
        const QString name = Field(field).trimmed();
        // The old picture goes before the name is checked, so a company without one does not keep
        // showing the last company's.
        image->clear();
        // An empty name and "no_img" both mean there is nothing to fetch, and the label stays
        // blank.
        if (name.isEmpty() || name == u"no_img") continue;
        Image_Cache().Download_Image(image, QStringLiteral("/images/company/"), name,
                                     QStringLiteral("tempAvatarImages"));
    }
}

void TfrmCompanyInfo::Show_Members(const QList<QPair<QString, int>>& members) {
    // The new list replaces the old one as a whole; entries with equal text each get their own
    // row.
    spSkinListBoxMembers->clear();
    for (const auto& [text, color] : members) {
        // Giving the list as parent also appends the item and makes the list its owner.
        auto* entry = new QListWidgetItem(text, spSkinListBoxMembers);
        entry->setData(Qt::UserRole, color);
        entry->setForeground(To_QColor(color));
    }
}
