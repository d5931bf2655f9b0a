#pragma once
#include <QList>
#include <QString>
#include <array>

// The player's company, membership and avatar data as the game server sends them.

// Fields 1 to 10 of the last COMPANY line (index 0 is field 1).
struct TCompanyMsg {
    std::array<QString, 10> Fields;
    void Clear() { Fields.fill(QString()); }
};

// One entry of the company's member list: the text and its colour ($00BBGGRR).
struct TCompany_Member {
    QString text;
    int color = 0;
};
// The entries of a COMPANYMEMBERS word: comma-separated items name ":" status. Empty items are
// skipped; an item without ":" has an empty status.
QList<TCompany_Member> Company_Members(const QString& items);

// Every "_" a blank, then the first letter upper-cased (a to z).
QString Company_Name_Of(const QString& word);
// The first letter upper-cased (a to z), then the first "_" a blank.
QString Membership_Name_Of(const QString& word);

// Seconds as "%.d days, %.2d:%.2d:%.2d hours".
QString Member_Left_Format(qint64 seconds);
// The rating gauge's progress for a rating: negative shows 1, above 100 shows 99.
int Stars_Progress(qint64 rating);

extern QString Member_Avatar;
extern qint64 Member_Start;  // seconds since 1970-01-01, reduced by TimeZone_Bias
extern qint64 Member_End;
extern QString Member_Notice_Date;  // "yyyy/mm/dd", 30 days before Member_End
extern qint64 Member_Left;          // seconds
extern QString Member_Left_Text;
extern QString Membership_Name;

// Fills the membership times from a MEMBER line's end and start words; false when one is not a
// whole number (nothing is changed then).
bool Set_Member_Times(const QString& endWord, const QString& startWord, qint64 timeZoneBias);
