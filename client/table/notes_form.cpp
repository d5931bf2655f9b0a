/*
 * Lets the player edit the note about one opponent in a small window of its own. ShowNotes opens
 * the window from a seat, or raises the one already open for that name, and fills it from
 * Notes_List. Closing it runs through FormClose into Store, which updates the shared list, writes
 * the whole file and tells the table through Note_Changed. Store_Notes_Forms does the same for
 * windows still open, without waiting for a close.
 */
#include "client/table/notes_form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "client/services/logs_form.h"
#include "client/table/player_notes.h"
#include "client/table/table_canvas.h"
#include "client/table/table_form.h"
#include "client/table/table_lobby.h"
#include "platform/paths.h"
#include "platform/window_place.h"
#include "client/services/display_text.h"

QString Notes_File_Path() {
    return platform::ResolvePath(QStringLiteral("files\\Notes.txt"), platform::ProgramFolder());
}

TNotes_form::TNotes_form(const QString& playerName, int tableSlot)
    : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint),
      Player_Name(playerName),
      Table_Slot(tableSlot) {
    setObjectName(QStringLiteral("Notes_form"));
    setAttribute(Qt::WA_DeleteOnClose);
    // An open note must not keep the program running after its last main window is closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    resize(270, 112);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Memo1);
}

void TNotes_form::closeEvent(QCloseEvent* e) {
    FormClose();
    e->accept();
}

void TNotes_form::FormClose() {
    Store();
}

void TNotes_form::Store() {
    // A closed window lives on until its deferred deletion, so Store can be reached again; the
    // flag is set before the work and keeps the note from being written twice.
    if (stored_) return;
    stored_ = true;
    const QString text = Memo1->toPlainText();
    QStringList lines;
    // A memo of blanks only is no note: nothing is stored for it.
    if (!text.trimmed().isEmpty()) {
        lines = text.split(u'\n');
        // A final line break is no line of the note: "a", "b" and a break split into three pieces,
        // and the empty third is dropped.
        if (lines.last().isEmpty()) lines.removeLast();
    }
    // With no lines this removes the player's old note.
    Replace_Note(Notes_List, Player_Name, lines);
    // The list is already changed here, so a failed write loses nothing for the session; it is
    // only logged.
    QString error;
    if (!Write_Notes_File(Notes_File_Path(), Notes_List, &error))
        Log_Note(QStringLiteral("notes not saved: ") + error);
    // The table is looked up by slot, not kept as a pointer, since it may be gone before the note
    // is closed.
    TTable_Lobby* lobby = Table_Lobby();
    TfrmTable* table = lobby ? lobby->Table_Or_Closed_Box(Table_Slot) : nullptr;
    if (table) table->Note_Changed(Player_Name, text);
}

void Store_Notes_Forms() {
    const QWidgetList all = QApplication::topLevelWidgets();
    for (qsizetype i = all.size() - 1; i >= 0; --i) {
        auto* notes = qobject_cast<TNotes_form*>(all[i]);
        if (!notes || notes->Stored()) continue;
        notes->Store();  // saved: a reconnect reads the file again
        // Deleting a widget sends no close event, which is why Store is called explicitly first.
        delete notes;
    }
}

// ---------------------------------------------------------------- the table's side

void TfrmTable::ShowNotes(int seat) {
    if (seat < 0 || seat >= kChairs || !game_.Player(seat).Name_Visible) return;
    const QString name = game_.Player(seat).Name;
    if (name.isEmpty()) return;
    // One window per name: two would overwrite each other's note. A stored window is only waiting
    // for deletion and does not count.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* open = qobject_cast<TNotes_form*>(w);
            open && !open->Stored() && open->Player_Name == name) {
            open->raise();
            open->activateWindow();
            return;
        }
    auto* notes = new TNotes_form(name, game_.Table_Index.toInt());
    notes->setWindowTitle(QStringLiteral(" Notes for ") + Displayable_Text(name));
    // The name's spot on the table, as a position on the screen, kept inside the lobby's screen.
    const QRect label = Seat_Items(game_.Points, seat).Name;
    QWidget* lobbyWindow = Table_Lobby() ? Table_Lobby()->Lobby_Widget() : this;
    platform::Place_Window(notes, PanelMesa->mapToGlobal(label.topLeft() + QPoint(20, 20)),
                           lobbyWindow);
    notes->Memo1->setPlainText(Note_Lines(Notes_List, name, Qt::CaseInsensitive).join(u'\n'));
    notes->show();
}

void TfrmTable::Note_Changed(const QString& name, const QString& text) {
    for (int seat = 0; seat < kChairs; ++seat) {
        TPlayer& p = game_.Player(seat);
        if (p.Name != name) continue;
        // The same blank test as in Store, so the icon shows only when a note was kept.
        p.Note_Visible = !text.trimmed().isEmpty();
        p.Note_Hint = p.Note_Visible ? text : QString();
    }
    PanelMesa->update();
}
