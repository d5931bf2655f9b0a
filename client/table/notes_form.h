#pragma once
// The small stay-on-top window with the note about one player, opened from a seat. Its note
// is written back to the notes list and the notes file when it closes or is taken away.
#include <QWidget>

class QPlainTextEdit;

class TNotes_form : public QWidget {
    Q_OBJECT
public:
    TNotes_form(const QString& playerName, int tableSlot);

    QString Player_Name;
    int Table_Slot = -1;
    QPlainTextEdit* Memo1 = nullptr;

    // The memo replaces the player's note in Notes_List, the file is saved and the seat's note
    // icon follows; once per window.
    void Store();
    void FormClose();
    bool Stored() const { return stored_; }  // closed or taken away, waiting for its deletion

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    bool stored_ = false;
};

// The notes file of the program folder.
QString Notes_File_Path();
// Every open notes window is stored and freed (a reconnect reads the file again).
void Store_Notes_Forms();
