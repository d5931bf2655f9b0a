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
        // The player's own: a link or form he clicked, or a key he pressed, in this view
        // within the last second. Pages trigger links and forms from scripts with the same
        // engine types, so the type alone never makes a navigation his.
        bool User_Click = false;
        bool Program_Load = false;  // the load Navigate or Load_Html started
    };

    explicit TWebView(QWidget* parent = nullptr);
    ~TWebView() override;

    // Before every navigation the page starts (its first included): false cancels it. Once
    // it refused kMax_Faked_Tries navigations that were not the player's, nothing from the
    // page leaves the view (no navigation, window or anchor) until the program loads it again.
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
    static constexpr int kMax_Faked_Tries = 3;
    static constexpr qint64 kGesture_Ms = 1000;
    bool Shut_Out() const { return faked_tries_ >= kMax_Faked_Tries; }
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
    bool eventFilter(QObject* watched, QEvent* event) override;
    void Watch_Input(QObject* child);
    // Takes the player's last press if it is recent: one press makes one navigation his.
    bool Take_Gesture();
    void Faked_Try(const QUrl& url);
    void Program_Loading(const QUrl& url, bool html = false);
    bool Is_Program_Load(const QUrl& url) const;
    QPointer<QWebEngineView> view_;
    bool dying_ = false;
    bool scripts_ = true;
    QUrl last_url_;
    qint64 last_input_ms_ = -1;  // monotonic time of the player's last press, -1: none
    int faked_tries_ = 0;
    bool program_load_ = false;  // the program asked for a page that has not started yet
    QUrl program_url_;           // that page, or the base of the program's own text
    bool program_html_ = false;  // the program's own text: it starts as a data address
};

}  // namespace platform
