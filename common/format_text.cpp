/*
 * Expands a format text in one pass from left to right, copying plain characters and putting an
 * argument in place of each conversion. Format_Text parses index, flag, width and precision;
 * Classify then reduces the argument to one of four kinds, and the As_ functions turn that into
 * the form the type letter needs. The running argIndex is shared by "*" and the conversions, so
 * the order of parsing decides which argument each one gets.
 */
#include "common/format_text.h"

#include <cmath>
#include <limits>
#include <optional>

namespace {

// No width or integer precision beyond this; floats keep at most 18 digits as Delphi does.
constexpr int kMaxField = 1024;
constexpr int kMaxFloatDigits = 18;

// kind tells which field to read. Unsigned is used only when u is above the largest qint64;
// smaller unsigned values travel as Integer, so one path serves both.
struct Arg {
    enum Kind { Integer, Unsigned, Float, Text } kind = Text;
    qint64 i = 0;
    quint64 u = 0;
    double f = 0;
    QString s;
};

// A bool becomes 1 or 0, even for %s. Types not listed go through toString, which gives an empty
// text when there is no conversion.
Arg Classify(const QVariant& v) {
    Arg a;
    switch (v.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
            a.kind = Arg::Integer;
            a.i = v.toLongLong();
            break;
        case QMetaType::ULong:
        case QMetaType::ULongLong:
            a.u = v.toULongLong();
            if (a.u <= quint64(std::numeric_limits<qint64>::max())) {
                a.kind = Arg::Integer;
                a.i = qint64(a.u);
            } else {
                a.kind = Arg::Unsigned;
            }
            break;
        case QMetaType::Float:
        case QMetaType::Double:
            a.kind = Arg::Float;
            a.f = v.toDouble();
            break;
        default:
            a.kind = Arg::Text;
            a.s = v.toString();
            break;
    }
    return a;
}

// The argument as a whole number, when it is one or reads as one.
std::optional<qint64> As_Integer(const Arg& a) {
    switch (a.kind) {
        case Arg::Integer:
            return a.i;
        case Arg::Unsigned:
            // Too large for qint64. The integer conversions test for this kind and read u instead;
            // a "*" cannot use it.
            return std::nullopt;
        case Arg::Float:
            // The bound lies just below 2^63, because casting a double outside the range of qint64
            // is undefined. The fraction is dropped towards zero: -2.7 gives -2.
            if (std::isfinite(a.f) && std::fabs(a.f) < 9.2e18) return qint64(std::trunc(a.f));
            return std::nullopt;
        case Arg::Text: {
            bool ok = false;
            // Only whole numbers pass; a text "12.5" is refused, and %d then shows it as it
            // stands.
            const qint64 v = a.s.trimmed().toLongLong(&ok);
            if (ok) return v;
            return std::nullopt;
        }
    }
    return std::nullopt;
}

std::optional<double> As_Float(const Arg& a) {
    switch (a.kind) {
        case Arg::Integer:
            return double(a.i);
        case Arg::Unsigned:
            return double(a.u);
        case Arg::Float:
            return a.f;
        case Arg::Text: {
            bool ok = false;
            const double v = a.s.trimmed().toDouble(&ok);  // "." always, whatever the locale
            if (ok) return v;
            return std::nullopt;
        }
    }
    return std::nullopt;
}

QString As_Text(const Arg& a) {
    switch (a.kind) {
        case Arg::Integer:
            return QString::number(a.i);
        case Arg::Unsigned:
            return QString::number(a.u);
        case Arg::Float:
            // 15 significant digits are as many as a double holds reliably, so 0.1 shows as "0.1"
            // without a tail of stray digits.
            return QString::number(a.f, 'g', 15);
        case Arg::Text:
            return a.s;
    }
    return {};
}

// precision is a least number of digits: "7" with 3 gives "007", while longer texts and the "not
// given" value -1 change nothing.
QString Zero_Pad(QString digits, int precision) {
    if (digits.size() < precision) digits.prepend(QString(precision - digits.size(), u'0'));
    return digits;
}

QString Decimal(const Arg& a, qint64 v, int precision) {
    if (a.kind == Arg::Unsigned) return Zero_Pad(QString::number(a.u), precision);
    // Negated as unsigned, since the lowest qint64 has no positive counterpart and negating it
    // directly would overflow.
    const quint64 magnitude = v < 0 ? quint64(0) - quint64(v) : quint64(v);
    const QString digits = Zero_Pad(QString::number(magnitude), precision);
    // The sign goes on after the padding and does not count as a digit: -5 with precision 3 gives
    // "-005".
    return v < 0 ? u'-' + digits : digits;
}

// Delphi's %u and %x show a negative 32-bit value as its two's complement.
quint64 Unsigned_Of(const Arg& a, qint64 v) {
    if (a.kind == Arg::Unsigned) return a.u;
    // -1 gives 4294967295, or FFFFFFFF in hexadecimal; a value below the 32-bit range keeps its
    // 64-bit pattern.
    if (v < 0 && v >= std::numeric_limits<qint32>::min()) return quint64(quint32(qint32(v)));
    return quint64(v);
}

QString Not_A_Number(double v) {
    // Tested first, because v < 0 is false for a NaN and it would come out as "INF".
    if (std::isnan(v)) return QStringLiteral("NAN");
    return v < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

QString Thousands(const QString& fixed) {
    const qsizetype dot = fixed.indexOf(u'.');
    QString whole = dot < 0 ? fixed : fixed.left(dot);
    const QString rest = dot < 0 ? QString() : fixed.mid(dot);
    const bool negative = whole.startsWith(u'-');
    // With the sign left in, "-123" would become "-,123".
    if (negative) whole.remove(0, 1);
    // Working from the right keeps the positions still to come valid: "1234567" gets its commas at
    // 4 and then at 1, giving "1,234,567".
    for (qsizetype p = whole.size() - 3; p > 0; p -= 3) whole.insert(p, u',');
    return (negative ? QStringLiteral("-") : QString()) + whole + rest;
}

QString Scientific(double v, int digits) {
    // digits counts all significant digits, but the 'e' format counts those after the point, hence
    // one less.
    const QString q = QString::number(v, 'e', qMax(digits - 1, 0));  // "1.2345e+03"
    const qsizetype e = q.indexOf(u'e');
    if (e < 0) return q;
    const int exponent = q.mid(e + 1).toInt();
    // The exponent is written again with at least three digits, so 1234.5 with 5 digits ends as
    // "1.2345E+003".
    QString exp = QString::number(std::abs(exponent)).rightJustified(3, u'0');
    return q.left(e) + (exponent < 0 ? QStringLiteral("E-") : QStringLiteral("E+")) + exp;
}

// For f and n the precision counts decimals, 2 unless given; for e and g it counts significant
// digits, 15 unless given and at least 1.
QString Float_Text(QChar type, double v, int precision) {
    if (!std::isfinite(v)) return Not_A_Number(v);
    switch (type.unicode()) {
        case 'f':
            return QString::number(v, 'f', precision < 0 ? 2 : qMin(precision, kMaxFloatDigits));
        case 'n':
            return Thousands(
                QString::number(v, 'f', precision < 0 ? 2 : qMin(precision, kMaxFloatDigits)));
        case 'e':
            return Scientific(v, precision < 0 ? 15 : qBound(1, precision, kMaxFloatDigits));
        default: {
            QString g =
                QString::number(v, 'g', precision < 0 ? 15 : qBound(1, precision, kMaxFloatDigits));
            return g.replace(u'e', u'E');
        }
    }
}

}  // namespace

QString Format_Text(const QString& format, const QVariantList& args) {
    QString out;
    out.reserve(format.size());
    const qsizetype n = format.size();
    qsizetype argIndex = 0;
    qsizetype i = 0;
    while (i < n) {
        const QChar c = format.at(i);
        if (c != u'%') {
            out += c;
            ++i;
            continue;
        }
        // start marks the "%", so a conversion that cannot be carried out is copied from there
        // exactly as written.
        const qsizetype start = i++;
        if (i < n && format.at(i) == u'%') {
            out += u'%';
            ++i;
            continue;
        }

        bool usable = true;
        // Digits or "*" (the next argument); nullopt when neither is there.
        auto number = [&]() -> std::optional<int> {
            if (i < n && format.at(i) == u'*') {
                // An argument taken here is used up even when it is not a whole number. The 0
                // returned on failure only lets parsing go on; usable makes the conversion be
                // copied.
                ++i;
                if (argIndex >= args.size()) {
                    usable = false;
                    return 0;
                }
                const auto v = As_Integer(Classify(args.at(argIndex++)));
                if (!v) {
                    usable = false;
                    return 0;
                }
                return int(qBound<qint64>(0, *v, qint64(kMaxField)));
            }
            if (i < n && format.at(i).isDigit() && format.at(i).unicode() < 128) {
                qint64 acc = 0;
                while (i < n && format.at(i).isDigit() && format.at(i).unicode() < 128) {
                    // The cap keeps acc from overflowing however many digits follow; width is cut
                    // to kMaxField later.
                    acc = qMin<qint64>(acc * 10 + (format.at(i).unicode() - '0'), 1000000);
                    ++i;
                }
                return int(acc);
            }
            return std::nullopt;
        };

        std::optional<int> index;
        bool left = false;
        int width = 0;
        int precision = -1;
        // This number may be an index or a width, and only a ":" after it tells: "%1:d" names
        // argument 1, "%1d" has width 1.
        std::optional<int> first = number();
        if (first && i < n && format.at(i) == u':') {
            index = first;
            first.reset();
            ++i;
        }
        if (first) {
            width = *first;
        } else {
            // The "-" comes before the width, so it is looked for only when no width has been read
            // yet.
            if (i < n && format.at(i) == u'-') {
                left = true;
                ++i;
            }
            if (auto w = number()) width = *w;
        }
        if (i < n && format.at(i) == u'.') {
            ++i;
            // A "." without a number means 0, unlike the -1 for no "." at all: "%.s" gives an
            // empty text.
            precision = number().value_or(0);
        }
        width = qMin(width, kMaxField);
        // i stands on the type letter here, which is not copied yet; the next pass of the loop
        // treats it as ordinary format text.
        if (i >= n || !usable) {
            out += format.mid(start, i - start);
            continue;
        }
        const QChar type = format.at(i).toLower();
        ++i;
        // Checked before the value is fetched, so an unknown type takes no argument for itself.
        if (!QStringLiteral("duxefgns").contains(type)) {
            out += format.mid(start, i - start);
            continue;
        }
        // Indexes count from 0 and move the running position for good: after "%1:s" a plain "%s"
        // takes argument 2.
        if (index) argIndex = *index;
        if (argIndex >= args.size()) {
            out += format.mid(start, i - start);
            continue;
        }
        const Arg a = Classify(args.at(argIndex++));

        QString body;
        switch (type.unicode()) {
            case 'd':
            case 'u':
            case 'x': {
                const int digits = qMin(precision, kMaxField);
                const auto v = As_Integer(a);
                // For Unsigned v is empty too, but the 0 from value_or below is never shown, as
                // Decimal and Unsigned_Of read a.u.
                if (!v && a.kind != Arg::Unsigned) {
                    body = As_Text(a);
                } else if (type == u'd') {
                    body = Decimal(a, v.value_or(0), digits);
                } else if (type == u'u') {
                    body = Zero_Pad(QString::number(Unsigned_Of(a, v.value_or(0))), digits);
                } else {
                    body = Zero_Pad(QString::number(Unsigned_Of(a, v.value_or(0)), 16).toUpper(),
                                    digits);
                }
                break;
            }
            case 's':
                body = As_Text(a);
                if (precision >= 0 && body.size() > precision) body.truncate(precision);
                break;
            default: {
                const auto v = As_Float(a);
                body = v ? Float_Text(type, *v, precision) : As_Text(a);
                break;
            }
        }
        // width is a minimum; a longer body is never cut.
        if (body.size() < width) {
            const QString pad(width - body.size(), u' ');
            body = left ? body + pad : pad + body;
        }
        out += body;
    }
    return out;
}
