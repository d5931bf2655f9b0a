"""Stand-ins for the outside web services, on two HTTP sites of the server:

- the operator's site: the news banner, the like page, the badge page, the sign-up-with-a-social-
  network page (an authorisation at the social site, then the page that prints the token lines and
  sends the player home), the home page with its footer, the product tour's four pages with their
  player (tour_site.py; the picture upload is web_side.py's);
- the social network: a login page, an OAuth authorisation (state checked; a code with PKCE or a
  token in the redirect), the token exchange, a profile endpoint and the share pages.

Every request is in the server's report with its query, so a test reads what a share sent there.
"""

import base64
import hashlib
import html
import json
import secrets
import urllib.parse

import tour_site

USER_ID = "1000123456"
LOCALE = "en_US"
FOOTER = "Morvelant - all rights reserved"


def add_arguments(parser):
    group = parser.add_argument_group("web stand-in")
    group.add_argument("--web-standin", metavar="OPERATOR=SOCIAL",
                       help="answer the operator's pages on HTTP site OPERATOR and the social "
                       "network's on SOCIAL (both given with --http)")
    group.add_argument("--web-app-id", default="123456789012345",
                       help="the application id the sign-up page prints in its keys")
    group.add_argument("--web-app-key", default="1234567890123456",
                       help="the application key the authorisation accepts")
    group.add_argument("--web-user", default="newplayer",
                       help="the player the social network signs in")
    group.add_argument("--tour-duration", action="append", default=[], metavar="NAME=SECONDS",
                       help="seconds of video of a tour page (default %d; 0: a player that is "
                       "never ready)" % tour_site.DEFAULT_DURATION)


def check_args(parser, args):
    try:
        args.tour_durations = dict(tour_site.parse_duration(t) for t in args.tour_duration)
    except ValueError as e:
        parser.error(str(e))
    if not args.web_standin:
        if args.tour_durations:
            parser.error("--tour-duration needs --web-standin")
        return
    operator, eq, social = args.web_standin.partition("=")
    names = [name for name, _, _ in args.http + args.https]
    if not eq or operator not in names or social not in names:
        parser.error("--web-standin wants OPERATOR=SOCIAL, two names of --http or --https sites")


def attach(server, args):
    if not args.web_standin:
        return
    operator, _, social = args.web_standin.partition("=")
    standin = WebStandin(server, args)
    server.sites[operator].dynamic = standin.operator
    server.sites[social].dynamic = standin.social
    standin.operator_site = server.sites[operator]
    standin.social_site = server.sites[social]


def page(title, body):
    return (f"<!DOCTYPE html><html><head><meta charset='utf-8'><title>{html.escape(title)}</title>"
            f"</head><body style='margin:0;font-family:sans-serif'>{body}</body></html>").encode()


class WebStandin:
    def __init__(self, server, args):
        self.server = server
        self.app_id = args.web_app_id
        self.app_key = args.web_app_key
        self.user = args.web_user
        self.operator_site = None
        self.social_site = None
        self.signup_states = set()
        self.codes = {}   # code -> (token, code_challenge, redirect_uri)
        self.tokens = set()
        self.tour_durations = getattr(args, "tour_durations", {})

    def base(self, site):
        # A TLS site's test certificate names localhost.
        return f"https://localhost:{site.port}" if site.tls else f"http://127.0.0.1:{site.port}"

    # the operator's site ------------------------------------------------------------------

    def operator(self, method, target, headers, body):
        parts = urllib.parse.urlsplit(target)
        path, query = parts.path, urllib.parse.parse_qs(parts.query)
        op = self.base(self.operator_site)
        if path == "/header/index.php" and query.get("promo_img"):
            # A promotion's banner: its picture, a link to its page.
            picture = html.escape(query["promo_img"][0], quote=True)
            link = query.get("promo_link", [""])[0]
            link = html.escape(link if link.startswith(("http://", "https://")) else "#",
                               quote=True)
            return 200, "text/html", page("News", (
                f"<a id='news' href='{link}' style='display:block;width:600px;height:70px'>"
                f"<img id='promo' src='{picture}' alt='' style='width:600px;height:70px;"
                "object-fit:cover;border:0'></a>"))
        if path == "/header/index.php":
            return 200, "text/html", page("News", (
                f"<a id='news' href='{op}/news.html' style='display:block;width:600px;height:70px;"
                "background:#1e5c8a;color:#fff;font:bold 22px sans-serif;line-height:70px;"
                "text-align:center;text-decoration:none'>Spring series: 50 000 in prizes</a>"
                f"<a id='popup' href='{op}/promo.html' target='_blank' style='position:absolute;"
                "right:4px;top:4px;color:#ffd'>more</a>"))
        if path in ("/news.html", "/promo.html"):
            return 200, "text/html", page("News", "<h1>News</h1>")
        if path == "/like.php":
            return 200, "text/html", page("Like", "<button id='like'>Like</button>")
        if path == "/FollowMeGp1.html":
            return 200, "text/html", page("Follow", "<div id='badge'>Follow us</div>")
        if path.startswith("/tour/"):
            return tour_site.answer(path, self.tour_durations)
        if path == "/":
            return 200, "text/html", page("Home", f"<h1>Home</h1><footer>{FOOTER}</footer>")
        if path == "/signup_fb.php":
            state = secrets.token_urlsafe(12)
            self.signup_states.add(state)
            social = self.base(self.social_site)
            redirect = f"{op}/signup_fb_done.php"
            location = (f"{social}/dialog/oauth?client_id={self.app_id}&response_type=code"
                        f"&redirect_uri={urllib.parse.quote(redirect, safe='')}&state={state}")
            return 302, "text/plain", b"", [("Location", location)]
        if path == "/signup_fb_done.php":
            state = query.get("state", [""])[0]
            code = query.get("code", [""])[0]
            entry = self.codes.pop(code, None)
            if state not in self.signup_states or entry is None:
                return 200, "text/html", page("Sign-up", "<p>(error_signup_fb)</p>")
            self.signup_states.discard(state)
            token = entry[0]
            lines = "\n".join([
                f"[fb_{self.app_id}_access_token] => {token}",
                f"[fb_{self.app_id}_user_id] => {USER_ID}",
                f"[locale] => {LOCALE}",
                f"Username {self.user}",
                f"FacebookID {USER_ID}"])
            return 200, "text/html", page("Sign-up", (
                f"<pre>{html.escape(lines)}</pre><span id=\"login_fb\">{html.escape(self.user)}"
                f"</span><footer>{FOOTER}</footer>"
                f"<script>setTimeout(function(){{location.href='{op}/';}}, 200);</script>"))
        return None  # the rest, the upload included, is the web side's (web_side.py)

    # the social network -------------------------------------------------------------------

    def social(self, method, target, headers, body):
        parts = urllib.parse.urlsplit(target)
        path, query = parts.path, urllib.parse.parse_qs(parts.query)
        one = lambda key: query.get(key, [""])[0]  # noqa: E731
        social = self.base(self.social_site)
        signed_in = f"c_user={USER_ID}" in headers.get("cookie", "")
        if path == "/dialog/oauth":
            client, redirect, state = one("client_id"), one("redirect_uri"), one("state")
            if client not in (self.app_id, self.app_key) or not redirect or not state:
                return 400, "text/html", page("Error", "<p>invalid request</p>")
            if not signed_in:
                nxt = urllib.parse.quote(target, safe="")
                return 302, "text/plain", b"", [("Location", f"{social}/login.php?next={nxt}")]
            token = "EAAT" + secrets.token_hex(16)
            self.tokens.add(token)
            if one("response_type") == "code":
                code = secrets.token_urlsafe(16)
                self.codes[code] = (token, one("code_challenge"), redirect)
                sep = "&" if "?" in redirect else "?"
                location = f"{redirect}{sep}code={code}&state={urllib.parse.quote(state)}"
            else:
                location = (f"{redirect}#access_token={token}&expires_in=3600"
                            f"&state={urllib.parse.quote(state)}")
            return 302, "text/plain", b"", [("Location", location)]
        if path == "/oauth/access_token":
            fields = urllib.parse.parse_qs(body.decode("latin-1")) if method == "POST" else query
            code = fields.get("code", [""])[0]
            verifier = fields.get("code_verifier", [""])[0]
            entry = self.codes.get(code)
            if entry is None:
                return 400, "application/json", b'{"error":"invalid_grant"}'
            challenge = base64.urlsafe_b64encode(
                hashlib.sha256(verifier.encode()).digest()).rstrip(b"=").decode()
            if entry[1] and challenge != entry[1]:
                return 400, "application/json", b'{"error":"invalid_grant"}'
            del self.codes[code]
            return 200, "application/json", json.dumps(
                {"access_token": entry[0], "token_type": "bearer", "expires_in": 3600}).encode()
        if path == "/login.php":
            if method == "POST":
                fields = urllib.parse.parse_qs(body.decode("latin-1"))
                nxt = fields.get("next", ["/"])[0]
                if not nxt.startswith("/"):
                    nxt = "/"
                return 302, "text/plain", b"", [("Location", social + nxt),
                                                ("Set-Cookie", f"c_user={USER_ID}; Path=/")]
            nxt = html.escape(one("next") or "/")
            return 200, "text/html", page("Log in", (
                "<form id='login_form' method='post' action='/login.php'>"
                f"<input type='hidden' name='next' value='{nxt}'>"
                "<p>Email <input id='email' name='email'></p>"
                "<p>Password <input id='pass' name='pass' type='password'></p>"
                "<button id='loginbutton' type='submit'>Log in</button></form>"))
        if path == "/me":
            if one("access_token") in self.tokens:
                return 200, "application/json", json.dumps(
                    {"id": USER_ID, "name": self.user, "locale": LOCALE}).encode()
            return 200, "application/json", b'{"error":{"message":"invalid token"}}'
        if path in ("/sharer/sharer.php", "/intent/tweet", "/share"):
            shown = "".join(f"<p>{html.escape(k)}: {html.escape(v)}</p>"
                            for k, vs in query.items() for v in vs)
            return 200, "text/html", page("Share", f"<h1>Share</h1>{shown}")
        if path in ("/connect/login_success.html", "/home.php"):
            return 200, "text/html", page("Done", "<p>Done</p>")
        return None
