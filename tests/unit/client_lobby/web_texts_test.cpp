// The texts of the shares, the authorisation answer, the upload reply and the picture names.
#include <gtest/gtest.h>

#include <QDateTime>

#include <QUrlQuery>

#include "client/dialogs/equipment_form.h"
#include "client/lobby/web_texts.h"

namespace {

// The query is taken still encoded and decoded once, after it has been split into pairs. Decoding
// first would let an "&" inside a value cut that value short. StrictMode turns a malformed address
// into an invalid one instead of repairing it, so an unencoded character shows up as a failed
// comparison.
QString Item(const QString& address, const char* key) {
    return QUrlQuery(QUrl(address, QUrl::StrictMode).query(QUrl::FullyEncoded))
        .queryItemValue(QString::fromLatin1(key), QUrl::FullyDecoded);
}

}  // namespace

// Every value reaches the share page whole, whatever it holds.
TEST(ShareAddresses, EveryValueArrivesWhole) {
    // Each address holds something that breaks careless joining: "&" and "#", a blank, letters
    // outside ASCII, and a "%20" that is already encoded. The last must be encoded again, to
    // "%2520", so that one decoding gives back "%20" and not a blank.
    const QStringList urls = {"https://club.test/t?id=5&x=1#frag", "https://club.test/a b",
                              "https://club.test/ñandú/€", "https://club.test/p%20q"};
    const QStringList texts = {"A & B # C", "  blanks  ", "Café ñ 漢字", "100%"};
    // One index walks both lists, so they must keep the same length.
    for (qsizetype i = 0; i < urls.size(); ++i) {
        SCOPED_TRACE(urls[i].toStdString());
        const QString fb = Facebook_Share_Address("https://social.test/", "1234", urls[i]);
        // The base ends in a slash here and the Twitter base below does not; both must give
        // exactly one slash before the path.
        EXPECT_TRUE(fb.startsWith("https://social.test/sharer/sharer.php?app_id=1234&u="));
        EXPECT_EQ(Item(fb, "u"), urls[i]);
        EXPECT_EQ(Item(fb, "display"), "popup");

        // The leading sign chooses the form of the link: "#" leads to button_hashtag, "@" to
        // screen_name and related. The sign itself is left out of the value.
        const QString tag = Twitter_Share_Address("https://tw.test", "#ZentakPokerLastHand",
                                                  texts[i], urls[i]);
        EXPECT_TRUE(tag.startsWith("https://tw.test/intent/tweet?button_hashtag="));
        EXPECT_EQ(Item(tag, "button_hashtag"), "ZentakPokerLastHand");
        // QUrlQuery does not read "+" as a blank, so blanks have to be written as "%20" for the
        // text to match.
        EXPECT_EQ(Item(tag, "text"), texts[i]);
        EXPECT_EQ(Item(tag, "url"), urls[i]);

        const QString handle = Twitter_Share_Address("https://tw.test", "@ZentakPoker", texts[i], urls[i]);
        EXPECT_EQ(Item(handle, "screen_name"), "ZentakPoker");
        EXPECT_EQ(Item(handle, "related"), "ZentakPoker");
        EXPECT_EQ(Item(handle, "text"), texts[i]);

        const QString gp = GooglePlus_Share_Address("https://gp.test", urls[i]);
        EXPECT_EQ(Item(gp, "url"), urls[i]);
    }
    // Comparing the whole string also fixes the order of the pairs and shows that ":", "/", "?",
    // "=" and "&" are all encoded inside u.
    EXPECT_EQ(Facebook_Share_Address("https://s.test", "1", "https://x.test/?a=1&b=2"),
              "https://s.test/sharer/sharer.php?app_id=1&u=https%3A%2F%2Fx.test%2F%3Fa%3D1%26b%3D2"
              "&display=popup");
}

// The ftp address has a scheme and is still refused, so having some scheme is not enough. The
// result is an empty string, which callers can test for.
TEST(ShareAddresses, NoAddressNoFacebookShare) {
    for (const char* text : {"", "Message", "www.club.test", "ftp://club.test/x"})
        EXPECT_TRUE(Facebook_Share_Address("https://s.test", "1", text).isEmpty()) << text;
}

TEST(LikeBox, HttpsFrameWithEncodedAndEscapedAddress) {
    const QStringList html = Like_Box_Html("op.test", "https://club.test/?a=1&b=\"2\"");
    // ASSERT stops the test here, because html[2] would be out of range in a shorter list.
    ASSERT_EQ(html.size(), 5);
    EXPECT_EQ(html[2],
              "<iframe src=\"https://op.test/like.php?href=https%3A%2F%2Fclub.test%2F%3Fa%3D1%26b%3D"
              "%222%22\"");
    // A window's own query keeps its pairs; a quote or blank left unencoded there is encoded.
    EXPECT_EQ(Like_Query_Of("ogUrl=https%3A%2F%2Fclub.test%2Ft%3F5201&ogTitle=Big \"one\""),
              "ogUrl=https%3A%2F%2Fclub.test%2Ft%3F5201&ogTitle=Big%20%22one%22");
    // A bare address, unlike the pairs above, is trimmed, encoded as one value and put behind
    // "href=". Its "#" becomes "%23" and so stays part of the value.
    EXPECT_EQ(Like_Query_Of(" https://club.test/#x "), "href=https%3A%2F%2Fclub.test%2F%23x");
    // en_PI and en_US differ in width, so the language part of the locale alone cannot decide it.
    EXPECT_EQ(Like_Panel_Width("en_PI"), 160);
    EXPECT_EQ(Like_Panel_Width("en_US"), 135);
    EXPECT_EQ(Like_Panel_Width("es_ES"), 140);
}

TEST(Authorisation, TokenOnlyAtTheRedirectWithItsState) {
    const QString redirect = "https://social.test/connect/login_success.html";
    // The first two rows are accepted: the token may stand in the fragment or in the query. Each
    // later row spoils one thing: the state, the host, the path, the scheme or the token. The path
    // with a longer ending shows that comparing only the beginning of the address would not do.
    const struct {
        const char* url;
        bool accepted;
    } cases[] = {
        {"https://social.test/connect/login_success.html#access_token=T1&expires_in=60&state=S", true},
        {"https://social.test/connect/login_success.html?access_token=T1&expires_in=60&state=S", true},
        {"https://social.test/connect/login_success.html#access_token=T1&expires_in=60&state=X", false},
        {"https://social.test/connect/login_success.html#access_token=T1&expires_in=60", false},
        {"https://evil.test/connect/login_success.html#access_token=T1&expires_in=60&state=S", false},
        {"https://social.test/connect/login_success.html.evil#access_token=T1&expires_in=60&state=S",
         false},
        {"http://social.test/connect/login_success.html#access_token=T1&expires_in=60&state=S", false},
        {"https://social.test/connect/login_success.html#expires_in=60&state=S", false},
    };
    for (const auto& c : cases) {
        const auto token = Authorisation_Token(QUrl(c.url), redirect, "S");
        EXPECT_EQ(token.has_value(), c.accepted) << c.url;
        if (token) {
            EXPECT_EQ(*token, "T1");
        }
    }
    // An empty expected state gives no token, even for the address that was accepted with "S".
    EXPECT_FALSE(Authorisation_Token(QUrl(cases[0].url), redirect, "").has_value());
}

TEST(Authorisation, CodeRoadWithPkce) {
    const QString redirect = "https://social.test/done";
    // With value_or a missing code shows up as "-" in a failed comparison, and no empty optional
    // is dereferenced.
    EXPECT_EQ(Authorisation_Code(QUrl("https://social.test/done?code=C1&state=S"), redirect, "S")
                  .value_or("-"),
              "C1");
    // In turn: a wrong state, no state, another path, and no code.
    for (const char* url : {"https://social.test/done?code=C1&state=X",
                            "https://social.test/done?code=C1", "https://social.test/other?code=C1&state=S",
                            "https://social.test/done?state=S"})
        EXPECT_FALSE(Authorisation_Code(QUrl(url), redirect, "S").has_value()) << url;
    // The example of the PKCE standard.
    EXPECT_EQ(Pkce_Challenge("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk"),
              "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM");
}

TEST(SignupLines, ReadByKeyInAnyOrder) {
    // The token of fb_99 stands before that of fb_42, so a reader that took the first access_token
    // line would return OTHER. Two lines carry a user name, and the one in the login_fb span is
    // expected, without its blanks.
    const QStringList lines = {"[locale] => en_GB", "some text", "FacebookID 777</pre><span>",
                               "[fb_42_user_id] => 777", "[fb_99_access_token] => OTHER",
                               "[fb_42_access_token] => TOK", "Username ann",
                               "<span id=\"login_fb\"> Ann_B </span>"};
    const TSignup_Data d = Read_Signup_Lines(lines, "42");
    EXPECT_EQ(d.Access_Token, "TOK");
    EXPECT_EQ(d.User_Id, "777");
    EXPECT_EQ(d.Locale, "en_GB");
    EXPECT_EQ(d.User_Name, "Ann_B");
    // A value that would add words to the login line is dropped.
    EXPECT_TRUE(Read_Signup_Lines({"[fb_42_access_token] => A B"}, "42").Access_Token.isEmpty());
    // The capitals check that the token name is found whatever its case.
    EXPECT_TRUE(Holds_Token("https://x.test/#ACCESS_TOKEN=1"));
}

TEST(Upload, StoredPathAndPictureType) {
    // The path is what follows "Stored in:"; the markup before it and the line end after it do not
    // belong to it.
    EXPECT_EQ(Stored_Path("Upload: a.png<br>Stored in: upload/a.png\n").value_or("-"), "upload/a.png");
    EXPECT_EQ(Stored_Path("Stored in:  upload/b-1_2.jpg  ").value_or("-"), "upload/b-1_2.jpg");
    // A doubtful path is refused whole, not shortened: "a.png<script>" must not come back as
    // "a.png".
    for (const char* bad : {"Invalid file", "Stored in:", "Stored in: ../x.png",
                            "Stored in: /etc/passwd", "Stored in: a.png<script>",
                            "Stored in: a b.png"})
        EXPECT_FALSE(Stored_Path(bad).has_value()) << bad;
    // The type comes from the leading bytes, not from a file name. The length 12 is the eight
    // signature bytes plus four of filler.
    EXPECT_EQ(Picture_Content_Type(QByteArray("\x89PNG\r\n\x1a\n....", 12)), "image/png");
    EXPECT_EQ(Picture_Content_Type("\xff\xd8\xff\xe0"), "image/jpeg");
    EXPECT_EQ(Picture_Content_Type("GIF89a"), "image/gif");
    EXPECT_EQ(Picture_Content_Type("BM...."), "image/bmp");
    EXPECT_TRUE(Picture_Content_Type("<html>").isEmpty());
}

TEST(RankPictures, OnlyPlainNames) {
    // Capitals in the ending, dashes, underscores and a further dot inside the name are all
    // allowed.
    for (const char* ok : {"no_rank.png", "rank-3.GIF", "r.1.jpg"})
        EXPECT_TRUE(Plain_Picture_Name(ok)) << ok;
    // "..png" holds no slash, so refusing separators alone would let it through; a name may not
    // begin with a dot.
    for (const char* bad : {"../x.png", "..png", "a/b.png", "a\\b.png", "/abs.png", "x.exe",
                            "null", "", ".hidden.png", "a b.png"})
        EXPECT_FALSE(Plain_Picture_Name(bad)) << bad;
}

TEST(SharePicture, ScreenNameMadeSafeForTheFileName) {
    // The single-digit minute and second check the padding: 23:05:09 must become "230509".
    const QDateTime when(QDate(2026, 12, 16), QTime(23, 5, 9));
    const struct {
        const char* name;
        const char* file;
    } cases[] = {
        {"ann", "ann_16_12_2026_230509.png"},
        {"../../etc/x y", "______etc_x_y_16_12_2026_230509.png"},
        {"a\\b:c*?", "a_b_c___16_12_2026_230509.png"},
        {"Ño-ño_1", "_o-_o_1_16_12_2026_230509.png"},
        {"", "player_16_12_2026_230509.png"},
    };
    // The names are read as UTF-8, so "Ñ" is one character and gives one underscore, not two. In
    // "../../etc/x y" the six leading dots and slashes give six underscores. An empty name becomes
    // "player".
    for (const auto& c : cases)
        EXPECT_EQ(Equipment_Picture_Name(QString::fromUtf8(c.name), when), c.file) << c.name;
    // The name part is cut to 40 characters; "_16_12_2026_230509.png" adds the other 22.
    EXPECT_EQ(Equipment_Picture_Name(QString(100, u'x'), when).size(), 40 + 22);
}
