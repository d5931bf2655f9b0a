"""A certificate authority of the test run and a server certificate it signs, made with openssl.

The HTTPS sites of server.py present the server certificate (names "localhost" and 127.0.0.1);
a client trusts them by adding "ca.pem" to its trusted roots, with its certificate and host-name
checks left on. Nothing here is trusted outside the test folder.
"""

from __future__ import annotations

import os
import ssl
import subprocess


class CAError(Exception):
    pass


def _openssl(*args, cwd):
    try:
        done = subprocess.run(["openssl", *args], cwd=cwd, capture_output=True, text=True,
                              timeout=60)
    except (OSError, subprocess.TimeoutExpired) as e:
        raise CAError(f"openssl could not run: {e}") from None
    if done.returncode != 0:
        raise CAError(f"openssl {args[0]} failed: {done.stderr.strip()[-400:]}")


def make_test_ca(folder):
    """Writes ca.pem, server.pem and server.key into folder (made when missing) unless they are
    there already; returns the paths (ca, cert, key)."""
    os.makedirs(folder, exist_ok=True)
    ca, cert, key = (os.path.join(folder, n) for n in ("ca.pem", "server.pem", "server.key"))
    if all(os.path.isfile(p) for p in (ca, cert, key)):
        return ca, cert, key
    ec = ["-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"]
    with open(os.path.join(folder, "server.ext"), "w", encoding="ascii") as f:
        f.write("basicConstraints=critical,CA:FALSE\n"
                "keyUsage=critical,digitalSignature,keyEncipherment\n"
                "extendedKeyUsage=serverAuth\n"
                "subjectAltName=DNS:localhost,IP:127.0.0.1\n"
                "authorityKeyIdentifier=keyid\n")
    _openssl("req", "-x509", *ec, "-keyout", "ca.key", "-out", "ca.pem", "-days", "30",
             "-subj", "/CN=Zentak test CA", "-addext", "basicConstraints=critical,CA:TRUE",
             "-addext", "keyUsage=critical,keyCertSign,cRLSign", cwd=folder)
    _openssl("req", *ec, "-keyout", "server.key", "-out", "server.csr", "-subj", "/CN=localhost",
             cwd=folder)
    _openssl("x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key",
             "-CAcreateserial", "-out", "server.pem", "-days", "30", "-extfile", "server.ext",
             cwd=folder)
    return ca, cert, key


def server_context(cert, key):
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.minimum_version = ssl.TLSVersion.TLSv1_2
    context.load_cert_chain(cert, key)
    return context
