/*
 * Drives the update from the window. The constructor ends in FormCreate, which reads the settings,
 * fetches the manifest and starts a one-second timer. Timer1Timer then parses the manifest, runs
 * StartToDownload over Download_List and closes the window, and closeEvent lets FormClose swap the
 * programs and start the client. Client_Replaced and Updater_Replaced carry the result of the
 * downloads to the swaps, and Cancel_Requested ends the work from the Cancel button. Failures ask
 * for the end of the process through RequestTerminate and return, so control still runs back to
 * the event loop or to Patchora_Main.
 */
#include "updater/updater_form.h"

#include <QCloseEvent>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>

#include "common/config_file.h"
#include "common/text_file.h"
#include "platform/application.h"
#include "platform/message_dialogs.h"
#include "platform/paths.h"
#include "updater/download_callback.h"
#include "updater/hand_over.h"
#include "updater/splash.h"
#include "updater/updater_logic.h"
#include "updater/updater_state.h"
#include "updater/url_download.h"

const char kConfigMissingText[] = "The config file is missing !";
const char kUnreachableText[] =
    "We\u2019re sorry, our servers are unreachable at the moment. This could be because they are "
    "receiving maintenance, or your internet connection has been lost. Please try again later or "
    "contact support for more info.";
const char kDisconnectedText[] =
    "You have been disconnected from the update server!\r\nPlease verify your internet "
    "connection and try again.";
const char kCancelQuestionText[] =
    "In order to play, you must have the final version.\r\nAre you sure you want to cancel this "
    "process ?";
const char kInstanceText[] =
    "An instance of this software has been detected as already running, you can only run one "
    "instance";

// The text promises that nothing was changed, so it fits only a refusal that comes before the
// first download, as in FormCreate.
QString Refused_Update_Text(const QString& reason) {
    return QStringLiteral("The update could not be verified: ") + reason +
           QStringLiteral(
               " Nothing was changed. Please try again later or contact support for "
               "more info.");
}

Tupdater_form* updater_form = nullptr;

namespace {

constexpr int kExitGivenUp = 1;

QString Caption() {
    return QStringLiteral("Updater");
}

void Show_Error(const QString& text, QWidget* parent) {
    platform::ShowMessageDialog(platform::DialogKind::Error, Caption(), text, {platform::kOk},
                                parent);
}

// The range matches the 0 to 100 of Gauge_Percent. Gauges and labels start hidden and appear when
// StartToDownload finds something to fetch.
QProgressBar* Make_Gauge(QWidget* parent, const char* name, int y) {
    auto* g = new QProgressBar(parent);
    g->setObjectName(QLatin1String(name));
    g->setRange(0, 100);
    g->setValue(0);
    g->setGeometry(10, y, 260, 14);
    g->setStyleSheet(QStringLiteral(
        "QProgressBar { border: 1px solid #202020; background: white; text-align: center; }"
        "QProgressBar::chunk { background-color: #0000ff; }"));
    g->hide();
    return g;
}

QLabel* Make_Label(QWidget* parent, const char* name, int y) {
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setTextFormat(Qt::PlainText);
    l->setGeometry(10, y, 260, 16);
    l->setStyleSheet(QStringLiteral("color: white;"));
    l->hide();
    return l;
}

}  // namespace

Tupdater_form::Tupdater_form(QWidget* parent) : QWidget(parent) {
    // Set before FormCreate runs, so the free functions and the progress callback can find the
    // window from the start.
    updater_form = this;
    setObjectName(QStringLiteral("updater_form"));
    setWindowTitle(QStringLiteral("Updating"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(363, 270);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, kSplashWidth, kSplashHeight);
    Image1->setScaledContents(true);
    Image1->setPixmap(QPixmap::fromImage(Paint_Splash(SplashVariant::Design)));

    LabelFile = Make_Label(this, "LabelFile", 136);
    GaugeFile = Make_Gauge(this, "GaugeFile", 153);
    LabelTotal = Make_Label(this, "LabelTotal", 171);
    GaugeTotal = Make_Gauge(this, "GaugeTotal", 188);

    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    CancelButton->setGeometry(280, 218, 75, 25);
    CancelButton->setShortcut(Qt::Key_Escape);
    // The button passes itself as Sender, which makes CancelButtonClick ask for confirmation.
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButtonClick(CancelButton); });

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->setGeometry(0, 250, 363, 20);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &Tupdater_form::Timer1Timer);

    // Centres the window: for its 363 x 270 the own centre is (181, 134), so a screen centre of
    // (959, 519) puts the corner at (778, 385). Without a screen the position is left to the
    // system.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    // Comes last, because it uses Image1 and Timer1 and may show dialogs with this window as
    // parent.
    FormCreate();
}

Tupdater_form::~Tupdater_form() {
    if (updater_form == this) updater_form = nullptr;
}

QString Tupdater_form::MD5(const QString& file) {
    return File_MD5(file);
}

// Replaces the painted splash by a language picture when the language file names one. A missing
// file, another choice or a picture that does not load leaves the painted one.
void Tupdater_form::Choose_Splash() {
    QFile f(platform::ResolvePath(QString::fromLatin1(kCustLangFile)));
    if (!f.open(QIODevice::ReadOnly)) return;
    const QString choice = Decode_Text(f.readAll()).text.trimmed();
    QString picture;
    if (choice == u"lang=lang_ch")
        picture = QStringLiteral("images\\download_zh.jpg");
    else if (choice == u"lang=lang_pg")
        picture = QStringLiteral("images\\download_pt.jpg");
    if (picture.isEmpty()) return;
    const QString path = platform::ResolvePath(picture, QDir::currentPath());
    QPixmap pixmap;
    if (QFileInfo::exists(path) && pixmap.load(path)) Image1->setPixmap(pixmap);
}

void Tupdater_form::FormCreate() {
    Choose_Splash();

    const QString backup =
        platform::ProgramFolder() + QLatin1String(kUpdaterExe) + QLatin1String(kBackupSuffix);
    if (QFileInfo::exists(backup)) QFile::remove(backup);

    const QString config = platform::ResolvePath(QString::fromLatin1(kConfigFile));
    if (!QFileInfo::exists(config)) {
        Show_Error(QString::fromUtf8(kConfigMissingText) + QStringLiteral("\r\n") + config, this);
        // Inside the constructor the loop does not run yet; the request is picked up by
        // Patchora_Main once the constructor has returned.
        platform::RequestTerminate(kExitGivenUp);
        return;
    }
    Read_Updater_Settings(config);

    QString refusal;
    // Both failures end the update in the same way and differ in the message. Manifest_Unreachable
    // makes FormClose return before it touches a file.
    switch (Fetch_Manifest(&refusal)) {
        case ManifestFetch::Ok:
            break;
        case ManifestFetch::Unreachable:
            Show_Error(QString::fromUtf8(kUnreachableText), this);
            Manifest_Unreachable = true;
            platform::RequestTerminate(kExitGivenUp);
            return;
        case ManifestFetch::Refused:
            Show_Error(Refused_Update_Text(refusal), this);
            Manifest_Unreachable = true;
            platform::RequestTerminate(kExitGivenUp);
            return;
    }

    // The timer can fire only from the event loop, so the callback created on the next line exists
    // before the first download needs it.
    Timer1->start();
    Status_Callback = std::make_unique<cDownloadStatusCallback>();
}

void Tupdater_form::Timer1Timer() {
    // Makes the timer fire once. Downloads run an event loop of their own, in which a timer still
    // active would start this method again.
    Timer1->stop();
    // Both counters go back to zero before the manifest is parsed, so the overall progress starts
    // from nothing.
    Total_Bytes = 0;
    Done_Bytes = 0;
    QFile manifest(platform::ResolvePath(QString::fromLatin1(kNewManifestFile)));
    if (!manifest.open(QIODevice::ReadOnly)) {
        platform::RequestTerminate(kExitGivenUp);
        return;
    }
    const QByteArray xml = manifest.readAll();
    manifest.close();
    if (!ParseServerXML(xml, QString::fromLatin1(kManifestRoot), platform::ProgramFolder())) {
        Show_Error(QString::fromUtf8(kUnreachableText), this);
        platform::RequestTerminate(kExitGivenUp);
        return;
    }
    // The window is not closed here, so no hand-over follows. Giving up through Give_Up_Update has
    // already asked for the end of the process.
    if (Cancel_Requested || !StartToDownload()) return;
    // Must precede close(), since closeEvent ignores the request while this is false.
    Hand_Over_Ready = true;
    close();
}

// A second call after giving up does nothing. With a Sender, any answer but Yes lets the update go
// on.
void Tupdater_form::CancelButtonClick(QObject* Sender) {
    if (Cancel_Requested) return;
    if (Sender &&
        platform::ShowMessageDialog(platform::DialogKind::Warning, QStringLiteral("Warning"),
                                    QString::fromUtf8(kCancelQuestionText),
                                    {platform::kYes, platform::kNo}, this) != platform::kYes)
        return;
    // Cancelling within the first second must also keep the comparison and the downloads from
    // starting.
    Timer1->stop();
    Give_Up_Update();
}

void Give_Up_Update() {
    // Set first: OnProgress answers false from now on, and StartToDownload returns instead of
    // offering a retry.
    Cancel_Requested = true;
    QFile::remove(platform::ResolvePath(QString::fromLatin1(kNewManifestFile)));
    // The running download (if any) ends as cancelled and leaves its target as it was.
    Abort_Download();
    platform::RequestTerminate(kExitGivenUp);
}

void Tupdater_form::closeEvent(QCloseEvent* event) {
    // No caption buttons: only the end of the downloads closes the window.
    if (!Hand_Over_Ready) {
        event->ignore();
        return;
    }
    // Taken back at once, so that a further close event during the dialogs of FormClose cannot run
    // the hand-over twice.
    Hand_Over_Ready = false;
    FormClose();
    event->accept();
}

// The hand-over itself. Each step depends on the one before: swaps, flag, manifest, client. A
// failed swap or flag ends the process with kExitGivenUp and leaves the later steps undone.
void Tupdater_form::FormClose() {
    Download_List.clear();
    if (Manifest_Unreachable) return;

    // The flag is set only once every new program is in place: a client started on a failed
    // swap would run the old code as if updated.
    bool swapped = true;
    QString message;
    if (Client_Replaced && !Swap_Client(&message)) {
        Show_Error(message, this);
        swapped = false;
    }
    // Tried even when the client's swap failed, so one run may show two messages; a single failure
    // is enough to hold back the flag.
    if (Updater_Replaced) {
        if (!Swap_Updater(&message)) {
            Show_Error(message, this);
            swapped = false;
        }
        Updater_Replaced = false;
    }
    if (!swapped) {
        platform::RequestTerminate(kExitGivenUp);
        return;
    }
    if (!Write_Update_Flag(&message)) {
        Show_Error(message, this);
        platform::RequestTerminate(kExitGivenUp);
        return;
    }
    Rotate_Manifest();
    // By now the update is complete, so a client that does not start is logged and the exit code
    // stays 0.
    if (!Start_Client(&message)) qWarning().noquote() << "Patchora:" << message;
    platform::RequestTerminate(0);
}

// Works through the queue in order, one file at a time. An empty queue returns true at once, so an
// up-to-date folder goes straight to the hand-over without showing the gauges.
bool StartToDownload() {
    if (Download_List.isEmpty()) return true;
    Tupdater_form* form = updater_form;
    if (form) {
        form->LabelTotal->show();
        form->LabelFile->show();
        form->GaugeFile->show();
        form->GaugeTotal->show();
    }
    const QString client = QString::fromLatin1(kClientExe);
    const QString updater = QString::fromLatin1(kUpdaterExe);
    const qsizetype count = Download_List.size();
    for (qsizetype i = 0; i < count; ++i) {
        const TDownloadItem item = Download_List[i];
        QString relative = item.Server_Name;
        // With backslashes the name compares with the program names as a whole path: "Lobby" is
        // the client, while "bin/Lobby" becomes "bin\Lobby" and is an ordinary file. The number
        // shown below counts finished files, so three files show 0/3, 1/3 and 2/3.
        relative.replace(u'/', u'\\');
        if (form)
            form->StatusBar1->showMessage(QStringLiteral("Downloading ") + relative +
                                          QStringLiteral("        ") + QString::number(i) + u'/' +
                                          QString::number(count));
        const bool isUpdater = relative == updater;
        const bool isClient = relative == client;
        // The new programs wait beside the old ones until the hand-over.
        const QString target =
            isUpdater || isClient
                ? Safe_Local_Path(platform::ProgramFolder(), relative + QLatin1String(kNewSuffix))
                : item.Local_Path;
        // Repeats one file until it arrives or the user gives up; the cache entry is removed
        // before each attempt, retries included.
        for (;;) {
            Remove_Cache_Entry(item.Address);
            // Preset for an empty target, where no download is tried and this text goes to the
            // log. That case then takes the same path as a failed download.
            QString error = QStringLiteral("the target leaves the program folder");
            const DownloadResult r =
                target.isEmpty()
                    ? DownloadResult::Failed
                    : Download_Verified(item.Address, target, item.Hash, isUpdater || isClient,
                                        Status_Callback.get(), &error);
            if (r == DownloadResult::Ok) break;
            // Cancel_Requested is asked as well, because a download can fail for another reason
            // just as the user cancels; no retry dialog should follow then.
            if (r == DownloadResult::Cancelled || Cancel_Requested) return false;
            qWarning().noquote() << "Patchora:" << item.Address << error;
            const int answer = platform::ShowMessageDialog(
                platform::DialogKind::Error, QStringLiteral("Error"),
                QString::fromUtf8(kDisconnectedText), {platform::kRetry, platform::kCancel}, form);
            if (answer == platform::kRetry) continue;
            // A program fetched earlier in this run must not be swapped in once the update is
            // given up.
            Updater_Replaced = false;
            Client_Replaced = false;
            if (form)
                form->CancelButtonClick(nullptr);
            else
                Give_Up_Update();
            return false;
        }
        // Set after a successful download alone, so FormClose never swaps in a program that did
        // not arrive.
        if (isUpdater) Updater_Replaced = true;
        if (isClient) Client_Replaced = true;
        // Adds the size of the file on disk, which for the two programs is the one with the new
        // suffix. OnProgress builds the overall figures on this sum.
        Done_Bytes += GetClientFileSize(target);
    }
    return true;
}
