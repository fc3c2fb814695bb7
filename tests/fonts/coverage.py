#!/usr/bin/python3
"""Every character the built UI can draw has a face that draws it.

Collects the non-ASCII characters of the served page and script (literal or \\u-escaped) and checks
that each is covered by a bundled face, through the unicode-range its @font-face rule gives it, or
by the colour emoji font the package recommends. Invisible format characters (variation selectors,
joiners) draw nothing and are left out.

Usage: coverage.py BUNDLE_DIR [EMOJI_FONT]
"""
import os
import re
import sys
import unicodedata

from fontTools.ttLib import TTFont

EMOJI = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf"


def characters(text):
    text = re.sub(r"\\u\{([0-9a-fA-F]+)\}", lambda m: chr(int(m.group(1), 16)), text)
    text = re.sub(r"\\u([0-9a-fA-F]{4})", lambda m: chr(int(m.group(1), 16)), text)
    # Surrogate pairs written as two escapes become one character.
    text = text.encode("utf-16", "surrogatepass").decode("utf-16")
    return {c for c in text if ord(c) > 0x7E}


def drawn(c):
    return not (unicodedata.category(c) == "Cf" or 0xFE00 <= ord(c) <= 0xFE0F or 0xE0100 <= ord(c) <= 0xE01EF)


def ranges(descriptor):
    """The code points of a unicode-range descriptor ("U+2192,U+FF00-FF0F"), or None for every one."""
    if descriptor is None:
        return None
    out = []
    for part in descriptor.split(","):
        m = re.fullmatch(r"\s*U\+([0-9A-Fa-f?]+)(?:-([0-9A-Fa-f]+))?\s*", part)
        if not m:
            raise ValueError(f"unreadable unicode-range {part!r}")
        lo, hi = m.group(1), m.group(2)
        if "?" in lo:
            out.append((int(lo.replace("?", "0"), 16), int(lo.replace("?", "F"), 16)))
        else:
            out.append((int(lo, 16), int(hi or lo, 16)))
    return out


def faces(bundle, html):
    """(description, set of code points it draws) for each @font-face rule of the page."""
    found = []
    for rule in re.findall(r"@font-face\s*\{([^}]*)\}", html):
        desc = dict((k.strip(), v.strip()) for k, v in (d.split(":", 1) for d in rule.split(";") if ":" in d))
        url = re.search(r'url\("?\./([^")]+)"?\)', desc["src"]).group(1)
        cmap = set(TTFont(os.path.join(bundle, url)).getBestCmap())
        allowed = ranges(desc.get("unicode-range"))
        if allowed is not None:
            cmap = {cp for cp in cmap if any(lo <= cp <= hi for lo, hi in allowed)}
        found.append((f'{desc["font-family"]} {desc.get("font-weight", "")} {url}', cmap))
    return found


def main(bundle, emoji=EMOJI):
    html = open(os.path.join(bundle, "index.html"), encoding="utf-8").read()
    script = open(os.path.join(bundle, "app.js"), encoding="utf-8").read()
    wanted = {c for c in characters(html) | characters(script) if drawn(c)}
    covered = set().union(*(cmap for _, cmap in faces(bundle, html)))
    covered |= set(TTFont(emoji, fontNumber=0).getBestCmap())
    missing = sorted(c for c in wanted if ord(c) not in covered)
    for c in missing:
        print(f"no face draws U+{ord(c):04X} {unicodedata.name(c, '?')} ({c})")
    print(f"{len(wanted)} characters beyond ASCII, {len(missing)} without a face")
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
