#include "platform/web_view.h"

#include <QCoreApplication>
#include <QDebug>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QOpenGLWidget>
#include <QSet>
#include <QSslCertificate>
#include <QSslError>
#include <QWebEngineCertificateError>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>
#include <unistd.h>

namespace platform {

namespace {

bool Local_Only() { return qEnvironmentVariableIsSet("ZENTAK_WEB_LOCAL_ONLY"); }

class Local_Interceptor : public QWebEngineUrlRequestInterceptor {
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void interceptRequest(QWebEngineUrlRequestInfo& info) override {
        if (TWebView::Address_Allowed(info.requestUrl())) return;
        qInfo().noquote() << "web view: blocked" << info.requestUrl().toString(QUrl::RemoveQuery | QUrl::RemoveFragment);
        info.block(true);
    }
};

QSet<TWebView*>& Live_Views() {
    static QSet<TWebView*> views;
    return views;
}

// One off-the-record profile for the run: no cookie, cache or storage reaches the disk. It
// lives until the application ends, after every page of it.
QWebEngineProfile* Run_Profile() {
    static QWebEngineProfile* profile = nullptr;
    static bool ended = false;
    if (profile || ended) return profile;
    profile = new QWebEngineProfile();
    profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    if (Local_Only()) profile->setUrlRequestInterceptor(new Local_Interceptor(profile));
    QWebEngineSettings* s = profile->settings();
    // A page opens windows only from a user's gesture.
    s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    s->setAttribute(QWebEngineSettings::FocusOnNavigationEnabled, false);
    // Pages go before the profile: the engine shuts down with the application. A page is a
    // child of its TWebView, not of the engine's view, so it is deleted on its own.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] {
        for (TWebView* v : Live_Views()) {
            QWebEngineView* view = v->View();
            if (!view) continue;
            QWebEnginePage* page = view->page();
            delete view;
            delete page;
        }
        delete profile;
        profile = nullptr;
        ended = true;
    });
    return profile;
}

qint64 Now_Ms() {
    static QElapsedTimer clock;
    if (!clock.isValid()) clock.start();
    return clock.elapsed();
}

}  // namespace

class TWeb_Page : public QWebEnginePage {
public:
    TWeb_Page(TWebView* owner) : QWebEnginePage(Run_Profile(), owner), owner_(owner) {
        connect(this, &QWebEnginePage::windowCloseRequested, this, [this] {
            if (owner_ && owner_->WindowClosing) owner_->WindowClosing();
        });
        // The engine checks certificates against the system's roots only; a chain that the
        // program's own trust (the system's roots and the trusted-certificates setting) accepts
        // for this host is accepted here too, and nothing else.
        connect(this, &QWebEnginePage::certificateError, this,
                [](QWebEngineCertificateError error) {
                    const QList<QSslCertificate> chain = error.certificateChain();
                    if (!chain.isEmpty() && error.isOverridable() &&
                        QSslCertificate::verify(chain, error.url().host()).isEmpty()) {
                        error.acceptCertificate();
                        return;
                    }
                    qInfo().noquote() << "web view: certificate refused for"
                                      << error.url().host() << error.description();
                    error.rejectCertificate();
                });
    }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override {
        if (!TWebView::Address_Allowed(url)) {
            qInfo().noquote() << "web view: not loaded" << url.toString(QUrl::RemoveQuery | QUrl::RemoveFragment);
            return false;
        }
        if (!owner_) return true;
        TWebView::TNavigation n;
        n.Url = url;
        n.Main_Frame = isMainFrame;
        const bool clickType = type == NavigationTypeLinkClicked || type == NavigationTypeFormSubmitted;
        if (isMainFrame && !clickType && owner_->Is_Program_Load(url)) {
            // The page the program asked for starts: its tries begin anew. A page that goes
            // cannot pass one of its own for it, whatever it does before that page starts.
            owner_->program_load_ = false;
            owner_->faked_tries_ = 0;
            owner_->last_input_ms_ = -1;
            n.Program_Load = true;
        } else if (owner_->Shut_Out()) {
            return false;
        } else {
            n.User_Click = clickType && owner_->Take_Gesture();
        }
        if (!owner_->BeforeNavigate) return true;
        const bool go = owner_->BeforeNavigate(n);
        if (!go && !n.User_Click && !n.Program_Load) owner_->Faked_Try(url);
        return go;
    }

    QWebEnginePage* createWindow(WebWindowType) override {
        if (!owner_ || !owner_->NewWindow || owner_->Shut_Out()) return nullptr;
        if (!owner_->Take_Gesture()) {
            owner_->Faked_Try(QUrl());
            return nullptr;
        }
        TWebView* host = owner_->NewWindow(QUrl());
        if (!host) return nullptr;
        host->Ensure_Engine();
        return host->view_ ? host->view_->page() : nullptr;
    }

private:
    QPointer<TWebView> owner_;
};

TWebView::TWebView(QWidget* parent) : QWidget(parent) {
    setContextMenuPolicy(Qt::NoContextMenu);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    // The engine draws a page through a texture child; a shown window that gains its first
    // one gets a new native window, which the window manager places anew. A hidden one from
    // the start makes the window of that kind when it is first shown.
    if (QGuiApplication::platformName() == u"xcb" && Engine_Available()) {
        auto* texture = new QOpenGLWidget(this);
        texture->setObjectName(QStringLiteral("Texture_Child"));
        texture->hide();
    }
    Live_Views().insert(this);
}

TWebView::~TWebView() {
    dying_ = true;
    Live_Views().remove(this);
    if (!view_) return;
    QWebEnginePage* page = view_->page();
    delete view_;
    delete page;
}

bool TWebView::Engine_Available() {
    if (::geteuid() != 0) return true;
    return qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX") ||
           qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS").contains(u"--no-sandbox");
}

bool TWebView::Address_Allowed(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    if (scheme == u"file") return false;
    if (!Local_Only()) return true;
    if (scheme == u"about" || scheme == u"data" || scheme == u"blob" || scheme == u"qrc")
        return true;
    const QString host = url.host().toLower();
    return host == u"127.0.0.1" || host == u"localhost";
}

void TWebView::Ensure_Engine() {
    if (view_ || !Run_Profile()) return;
    view_ = new QWebEngineView(this);
    view_->setContextMenuPolicy(Qt::NoContextMenu);
    view_->setPage(new TWeb_Page(this));
    view_->page()->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, scripts_);
    connect(view_->page(), &QWebEnginePage::loadFinished, this, [this](bool ok) {
        if (DocumentComplete) DocumentComplete(Url(), ok);
    });
    connect(view_->page(), &QWebEnginePage::urlChanged, this, [this](const QUrl& url) {
        const QUrl before = std::exchange(last_url_, url);
        if (AnchorNavigated && url.hasFragment() &&
            url.adjusted(QUrl::RemoveFragment) == before.adjusted(QUrl::RemoveFragment) &&
            url != before) {
            if (Shut_Out()) return;
            if (Take_Gesture()) AnchorNavigated(url);
            else Faked_Try(url);
        }
    });
    // The engine's input widget is made later, as a child of the view.
    Watch_Input(view_);
    for (QObject* child : view_->children()) Watch_Input(child);
    layout()->addWidget(view_);
}

void TWebView::Watch_Input(QObject* child) {
    if (child->isWidgetType()) child->installEventFilter(this);
}

bool TWebView::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::ChildAdded:
            Watch_Input(static_cast<QChildEvent*>(event)->child());
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::TouchBegin:
            last_input_ms_ = Now_Ms();
            break;
        case QEvent::KeyPress:
            if (!static_cast<QKeyEvent*>(event)->isAutoRepeat()) last_input_ms_ = Now_Ms();
            break;
        default:
            break;
    }
    return QWidget::eventFilter(watched, event);
}

bool TWebView::Take_Gesture() {
    if (last_input_ms_ < 0 || Now_Ms() - last_input_ms_ > kGesture_Ms) return false;
    last_input_ms_ = -1;
    return true;
}

void TWebView::Faked_Try(const QUrl& url) {
    if (Shut_Out()) return;
    ++faked_tries_;
    qInfo().noquote() << "web view:" << objectName() << "refused a navigation without a click"
                      << url.toString(QUrl::RemoveQuery | QUrl::RemoveFragment);
    if (Shut_Out())
        qInfo().noquote() << "web view:" << objectName()
                          << "page shut out until it is loaded again";
}

void TWebView::Program_Loading(const QUrl& url, bool html) {
    program_load_ = true;
    program_url_ = url;
    program_html_ = html;
}

bool TWebView::Is_Program_Load(const QUrl& url) const {
    if (!program_load_) return false;
    if (program_html_ && url.scheme() == QLatin1String("data")) return true;
    const auto same = QUrl::StripTrailingSlash | QUrl::NormalizePathSegments | QUrl::RemoveFragment;
    return url.adjusted(same) == program_url_.adjusted(same);
}

void TWebView::Navigate(const QUrl& url) {
    if (!Address_Allowed(url)) {
        // Refused before the engine starts: a test run never reaches an outside address.
        qInfo().noquote() << "web view: not loaded" << url.toString(QUrl::RemoveQuery | QUrl::RemoveFragment);
        return;
    }
    if (!Engine_Available()) {
        static bool told = false;
        if (!std::exchange(told, true))
            qWarning() << "web view: pages are not shown when running as root unless"
                          " QTWEBENGINE_DISABLE_SANDBOX=1 is set";
        return;
    }
    Ensure_Engine();
    if (!view_) return;
    Program_Loading(url);
    view_->page()->load(url);
}

void TWebView::Load_Html(const QString& html, const QUrl& base) {
    if (!Engine_Available()) return;
    Ensure_Engine();
    if (!view_) return;
    Program_Loading(base, true);
    view_->page()->setHtml(html, base);
}

void TWebView::Stop() {
    if (view_) view_->page()->triggerAction(QWebEnginePage::Stop);
}

QUrl TWebView::Url() const { return view_ ? view_->page()->url() : QUrl(); }

// A page that goes answers its pending requests from its destructor: those answers are dropped.
void TWebView::Page_Text(std::function<void(const QString&)> done) const {
    if (!view_ || dying_) return;
    QPointer<const TWebView> self(this);
    view_->page()->toPlainText([self, done](const QString& text) {
        if (self && !self->dying_) done(text);
    });
}

void TWebView::Page_Html(std::function<void(const QString&)> done) const {
    if (!view_ || dying_) return;
    QPointer<const TWebView> self(this);
    view_->page()->toHtml([self, done](const QString& text) {
        if (self && !self->dying_) done(text);
    });
}

void TWebView::Run_Script(const QString& script) {
    if (view_) view_->page()->runJavaScript(script);
}

}  // namespace platform
