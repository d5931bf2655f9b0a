"""Points a client's settings file at the web stand-ins of a running server:
    web_settings.py READY_FILE CONFIG_DAT [OPERATOR SOCIAL]
The operator's site becomes Domain_name, its pages (web_side.PAGES) the page settings and its
"/support" the support site; the social network's addresses become its stand-in's. An
operator site served over TLS (the ready file names its CA) is reached as https://localhost and
its test CA is trusted."""

import json
import sys


# The operator's pages (web_side.PAGES), joined to Domain_name by the client.
PAGE_SETTINGS = {
    "ClientAccount": "/account.html?view=account",
    "PageForgotPassword": "/forgot-password.html",
    "PageRanksLink": "/ranks.html",
    "PageRatingLink": "/rating.html",
    "PagePlayerLink": "/player.html",
    "PageAvatarsLink": "/avatars.html",
    "PageGetCreditsLink": "/credits.html",
    "PageGetMembershipLink": "/membership.html",
    "PageMembersLink": "/members.html",
    "PageAboutUsLink": "/about.html",
    "PageStore": "/store.html",
    "PageShareTourneyLink": "/tournaments.php?id=",
    "PageCashierLinkUserName": "%s/cashier.html?link=%s&username=%s",
}


def point(ready, config, operator="op", social="social"):
    with open(ready, encoding="utf-8") as f:
        info = json.load(f)
    ports = info["ports"]
    tls = operator in info.get("tls", [])
    host = f"localhost:{ports[operator]}" if tls else f"127.0.0.1:{ports[operator]}"
    op = ("https://" if tls else "http://") + host
    so = f"http://127.0.0.1:{ports[social]}"
    with open(config, encoding="utf-8") as f:
        text = f.read().replace("\r\n", "\n")
    lines = [line for line in text.split("\n") if not line.startswith("Domain_name=")]
    at = lines.index("[Client]") + 1 if "[Client]" in lines else 0
    lines.insert(at, f"Domain_name={op}")
    lines += ["", "[Constants]", f"MainUrlToLikeShare={op}/", f"MainGpUrlToLikeShare={op}/"]
    if tls:
        lines += [f"TrustedCertificates={info['ca']}"]
    lines += [f"supportDomain={op}/support"]
    lines += ["", "[URLs]", "PageSignupFacebookLink=/signup_fb.php",
              "PageSignup=%s/client/signup.php%s"]
    lines += [f"{key}={value}" for key, value in PAGE_SETTINGS.items()]
    lines += ["", "[Web]", f"Operator_Web_Host={host}",
              "FacebookAppKey=1234567890123456", "FacebookSignupAppId=123456789012345",
              f"Facebook_Site={so}", f"Facebook_Graph={so}",
              f"Facebook_Redirect={so}/connect/login_success.html",
              f"Twitter_Site={so}", f"GooglePlus_Site={so}", ""]
    with open(config, "w", encoding="utf-8") as f:
        f.write("\n".join(lines))


if __name__ == "__main__":
    point(*sys.argv[1:])
