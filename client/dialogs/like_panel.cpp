/*
 * Shows either the like image or the like box in a strip 20 px high, hiding one whenever it shows
 * the other.
 */
#include "client/dialogs/like_panel.h"

#include "platform/web_view.h"

TLike_Panel::TLike_Panel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("spSkinPanelFBLike"));
}

void TLike_Panel::Set_Image(QWidget* image) {
    image_ = image;
    if (image && image->parentWidget() != this) image->setParent(this);
}

// Made on first use, and hidden, so the caller decides when it appears.
platform::TWebView* TLike_Panel::Box() {
    if (!box_) {
        box_ = new platform::TWebView(this);
        box_->setObjectName(QStringLiteral("WebBrowserFBLike"));
        box_->hide();
    }
    return box_;
}

void TLike_Panel::Show_At(int width) {
    setFixedWidth(width);
    setFixedHeight(20);
}

void TLike_Panel::Show_Image(int width) {
    Show_At(width);
    if (image_) {
        image_->move(0, 0);
        image_->show();
    }
    Box()->hide();
    show();
}

platform::TWebView* TLike_Panel::Show_Box(int width) {
    Show_At(width);
    if (image_) image_->hide();
    platform::TWebView* box = Box();
    // Larger than the panel on purpose: the panel clips its child to the strip's height.
    box->setGeometry(0, 0, 400, 400);
    box->show();
    show();
    return box;
}
