/*
 * Turns a filter text into a small tree and tests list rows against it. Compile runs the parser,
 * which appends nodes to the filter's vector and links them by index; Accepts then walks the tree
 * from the root for each row, fetching field texts through the caller's reader. Inside the parser
 * a negative index means failure and travels up unchanged, while the first reason is kept as the
 * error. A root of -1 stands for no filter and admits every row.
 */
#include "client/lobby/list_filter.h"

#include <QStringList>

// Recursive descent over the filter text. Nesting is bounded so a hostile game name (it ends
// up quoted inside a filter) or a broken text can never exhaust the stack.
class Filter_Parser {
public:
    Filter_Parser(const QString& text, const TList_Filter::Resolver& resolve, TList_Filter& out)
        : s_(text), resolve_(resolve), out_(out) {}

    // A blank text succeeds and leaves the root at -1. Otherwise the whole text has to be used up:
    // a stray ")" after a complete condition is an error.
    bool Run() {
        skip();
        if (pos_ >= s_.size()) return true;
        const int root = or_expr(0);
        if (root < 0) return false;
        skip();
        if (pos_ < s_.size()) return fail(QStringLiteral("unexpected text at %1").arg(pos_));
        out_.root_ = root;
        return true;
    }

private:
    static constexpr int kMaxDepth = 64;

    // Keeps the first reason, which is nearest to the cause. It returns false for the bool
    // callers; those returning an index add ", -1".
    bool fail(const QString& why) {
        if (out_.error_.isEmpty()) out_.error_ = why;
        return false;
    }
    void skip() {
        while (pos_ < s_.size() && s_.at(pos_).isSpace()) ++pos_;
    }
    // Matches a whole word in any case and moves past it only on success. "OR" is not found in
    // "ORDER", because a letter, digit or underscore follows.
    bool keyword(const char* word) {
        skip();
        const QLatin1StringView w(word);
        if (pos_ + w.size() > s_.size()) return false;
        if (QStringView(s_).mid(pos_, w.size()).compare(w, Qt::CaseInsensitive) != 0) return false;
        const qsizetype end = pos_ + w.size();
        if (end < s_.size() && (s_.at(end).isLetterOrNumber() || s_.at(end) == u'_')) return false;
        pos_ = end;
        return true;
    }
    // Returns an index rather than a pointer, since the vector may move its nodes as it grows.
    // Children are added before their parent.
    int add(TList_Filter::Node n) {
        out_.nodes_.push_back(std::move(n));
        return int(out_.nodes_.size()) - 1;
    }
    // OR binds weaker than AND because each side is a whole and_expr: "a OR b AND c" becomes Or(a,
    // And(b, c)). Chains group to the left.
    int or_expr(int depth) {
        int left = and_expr(depth);
        while (left >= 0 && keyword("OR")) {
            const int right = and_expr(depth);
            if (right < 0) return -1;
            left = add({TList_Filter::Node::Or, -1, {}, left, right});
        }
        return left;
    }
    int and_expr(int depth) {
        int left = primary(depth);
        while (left >= 0 && keyword("AND")) {
            const int right = primary(depth);
            if (right < 0) return -1;
            left = add({TList_Filter::Node::And, -1, {}, left, right});
        }
        return left;
    }
    // Reads a bracketed expression or one comparison. Only brackets raise the depth, so 63 levels
    // pass and the 64th is refused.
    int primary(int depth) {
        if (depth >= kMaxDepth) return fail(QStringLiteral("nested too deeply")), -1;
        skip();
        if (pos_ < s_.size() && s_.at(pos_) == u'(') {
            ++pos_;
            const int inner = or_expr(depth + 1);
            if (inner < 0) return -1;
            skip();
            if (pos_ >= s_.size() || s_.at(pos_) != u')')
                return fail(QStringLiteral("missing )")), -1;
            ++pos_;
            return inner;
        }
        const qsizetype start = pos_;
        while (pos_ < s_.size() && (s_.at(pos_).isLetterOrNumber() || s_.at(pos_) == u'_')) ++pos_;
        if (pos_ == start) return fail(QStringLiteral("field name expected at %1").arg(pos_)), -1;
        const QString name = s_.mid(start, pos_ - start);
        // Resolved while compiling, so testing a row works with numbers and an unknown name fails
        // here. Without a resolver every name is unknown.
        const int field = resolve_ ? resolve_(name) : -1;
        if (field < 0) return fail(QStringLiteral("unknown field ") + name), -1;

        TList_Filter::Node::Kind kind;
        skip();
        if (pos_ < s_.size() && s_.at(pos_) == u'=') {
            ++pos_;
            kind = TList_Filter::Node::Equal;
        } else if (keyword("LIKE")) {
            kind = TList_Filter::Node::Like;
        } else {
            return fail(QStringLiteral("= or LIKE expected after ") + name), -1;
        }
        QString literal;
        if (!quoted(literal)) return -1;
        return add({kind, field, literal, -1, -1});
    }
    // Reads a literal and undoes the doubling made by Quote: 'Hold''em' gives Hold'em, and ''
    // gives an empty text.
    bool quoted(QString& out) {
        skip();
        if (pos_ >= s_.size() || s_.at(pos_) != u'\'') return fail(QStringLiteral("' expected"));
        ++pos_;
        while (pos_ < s_.size()) {
            const QChar c = s_.at(pos_++);
            if (c != u'\'') {
                out += c;
                continue;
            }
            // A second apostrophe right behind the first is part of the text; a single one ends
            // the literal.
            if (pos_ < s_.size() && s_.at(pos_) == u'\'') {
                out += c;
                ++pos_;
                continue;
            }
            return true;
        }
        return fail(QStringLiteral("unterminated literal"));
    }

    // References only: the parser is a local of Compile and does not outlive these objects.
    const QString& s_;
    const TList_Filter::Resolver& resolve_;
    TList_Filter& out_;
    qsizetype pos_ = 0;
};

TList_Filter::TList_Filter() = default;
TList_Filter::~TList_Filter() = default;
TList_Filter::TList_Filter(TList_Filter&&) noexcept = default;
TList_Filter& TList_Filter::operator=(TList_Filter&&) noexcept = default;

bool TList_Filter::Compile(const QString& text, const Resolver& resolve) {
    nodes_.clear();
    root_ = -1;
    error_.clear();
    Filter_Parser p(text, resolve, *this);
    if (p.Run()) return true;
    // Drops the nodes read before the error, so a half-read filter cannot reject rows. The error
    // text stays for Error().
    nodes_.clear();
    root_ = -1;
    return false;
}

bool TList_Filter::Accepts(const Field_Reader& field) const {
    return root_ < 0 || Eval(root_, field);
}

bool TList_Filter::Eval(int n, const Field_Reader& field) const {
    const Node& node = nodes_[size_t(n)];
    // Holds a text the reader has to make; the view compared below may point into it, so it has to
    // live through the comparison.
    QString scratch;
    switch (node.kind) {
        case Node::Equal:
            return field(node.field, scratch) == node.literal;
        case Node::Like:
            return Like(field(node.field, scratch), node.literal);
        case Node::And:
            return Eval(node.left, field) && Eval(node.right, field);
        case Node::Or:
            return Eval(node.left, field) || Eval(node.right, field);
    }
    return false;
}

QString TList_Filter::Quote(const QString& text) {
    QString q = text;
    q.replace(u'\'', QStringLiteral("''"));
    return u'\'' + q + u'\'';
}

bool TList_Filter::Like(QStringView text, QStringView pattern) {
    // Wildcard match with one back-track point: linear in practice, never exponential.
    qsizetype t = 0, p = 0, star = -1, mark = 0;
    while (t < text.size()) {
        // Tested before the plain comparison, so "%" in a pattern is a wildcard even when the text
        // also has "%" there.
        if (p < pattern.size() && pattern[p] == u'%') {
            star = p++;
            mark = t;
        } else if (p < pattern.size() && pattern[p] == text[t]) {
            ++p;
            ++t;
        } else if (star >= 0) {
            // Lets the last "%" take one more character and tries again behind it. With "aab" and
            // "%ab", "a" matches and "b" fails at index 1, so matching restarts from index 1 and
            // succeeds.
            p = star + 1;
            t = ++mark;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'%') ++p;
    // The text is used up, so a match needs the pattern used up too, apart from trailing "%".
    return p == pattern.size();
}
