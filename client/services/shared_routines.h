#pragma once
#include <QColor>
#include <QImage>
#include <QList>
#include <QString>

#include "client/services/local_files.h"

class QTableView;
class QWidget;

// Small routines several windows share.

struct TRGBColor {
    int Red = 0;
    int Green = 0;
    int Blue = 0;
};
// Each component cut to its low 8 bits.
QColor RGB_To_Color(const TRGBColor& rgb);

// Saves the picture as JPEG with the default quality; false when any step fails.
bool Save_Bitmap_Jpeg(const QImage& bitmap, const QString& fileName);

// Creates the file anew and writes the text's UTF-16 code units (little-endian, no byte-order
// mark) at offset. An empty text leaves an empty file and gives false; true exactly when all
// bytes were written.
bool Write_Text_At(const QString& fileName, qint64 offset, const QString& text);

// Window shapes. The lobby's notification panel also shapes its scroll panel.
void Set_Ellipse_Region(QWidget* control);
void Set_RoundRect_Region(QWidget* control, int cornerWidth, int cornerHeight);
// A triangle pointing up, with a grey outline.
void Set_Triangle_Region(QWidget* panel);

// Ascending exchange sort of values[0..high] in place (high is kept inside the list).
void Sort_Integers(QList<int>& values, int high);

// Widens or narrows every visible column of the view by the same amount so that together
// they fill grid less half a scroll bar. Nothing happens without a visible column; text has no
// effect.
void Fit_Lobby_Columns(QTableView* view, QWidget* grid, const QString& text);
class QHeaderView;
// The width a header section needs for its whole caption, its sort mark beside it.
int Header_Text_Width(QHeaderView* header, int section);

// position: the 1-based position of the last "/" (0 when none); name: the text after it, made
// safe to name a file (no separators, control or reserved characters, not only dots).
void Extract_URL_FileName(const QString& text, int& position, QString& name);

// Whether the user switched the quick help off (registry value ShowQuickAtStart "0" under
// SOFTWARE\Zentak\<user>\QuickHelp); a user seen for the first time gets "1" and false.
bool Read_QuickHelp_Hidden(const QString& user);

// Hands an address to the shell's browser when it is an http or https page; logs anything else.
bool Open_Web_Page(const QString& address);
