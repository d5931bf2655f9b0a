"""The update site of a client folder, as Patchora reads it: "latest.xml" names every program
file with its MD5 (the files of the top folder as <file>, those of a subfolder inside its
<folder>), "latest.xml.sig" is its Ed25519 signature by a key made for the run (openssl), and
the files themselves lie beside them. write_site() returns the public key in the form of the
settings' UpdatePublicKey (base64 of the raw 32 bytes)."""

from __future__ import annotations

import base64
import hashlib
import html
import os
import pathlib
import shutil
import subprocess


def _openssl(*args):
    done = subprocess.run(["openssl", *args], capture_output=True, timeout=60)
    if done.returncode != 0:
        raise RuntimeError(f"openssl {' '.join(args)}: {done.stderr.decode(errors='replace')}")
    return done.stdout


def make_key(key_dir):
    """(private key file, public key for UpdatePublicKey); the key stays in key_dir."""
    key_dir = pathlib.Path(key_dir)
    key_dir.mkdir(parents=True, exist_ok=True)
    key = key_dir / "update-key.pem"
    if not key.exists():
        _openssl("genpkey", "-algorithm", "ed25519", "-out", str(key))
        os.chmod(key, 0o600)
    der = _openssl("pkey", "-in", str(key), "-pubout", "-outform", "DER")
    return key, base64.b64encode(der[-32:]).decode()


def sign(key, data, work_dir):
    data_file = pathlib.Path(work_dir) / "manifest.tosign"
    sig_file = pathlib.Path(work_dir) / "manifest.sig"
    data_file.write_bytes(data)
    _openssl("pkeyutl", "-sign", "-rawin", "-inkey", str(key), "-in", str(data_file),
             "-out", str(sig_file))
    signature = sig_file.read_bytes()
    data_file.unlink()
    sig_file.unlink()
    return signature


def program_files(folder, skip=()):
    """Relative paths of the files below folder, but not those under a skipped path."""
    folder = pathlib.Path(folder)
    found = []
    for path in sorted(folder.rglob("*")):
        relative = path.relative_to(folder).as_posix()
        if any(relative == s or relative.startswith(s + "/") for s in skip):
            continue
        if path.is_file() and not path.is_symlink():
            found.append(relative)
    return found


def manifest(folder, files):
    """latest.xml for the files: MD5 of each, folders by their lower-case path (Patchora looks
    a folder up in lower case)."""
    folder = pathlib.Path(folder)
    top, folders = [], {}
    for relative in files:
        digest = hashlib.md5((folder / relative).read_bytes()).hexdigest()
        parent, _, name = relative.rpartition("/")
        line = f'<file name="{html.escape(name)}" hash="{digest}"/>'
        if parent:
            folders.setdefault(parent.lower(), []).append(line)
        else:
            top.append(line)
    lines = ['<?xml version="1.0"?>', "<root>"] + top
    for parent, children in folders.items():
        lines += [f'<folder name="{html.escape(parent)}">'] + children + ["</folder>"]
    lines.append("</root>")
    return ("\n".join(lines) + "\n").encode("utf-8")


def write_site(folder, site, key_dir, skip=()):
    """The signed update site of folder's program files in site; returns the public key."""
    site = pathlib.Path(site)
    site.mkdir(parents=True, exist_ok=True)
    files = program_files(folder, skip)
    for relative in files:
        parent, _, name = relative.rpartition("/")
        target = site / parent.lower() / name if parent else site / name
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copy2(pathlib.Path(folder) / relative, target)
    text = manifest(folder, files)
    key, public = make_key(key_dir)
    (site / "latest.xml").write_bytes(text)
    (site / "latest.xml.sig").write_bytes(sign(key, text, key_dir))
    return public
