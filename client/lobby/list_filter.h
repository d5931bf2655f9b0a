#pragma once
// Row filters of the lobby lists, written in the data set's filter syntax:
//   Field='text'   Field LIKE '%text%'   AND / OR (any case)   ( )
// A literal is quoted with "'", an apostrophe inside it doubled. Field names match without
// regard to case. Qt Core only.
#include <QString>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

class TList_Filter {
public:
    // Field name to field index, -1 when the data set has no such field.
    using Resolver = std::function<int(const QString&)>;
    // Text of one field of the row being tested: a reference to the caller's reader, which
    // outlives the call, so testing a row copies and allocates nothing of its own. A reader
    // either returns the field's text, or takes (field, scratch) and returns a view of the
    // text it keeps, writing into scratch only a text it has to make.
    class Field_Reader {
    public:
        template <typename F>
        requires(!std::is_same_v<std::decay_t<F>, Field_Reader>) Field_Reader(const F& read)
            : read_(&read), call_(&Call<F>) {}
        QStringView operator()(int field, QString& scratch) const {
            return call_(read_, field, scratch);
        }

    private:
        template <typename F>
        static QStringView Call(const void* r, int field, QString& scratch) {
            const F& read = *static_cast<const F*>(r);
            if constexpr (std::is_invocable_v<const F&, int, QString&>) {
                return read(field, scratch);
            } else {
                scratch = read(field);
                return scratch;
            }
        }
        const void* read_;
        QStringView (*call_)(const void*, int, QString&);
    };

    TList_Filter();
    ~TList_Filter();
    TList_Filter(TList_Filter&&) noexcept;
    TList_Filter& operator=(TList_Filter&&) noexcept;

    // Reads the text; an empty text admits every row. Returns false (and admits every row)
    // when the text is not a filter; Error() then says why.
    bool Compile(const QString& text, const Resolver& resolve);
    bool Empty() const { return nodes_.empty(); }
    QString Error() const { return error_; }
    bool Accepts(const Field_Reader& field) const;

    // A literal of the syntax: "Hold'em" gives 'Hold''em'.
    static QString Quote(const QString& text);
    // "%" in the pattern matches any run of characters; the rest matches exactly.
    static bool Like(QStringView text, QStringView pattern);

private:
    struct Node {
        enum Kind { Equal, Like, And, Or } kind;
        int field = -1;
        QString literal;
        int left = -1, right = -1;
    };
    bool Eval(int node, const Field_Reader& field) const;

    std::vector<Node> nodes_;
    int root_ = -1;
    QString error_;
    friend class Filter_Parser;
};
