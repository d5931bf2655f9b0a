#pragma once
#include <QString>
#include <optional>

// Amounts typed by the player: "12", "12.5", "12.50", "1,234.56" (commas only as thousands
// separators) become integer cents; anything else is an error, never an amount of 0.
struct Amount_Result {
    std::optional<qint64> cents;  // empty on error
    QString error;                // why the text is not an amount
};

Amount_Result Parse_Amount_Cents(const QString& text);
