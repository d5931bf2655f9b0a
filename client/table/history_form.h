#pragma once
// The instant hand-history window of one table name: the hand rows, a statistics pivot with a
// chart, the chat rows; saved and loaded as a three-file set, exported as a spreadsheet. The
// table window feeds it through the three Add_ operations.
#include <QHash>
#include <QWidget>

#include "client/table/hand_history_file.h"

class QAction;
class QLabel;
class QPushButton;
class QSlider;
class QStandardItemModel;
class QTabWidget;
class QTableView;
class QChartView;
class THistory_Rows;

// Chat rows kept in the table's grid and in this window's chat tab: what a player scrolls back
// to, whatever a session (or a flood) sends.
constexpr int kChat_Rows_Kept = 500;
// Hand rows kept in the history: several hundred hands, so that a long session (or a flood of
// dealer lines) neither fills the memory nor makes each new row dearer than the last.
constexpr int kHistory_Rows_Kept = 5000;

class TfHistory : public QWidget {
    Q_OBJECT
public:
    explicit TfHistory(QWidget* parent = nullptr);

    QString Table_Name;   // the table name under which the window was created
    QString Table_Index;  // slot of the table window it serves now
    // A window loaded from files: it belongs to no table, whatever its name.
    bool Archive = false;

    // What the table window writes (dealer and hand-result rows, chat rows, plays). Each row is
    // numbered by this window, so rows of a reopened table stay newest first.
    void Add_ViewHistory_Row(const QString& dealer, const QString& player, const QString& game,
                             const QString& comment);
    // As Add_ViewHistory_Row, the row reaching the grid at the end of the turn: a line handler's
    // rows go in together.
    void Queue_ViewHistory_Row(const QString& dealer, const QString& player, const QString& game,
                               const QString& comment);
    void Add_ViewChat_Row(const QString& dealer, const QString& player, const QString& game,
                          const QString& comment);
    void Add_setHistory(const QString& player, const QString& game, int quantity = 1);

    // Everything the window holds, in insertion order.
    THistorySet History_Set() const;
    void Set_History_Set(const THistorySet& set);

    void FormCreate();
    void TrackBar1Change(int value);
    void JvSpeedButton1Click();
    void acSaveExecute();
    // Opens a saved set in a new window; false with error set when the files cannot be read
    // (no window is then made). Choosing nothing is not a failure.
    bool acLoadExecute(QString* error = nullptr);
    void acExportExecute();

    QTabWidget* PageControl1 = nullptr;
    QTableView* cxGridChat = nullptr;     // the Hand History grid
    QLabel* ViewHistoryFooter = nullptr;  // "Play = 00"
    QTableView* cxDBPivotGrid1 = nullptr;
    QChartView* cxGrid1ChartView1 = nullptr;
    QTableView* cxGridChatText = nullptr;  // the Chat grid
    QSlider* TrackBar1 = nullptr;
    QAction* acSave = nullptr;
    QAction* acLoad = nullptr;
    QAction* acExport = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnLoad = nullptr;
    QPushButton* btnExport = nullptr;
    QPushButton* JvSpeedButton1 = nullptr;  // Close

    // The lowest opacity the slider offers: below it the window could no longer be found.
    static constexpr int Min_Opacity = 64;

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void Show_Waiting_Rows();
    bool rows_posted_ = false;
    void Refresh_Footer();
    int Footer_Count = -1;  // the number the footer shows
    void Refresh_Stats();
    void Stats_Changed();
    THistory_Rows* ViewHistory = nullptr;
    THistory_Rows* ViewChat = nullptr;
    QStandardItemModel* PivotModel = nullptr;
    QList<THistoryStat> setHistory;
    // Where each (player, play) pair is counted: a long session adds to its record instead of
    // growing the table by one record per play.
    QHash<std::pair<QString, QString>, qsizetype> stats_index_;
    bool stats_dirty_ = false;
    bool stats_queued_ = false;
};

extern TfHistory* fHistory;

// Fits the view's columns to the grid's width: every column changes by the same amount. A
// column is never made narrower than the header allows, so none vanishes.
void FitGridColumns(QTableView* view, QWidget* grid);

// A name a table gives a proposed file name: without the characters a path cannot hold.
QString File_Safe_Name(const QString& name);

// Writes the rows, newest first, with the visible columns of the grid as a spreadsheet.
bool Export_History_Xlsx(const QString& fileName, const QStringList& captions,
                         const QList<QStringList>& rows, QString* error);
