/*
 * Defines the two strings of the promotion on show, initially empty.
 */
#include "client/dialogs/promo_record.h"

QString Promo_Id;
QString Promo_Link;
