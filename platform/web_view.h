#pragma once
// The embedded web browser: a page view with an off-the-record profile of the run and no
// context menu. The page engine starts at the first page the view is given, so a view that never
// loads costs nothing; pages load asynchronously and report through the callbacks below.
#include <QPointer>
#include <QUrl>
#include <QWidget>
#include <functional>

#include <QWebEngineView>
class QWebEnginePage;

namespace platform {

class TWebView : public QWidget {
    Q_OBJECT
public:
    struct TNavigation {
        QUrl Url;
        bool Main_Frame = true;
        bool User_Click = false;  // a link the user clicked (or a form sent)
    };

    explicit TWebView(QWidget* parent = nullptr);
    ~TWebView() override;

    // Before every navigation the page starts (its first included): false cancels it.
    std::function<bool(const TNavigation&)> BeforeNavigate;
    // A page asks for a new window: return the view that hosts it, or nullptr to refuse it.
    std::function<TWebView*(const QUrl&)> NewWindow;
    // Every finished load of the main frame, with the address it ended at.
    std::function<void(const QUrl&, bool ok)> DocumentComplete;
    // The page asked to close its window.
    std::function<void()> WindowClosing;
    // The main frame moved to an anchor of its own page ("#..."). The engine reports no
    // navigation for that; with scripts off only a click on a link does it.
    std::function<void(const QUrl&)> AnchorNavigated;
    // Scripts of the pages shown here (on by default); set before the first page.
    void Set_Scripts_Enabled(bool on) { scripts_ = on; }

    void Navigate(const QUrl& url);
    // Shows html as a page of its own ("about:blank" unless a base address is given).
    void Load_Html(const QString& html, const QUrl& base = QUrl());
    void Stop();
    QUrl Url() const;
    // The page's body as plain text, and its HTML; the callback runs later on the main thread,
    // never after the view has gone.
    void Page_Text(std::function<void(const QString&)> done) const;
    void Page_Html(std::function<void(const QString&)> done) const;
    void Run_Script(const QString& script);
    bool Engine_Started() const { return view_ != nullptr; }
    QWebEngineView* View() const { return view_.data(); }

    // False when pages cannot be shown here: as root without the sandbox switched off, the
    // engine would end the program.
    static bool Engine_Available();
    // With ZENTAK_WEB_LOCAL_ONLY set (the tests), only 127.0.0.1 and localhost are loaded.
    static bool Address_Allowed(const QUrl& url);

private:
    friend class TWeb_Page;
    void Ensure_Engine();
    QPointer<QWebEngineView> view_;
    bool dying_ = false;
    bool scripts_ = true;
    QUrl last_url_;
};

}  // namespace platform
