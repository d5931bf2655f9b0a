#pragma once
#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QTimer;

// The updater's window: the splash, the per-file and overall progress, the status bar and
// Cancel. Its creation reads the settings and fetches the manifest; one second later its timer
// compares, downloads and closes the window, and the close hands over to the client.
class Tupdater_form : public QWidget {
    Q_OBJECT
public:
    explicit Tupdater_form(QWidget* parent = nullptr);
    ~Tupdater_form() override;

    // The file's MD5 in lower-case hexadecimal.
    static QString MD5(const QString& file);

    QLabel* Image1;
    QLabel* LabelFile;
    QProgressBar* GaugeFile;
    QLabel* LabelTotal;
    QProgressBar* GaugeTotal;
    QStatusBar* StatusBar1;
    QPushButton* CancelButton;
    QTimer* Timer1;

public slots:
    void Timer1Timer();
    // Sender is null when the update gives up on its own: no question is asked then.
    void CancelButtonClick(QObject* Sender);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    void FormClose();
    void Choose_Splash();

    bool Hand_Over_Ready = false;  // the downloads ended; closing now hands over
};

extern Tupdater_form* updater_form;

// Downloads every queued file. False when the user gave up.
bool StartToDownload();

// Gives the update up: files\new_latest.xml goes, nothing is handed over, the process ends.
void Give_Up_Update();

// The messages the updater shows.
extern const char kConfigMissingText[];
extern const char kUnreachableText[];
extern const char kDisconnectedText[];
extern const char kCancelQuestionText[];
extern const char kInstanceText[];
QString Refused_Update_Text(const QString& reason);
