#pragma once
// A window's like panel "spSkinPanelFBLike": the like image "ImgLike" before a social login,
// the like box page "WebBrowserFBLike" after it, always 20 px high. The window owns it; the
// lobby decides what it shows, through the window's Like_Panel().
#include <QPointer>
#include <QString>
#include <QWidget>

namespace platform {
class TWebView;
}

class TLike_Panel : public QWidget {
    Q_OBJECT
public:
    explicit TLike_Panel(QWidget* parent);

    // The like image; whoever handles its click makes it. Reparented into the panel.
    QWidget* Image() const { return image_; }
    void Set_Image(QWidget* image);
    // The like image at the panel's top left, the box hidden.
    void Show_Image(int width);
    // The like box shown (its page is the caller's to load), the image hidden.
    platform::TWebView* Show_Box(int width);

private:
    platform::TWebView* Box();
    void Show_At(int width);
    QPointer<QWidget> image_;
    platform::TWebView* box_ = nullptr;
};

// A window with a like panel: what the lobby may ask of it.
class TLike_Window {
public:
    virtual TLike_Panel* Like_Panel() = 0;

protected:
    ~TLike_Window() = default;
};
