#pragma once
// One promotion as a record line gives it, with the texts the popup shows, and the promotion
// the popup shows now.
#include <QString>

struct TPromo_Record {
    // The words as received.
    QString Picture, Logo, Button, Target, Text, Link, Title, Id, Frequency, Count, Kind;
    // Derived: the popup's title and text ("_" as blanks), the address its button opens ("" for
    // none, "Refer_a_Friend" for the refer-a-friend form), the button's caption and target
    // (colour "r,g,b", or the mode for "wb" and "Refer_a_Friend").
    QString Title_Text, Body_Text, Link_Text, Button_Caption, Button_Target;
    bool Has_Logo() const { return !Logo.isEmpty() && Logo != u"(null)"; }
    bool Empty() const { return Id.isEmpty(); }
};

// The id and the link of the promotion on show.
extern QString Promo_Id;
extern QString Promo_Link;
