#pragma once
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <array>

#include "client/table/table_effects.h"

class QImage;

// The seats of a table window without any widget: eleven TPlayer (chairs 0 to 9, seat 10 the
// board and the pot), their cards and chip stacks, money in cents. The server lines call the
// seat operations; what an operation makes happen outside the seats (a sound, a dealer line, a
// control of the window) goes through the table's TTable_Effects. The canvas paints from these
// numbers.

constexpr int kChairs = 10;
constexpr int kBoardSeat = 10;
constexpr int kSeatCount = 11;
constexpr int kNoSeat = 12;  // My_Seat while the user only watches
constexpr int kCardsPerSeat = 7;
constexpr int kChipsPerColumn = 8;  // short columns for a huge amount: tall ones crowd the ring
constexpr int Card_Width = 45;
constexpr int Card_Height = 64;
constexpr int Avatar_Size = 42;
constexpr int kPlateWidth = 107;
constexpr int kPlateHeight = 33;
constexpr int kChipSize = 22;
constexpr QSize kBoardCardSize(54, 77);  // 45 x 64 times 1.2, rounded

// Chip denominations in cents, largest last: the numbers the lobby keeps in Chip_Values.
extern const std::array<qint64, 14> Chip_Denominations;
// The picture loader's name of a denomination: "chip1c.gif" ... "chip100k.gif".
QString Chip_Picture_Name(qint64 value);

// A card code the client shows: rank 2-9, T, J, Q, K, A or 1 (the ace) and suit c, d, h or s
// in either case, or "xx" (face down) or "00" (no card). Nothing else builds a file name.
bool Is_Card_Code(const QString& code);
// "Images\" + name + extension; a rank "1" is the ace's picture.
QString Card_File(const QString& name, const QString& extension);

// The four-colour deck: club ink becomes green and diamond ink blue, exactly these pixels.
void Four_Colour(QImage& picture, QChar suit);

// The points the layout derives from the window size; entry 10 is the board and the pot.
struct TTable_Points {
    std::array<QPoint, kSeatCount> Seat_Pos{}, Dealer_Pos{}, Bet_Pos{}, Card_Pos{}, Card_Origin{},
        Gauge_Pos{}, Turn_Frame_Pos{};
    QSize Table_Size{800, 600};
    int Plate_Width = kPlateWidth;
};

class TPlayer;
class TSeat_Table;

class TCard {
public:
    bool Dimmed = false;
    QString Code;  // the code now shown
    QString Face;  // the real code, stored from an all-in line
    bool Selected = false;
    QString Picture;  // the loaded file ("Images\Ah.emf"); empty: none
    QChar Suit;       // of the loaded face, for the four-colour deck; null for the back
    QPoint Pos;       // the frame's top left on the table
    QSize Size{Card_Width, Card_Height};
    int Offset = 0;  // 2 with a border
    int Panel_Width = Card_Width;
    int Panel_Height = Card_Height;  // how much of the picture shows
    bool Visible = false;
    TPlayer* Player = nullptr;

    void Show_Code(const QString& code);
    // Shows the stored face; false when its picture does not exist.
    bool Reveal(bool faceUp);
    bool Load_Picture(const QString& file);
    void Set_Dimmed(bool on);
    void Set_Visible(bool on);
    void Show() { Visible = true; }
    void Hide() { Visible = false; }
    void Set_Size(int width, int height, bool border, int divisor, double factor);
    void Reset_Size() { Set_Size(Card_Width, Card_Height, false, 1, 1); }
    void Image_Click();
    QRect Panel_Rect() const { return QRect(Pos, QSize(Panel_Width, Panel_Height)); }
};

struct TChip {
    qint64 Value = 0;
    QString Picture;  // picture loader name
    QRect Rect;
    QString Hint;
};

class TPlayer {
public:
    TPlayer() = default;
    TPlayer(const TPlayer&) = delete;
    TPlayer& operator=(const TPlayer&) = delete;

    QString Name;
    bool Name_Visible = false;
    qint64 Balance = 0;
    QString Balance_Text;
    bool Balance_Visible = false;
    qint64 Bet = 0;
    // All the seat put in during this betting round, blinds included after they were gathered
    // into the pot: the round total the server's bet and raise amounts count.
    qint64 Round_In = 0;
    qint64 Chips_Amount = 0;
    bool Note_Visible = false;
    QString Note_Hint;
    QString Bet_Text;  // for seat 10 the pot
    bool Bet_Visible = false;
    QPoint Bet_Label_Pos;
    std::array<TCard, kCardsPerSeat> Cards;  // Cards[0] is card 1
    QList<TChip> Chips;
    int Card_Count = 0;
    // The card numbers the dealer's discard line named, still waiting for their replacements.
    QList<int> Discards;
    bool Join_Visible = true;
    bool Join_Enabled = true;
    bool Back_Visible = false;
    bool Back_Shaded = false;
    bool Avatar_Visible = false;
    QString Avatar_File = QStringLiteral("images\\no_img.png");
    bool Rank_Visible = false;
    QString Rank_File = QStringLiteral("images\\no_rank.png");
    int Gauge_Value = 0;
    int Gauge_Max = 100;
    bool Rank_Large = false;  // the mouse is on the rank picture
    bool Gauge_Visible = false;
    bool On_Turn = false;
    quint8 Tick_Count = 0;
    bool All_In = false;
    bool Folded = false;
    bool Is_Me = false;
    int Seat_State = -1;
    QString Profile_Key;
    TSeat_Table* Table = nullptr;
    int Number = 0;  // the seat's own number

    void Set_Seated(int seat, const QString& name, bool out, const QString& balanceText);
    void Set_Name(const QString& name);
    void Clear_Seat(int seat, bool showJoin);
    void Player_Bet(int seat, qint64 amount);
    void Player_Call(int seat, qint64 amount);
    void Player_Ante(int seat, const QStringList& words, qint64 amount);
    void Player_Raise(int seat, qint64 callPart, qint64 raisePart, qint64 newBet);
    void Player_Check();
    void Player_Fold(int seat);
    void Player_Win(int seat, qint64 amount, const QString& potId);
    void Deposit(int seat, qint64 amount);
    void Deal_Card(int seat, const QString& code);
    void Draw_Chips(int seat, bool redraw, qint64 amount);

    // Card number (1 to 7) from a server line, range-checked: null and a log line otherwise.
    TCard* Card_Numbered(int number, const char* what);

private:
    void Start_Action(bool hideTurnFrame);
    void Take_Money(int seat, qint64 paid);
    bool Dealer_Lines() const;
    void Show_Note();
};

class TSeat_Table {
public:
    explicit TSeat_Table(const TTable_Effects& effects);
    TSeat_Table(const TSeat_Table&) = delete;
    TSeat_Table& operator=(const TSeat_Table&) = delete;

    TTable_Effects Effects;
    std::array<TPlayer, kSeatCount> Players;
    TTable_Points Points;

    qint64 Pot = 0;
    int Seated_Count = 0;
    int Max_Players = 10;
    int My_Seat = kNoSeat;
    bool On_Waiting_List = false;
    QString UserName = QStringLiteral("GUEST");
    QString Table_Mode;
    QString Currency_Prefix;
    QString Currency_Suffix;
    int Community_Cards = 0;
    int Turn_Seat = -1;
    bool Turn_Frame_Visible = false;  // Shape1
    QString Pot_Hint;
    bool Discard_Mode = false;
    // From the prompt to discard until the dealer's own choice: the only time a click marks.
    bool Discard_Open = false;
    bool Discard_Replace = false;
    int Dealer_Seat = 0;
    bool Dealer_Visible = false;

    TPlayer& Player(int seat) { return Players[size_t(seat)]; }
    const TPlayer& Player(int seat) const { return Players[size_t(seat)]; }
    static bool Valid_Seat(int seat) { return seat >= 0 && seat < kSeatCount; }

    // cents as the table shows them: prefix, "15.00" (at a tournament table "15"), suffix.
    QString Shown_Amount(qint64 cents) const;
    // Every seat's bet label hidden and chips cleared.
    void ini_chip_array();
    // New layout points: cards, bet labels and chip stacks move to them.
    void Apply_Points(const TTable_Points& points);
    // The seats that have a player.
    void Count_Seated();
    void Update_Waiting_List();
    // A card picture that cannot be loaded is logged once per window.
    void Report_Missing_Picture(const QString& file);

private:
    bool Missing_Reported = false;
};
