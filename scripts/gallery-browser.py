#!/usr/bin/env python3
"""Loads generated gallery pages in headless Chromium, driven through the
DevTools protocol on a pipe (no network port, no extra packages).

  gallery-browser.py check [--details] [--place] <base folder> <output folder> <level>
      Loads every page of the gallery at a phone size (390x844, touch) and a
      desktop size (1280x800): every picture must load and every link,
      stylesheet and script must reach a file; no page may scroll sideways or
      show a picture wider than the window; pages are HTML5 in standards mode
      with a viewport and carry no inline script. The other pages load their
      pictures at once where they are seen first (the first row, and on a
      phone the first screen) and lazily from half a screen below the first
      screen on. A cover or thumbnail offered with its clone (srcset) loads
      the thumbnail in the desktop window (device scale 1), and the clone
      wherever the thumbnail would have fewer image pixels than the screen
      has device pixels for it: on the phone (scale 2) and in the desktop
      window at scale 2, which the other pages are loaded in once more. On
      picture pages the largest picture must be a clone, not
      the original, shown no larger than the original was taken, and the
      arrow keys and Escape must open the next, previous and overview page.
      With --details the picture pages must also show the EXIF values that
      exiftool reads from the original and its IPTC texts as text (escaped);
      the place it was taken only with --place (the run kept the photo's
      data, /CLONE_METADATA=1), and no place without it.
      Prints one line per fault and a summary; exits 1 when something failed.

  gallery-browser.py details [--place] <base folder> <output folder> <level>
      Without a browser: every picture page shows the details of its
      original that exiftool reads, as check --details asks: the date taken
      (from EXIF, else from IPTC), the place as a map link with signed
      coordinates (with --place; without, no place), camera, lens, exposure,
      photographer, copyright, title, caption, and each keyword as a list
      item of its own.

  gallery-browser.py shoot <page> <out.png> <width>x<height>[m][:<w>x<h>] [<page> <out.png> <size> ...]
      Writes screenshots of the pages' windows; "m" emulates a phone. With
      ":<w>x<h>" the window's picture is drawn reduced to that size (the
      same shape), a small picture of the whole window.
"""
import base64
import html
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import urllib.parse
from pathlib import Path

SIZES = [("phone", 390, 844, True), ("desktop", 1280, 800, False)]


class Browser:
    """One headless Chromium; commands and answers are JSON texts separated
    by NUL bytes on the pipes at descriptors 3 (to the browser) and 4."""

    def __init__(self):
        exe = shutil.which("chromium") or shutil.which("chromium-browser")
        if not exe:
            sys.exit("chromium is not installed (scripts/install-deps.sh installs it)")
        self.profile = tempfile.mkdtemp(prefix="galvora-browser-")
        to_browser, self._out = os.pipe()
        self._in, from_browser = os.pipe()

        def wire():
            os.dup2(to_browser, 3)
            os.dup2(from_browser, 4)

        self.process = subprocess.Popen(
            [exe, "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
             "--disable-background-networking", "--disable-component-update", "--disable-sync",
             # without extensions it makes no folder beside its own program either
             "--disable-extensions",
             "--allow-file-access-from-files", "--hide-scrollbars", "--remote-debugging-pipe",
             "--user-data-dir=" + self.profile, "about:blank"],
            pass_fds=(3, 4), preexec_fn=wire, stdin=subprocess.DEVNULL,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(to_browser)
        os.close(from_browser)
        self._buffer = b""
        self._next = 0
        self.events = []
        target = self.call("Target.createTarget", url="about:blank")["targetId"]
        self.session = self.call("Target.attachToTarget", targetId=target, flatten=True)["sessionId"]
        for domain in ("Page", "Runtime"):
            self.call(domain + ".enable", session=True)

    def _read(self):
        while b"\0" not in self._buffer:
            chunk = os.read(self._in, 1 << 20)
            if not chunk:
                raise RuntimeError("the browser closed its pipe")
            self._buffer += chunk
        message, self._buffer = self._buffer.split(b"\0", 1)
        return json.loads(message)

    def call(self, method, session=False, **params):
        self._next += 1
        message = {"id": self._next, "method": method, "params": params}
        if session:
            message["sessionId"] = self.session
        data = json.dumps(message).encode() + b"\0"
        while data:
            data = data[os.write(self._out, data):]
        while True:
            answer = self._read()
            if answer.get("id") == self._next:
                if "error" in answer:
                    raise RuntimeError(method + ": " + answer["error"].get("message", "?"))
                return answer.get("result", {})
            self.events.append(answer)

    def wait_for(self, method, seconds=60):
        """Waits for an event of the page, taking the ones already seen first."""
        end = time.monotonic() + seconds
        while True:
            for i, event in enumerate(self.events):
                if event.get("method") == method:
                    del self.events[i]
                    return event
            if time.monotonic() > end:
                raise RuntimeError("no " + method)
            self.events.append(self._read())

    def size(self, width, height, phone, scale=None):
        self.call("Emulation.setDeviceMetricsOverride", session=True, width=width, height=height,
                  deviceScaleFactor=scale or (2 if phone else 1), mobile=phone)
        self.call("Emulation.setTouchEmulationEnabled", session=True, enabled=phone)

    def open(self, url):
        self.events.clear()
        self.call("Page.navigate", session=True, url=url)
        self.wait_for("Page.loadEventFired")

    def run(self, expression):
        answer = self.call("Runtime.evaluate", session=True, expression=expression, awaitPromise=True,
                           returnByValue=True)
        if "exceptionDetails" in answer:
            raise RuntimeError(answer["exceptionDetails"].get("text", "script failed"))
        return answer["result"].get("value")

    def key(self, name, code):
        for kind in ("rawKeyDown", "keyUp"):
            self.call("Input.dispatchKeyEvent", session=True, type=kind, key=name, code=name,
                      windowsVirtualKeyCode=code, nativeVirtualKeyCode=code)

    def screenshot(self, path, clip=None):
        extra = {"clip": clip} if clip else {}
        data = self.call("Page.captureScreenshot", session=True, format="png", **extra)["data"]
        Path(path).write_bytes(base64.b64decode(data))

    def exceptions(self):
        thrown = [e for e in self.events if e.get("method") == "Runtime.exceptionThrown"]
        return [e["params"]["exceptionDetails"].get("text", "?") for e in thrown]

    def close(self):
        try:
            self.call("Browser.close")
        except RuntimeError:
            pass
        try:
            self.process.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self.process.kill()
        shutil.rmtree(self.profile, ignore_errors=True)


def file_url(path):
    return "file://" + urllib.parse.quote(str(Path(path).resolve()))


def url_path(url):
    return Path(urllib.parse.unquote(urllib.parse.urlsplit(url).path))


# What every page must hold; answers a list of fault texts. Pictures are
# loaded anew (a lazy picture below the fold would not load by itself), links
# are read through the file system; the one link that leaves the gallery is
# a place's link to the map, which is not followed (there is no network).
PAGE_CHECK = r"""
(async () => {
  const faults = [];
  const w = window.innerWidth;
  if (!document.doctype || document.doctype.name !== 'html') faults.push('no HTML5 doctype');
  if (document.compatMode !== 'CSS1Compat') faults.push('quirks mode');
  if (document.characterSet !== 'UTF-8') faults.push('character set ' + document.characterSet);
  if (!document.documentElement.lang) faults.push('no lang attribute');
  const viewport = document.querySelector('meta[name="viewport"]');
  if (!viewport || !/width=device-width/.test(viewport.content)) faults.push('no viewport');
  if (document.documentElement.scrollWidth > document.documentElement.clientWidth)
    faults.push('scrolls sideways: ' + document.documentElement.scrollWidth + ' > ' + document.documentElement.clientWidth);
  const exists = url => new Promise(done => {
    const x = new XMLHttpRequest();
    x.onload = () => done(true);
    x.onerror = () => done(false);
    try { x.open('GET', url); x.send(); } catch (e) { done(false); }
  });
  const images = [...document.images];
  for (const img of images) {
    const probe = new Image();
    probe.src = img.src;
    try { await probe.decode(); } catch (e) { faults.push('picture does not load: ' + img.getAttribute('src')); continue; }
    const box = img.getBoundingClientRect();
    if (box.width > w + 0.5) faults.push('picture wider than the window: ' + img.getAttribute('src'));
  }
  const refs = [...document.querySelectorAll('a[href], link[href]')].map(e => [e.getAttribute('href'), e.href])
    .concat([...document.querySelectorAll('script[src]')].map(e => [e.getAttribute('src'), e.src]));
  for (const [written, url] of refs) {
    if (/^https:\/\/www\.openstreetmap\.org\/\?mlat=-?[0-9.]+&mlon=-?[0-9.]+#map=/.test(written)) continue;
    if (!url.startsWith('file:') || !(await exists(url))) faults.push('link reaches no file: ' + written);
  }
  if (document.styleSheets.length === 0) faults.push('no stylesheet applies');
  // Pages carry no script of their own, so text from a picture's data can
  // never run as one.
  if (document.querySelector('script:not([src])')) faults.push('a script element in the page');
  return {faults, images: images.length, links: refs.length};
})()
"""

# The largest picture as shown, and the page's text.
PICTURE_FACTS = r"""
(() => {
  let best = null;
  for (const img of document.images) {
    const box = img.getBoundingClientRect();
    const area = box.width * box.height;
    if (!best || area > best.area)
      best = {area, src: img.src, width: img.naturalWidth, height: img.naturalHeight,
              shown: Math.max(box.width, box.height)};
  }
  const link = selector => { const a = document.querySelector(selector); return a ? a.href : ''; };
  return {largest: best, text: document.body.innerText, html: document.body.innerHTML,
          items: [...document.querySelectorAll('li')].map(li => li.textContent.trim()),
          next: link('a[rel~="next"]'), prev: link('a[rel~="prev"]'), up: link('a[data-nav="up"]'),
          script: !!document.querySelector('script[src$="navigation.js"]')};
})()
"""

# The pictures of a page's main part where the page opens, from the top of
# the page, and whether each loads lazily.
FIRST_SCREEN = r"""
(() => [...document.querySelectorAll('main img')].map(img => {
  const box = img.getBoundingClientRect();
  return {src: img.getAttribute('src'), top: box.top + window.scrollY, lazy: img.loading === 'lazy'};
}))()
"""

# Which file each picture offered with a sharper one (srcset) loads: the
# thumbnail (its src, the first candidate, with its width) or another; and
# how wide the picture is drawn inside its padding. A picture that loads
# lazily is made to load first.
SHARPER_CHOICE = r"""
(async () => {
  const out = [];
  for (const img of document.querySelectorAll('main img[srcset]')) {
    img.loading = 'eager';
    try { await img.decode(); } catch (e) {}
    const first = /^\s*(\S+)\s+(\d+)w\s*,/.exec(img.getAttribute('srcset'));
    const style = getComputedStyle(img);
    const width = img.getBoundingClientRect().width - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
    out.push({written: img.getAttribute('src'), src: img.src, loaded: img.currentSrc,
              thumbnail: first ? Number(first[2]) : 0, width});
  }
  return out;
})()
"""

# The longer side of a picture file as the browser shows it.
LONGER_SIDE = r"""
(async () => {
  const img = new Image();
  img.src = %s;
  await img.decode();
  return Math.max(img.naturalWidth, img.naturalHeight);
})()
"""


def loading_faults(pictures, height, phone):
    """What loads when: the first row always at once, on a phone the whole
    first screen; from half a screen below the first screen on everything
    lazily."""
    faults = []
    first_row = min((p["top"] for p in pictures), default=0) + 1
    for p in pictures:
        if p["lazy"] and p["top"] <= first_row:
            faults.append("a picture of the first row loads lazily: " + p["src"])
        elif p["lazy"] and phone and p["top"] < height:
            faults.append("a picture of the first screen loads lazily: " + p["src"])
        elif not p["lazy"] and p["top"] >= 1.5 * height:
            faults.append("a picture well below the first screen loads at once: " + p["src"])
    return faults


def sharper_faults(choices, scale, output):
    """At device scale 1 the thumbnail; at a higher scale the clone wherever
    the thumbnail has fewer image pixels than the screen has device pixels
    for it (with a tenth to spare). Answers the faults and how many pictures
    loaded the clone."""
    faults, sharper = [], 0
    for c in choices:
        if not c["loaded"]:
            faults.append("a picture offered with its clone loads nothing: " + c["written"])
            continue
        if c["loaded"] == c["src"]:
            if scale <= 1:
                continue
            if c["thumbnail"] < 0.9 * c["width"] * scale:
                faults.append("a thumbnail of %d pixels is drawn %d pixels wide at device scale %g, its clone not "
                              "loaded: %s" % (c["thumbnail"], c["width"], scale, c["written"]))
            continue
        if scale <= 1:
            faults.append("at device scale 1 more than the thumbnail loads: " + c["written"])
            continue
        loaded = url_path(c["loaded"]).resolve()
        if output not in loaded.parents or (output / "thumbs") in loaded.parents:
            faults.append("a picture loads no clone of the gallery: %s" % loaded)
            continue
        sharper += 1
    return faults, sharper


EXIF_TAGS = ["DateTimeOriginal", "CreateDate", "Make", "Model", "ExposureTime", "FNumber", "ISO", "FocalLength",
             "LensModel", "Artist", "Copyright"]
IPTC_TAGS = ["ObjectName", "Caption-Abstract", "Keywords", "DateCreated", "TimeCreated", "By-line", "CopyrightNotice"]


def number_text(value):
    """A number with at most one decimal, as the pages write it: 5.6, 8, 10.3."""
    text = "%.1f" % (float(value) + 1e-9)
    return text[:-2] if text.endswith(".0") else text


def degrees_text(value):
    """Signed degrees to six places, without trailing zeros: 37.885, -122.6225."""
    text = ("%.6f" % value).rstrip("0").rstrip(".")
    return "0" if text == "-0" else text


def iso_time(year, month, day, hour, minute):
    """The date as the pages' datetime attribute gives it, as exact as its
    parts are valid: 2008-01-22T03:28, 2008-01-22, 2008-01 or 2008; else ""."""
    def number_in(t, n, low, high):
        return len(t) == n and t.isdigit() and low <= int(t) <= high
    if not number_in(year, 4, 1, 9999):
        return ""
    if not number_in(month, 2, 1, 12):
        return year
    if not number_in(day, 2, 1, 31):
        return "%s-%s" % (year, month)
    if not number_in(hour, 2, 0, 23) or not number_in(minute, 2, 0, 59):
        return "%s-%s-%s" % (year, month, day)
    return "%s-%s-%sT%s:%s" % (year, month, day, hour, minute)


def as_list(value):
    return [str(v) for v in value] if isinstance(value, list) else [str(value)] if value not in (None, "") else []


def degrees_stored(original):
    """Whether the photo holds its latitude and longitude as degrees,
    minutes and seconds (three rationals each), the form the pages show; a
    text in their place is read differently by different readers."""
    out = subprocess.run(["exiftool", "-v2", str(original)], capture_output=True, text=True, check=True).stdout
    formats = re.findall(r"GPSL(?:atitude|ongitude) = .*\n.*\(\d+ bytes, ([a-z0-9]+)\[(\d+)\]\)", out)
    return len(formats) == 2 and all(f.startswith("rational") and n == "3" for f, n in formats)


def expected_details(original, place):
    """What a picture page must show for its original, from exiftool: pairs
    of where ("text" shown, "html" written, "item" a list item of its own,
    "no html" not written) and what. The place only with `place`."""
    out = subprocess.run(["exiftool", "-j", "-n", "-G"] + ["-EXIF:" + t for t in EXIF_TAGS] +
                         ["-IPTC:" + t for t in IPTC_TAGS] +
                         ["-Composite:GPSLatitude", "-Composite:GPSLongitude",
                          "-charset", "iptc=UTF8", str(original)],
                         capture_output=True, text=True, check=True)
    data = {k.split(":", 1)[-1] if k.startswith(("EXIF:", "IPTC:")) else k: v
            for k, v in json.loads(out.stdout)[0].items()}
    texts = []
    seconds = data.get("ExposureTime")
    if isinstance(seconds, (int, float)) and seconds > 0:
        texts.append(("1/%d s" % int(0.5 + 1 / seconds)) if seconds < 0.25001 else number_text(seconds) + " s")
    if isinstance(data.get("FNumber"), (int, float)) and data["FNumber"] > 0:
        texts.append("f/" + number_text(data["FNumber"]))
    if isinstance(data.get("ISO"), int) and data["ISO"] > 0:
        texts.append("ISO %d" % data["ISO"])
    if isinstance(data.get("FocalLength"), (int, float)) and data["FocalLength"] > 0:
        texts.append(number_text(data["FocalLength"]) + " mm")
    found = [("text", t) for t in texts]
    # The date taken: EXIF's, else the IPTC date with its time.
    taken = ""
    for key in ("DateTimeOriginal", "CreateDate"):
        t = str(data.get(key, ""))
        taken = taken or iso_time(t[0:4], t[5:7], t[8:10], t[11:13], t[14:16])
    if not taken:
        day = re.sub(r"\D", "", str(data.get("DateCreated", "")))
        time_of_day = re.sub(r"\D", "", str(data.get("TimeCreated", "")))
        taken = iso_time(day[0:4], day[4:6], day[6:8], time_of_day[0:2], time_of_day[2:4])
    if taken:
        found.append(("html", 'datetime="%s"' % taken))
    # The place, where the photo holds it in degrees, minutes and seconds
    # and the run kept the photo's data; else none.
    lat, lon = data.get("Composite:GPSLatitude"), data.get("Composite:GPSLongitude")
    if not place:
        found.append(("no html", "openstreetmap.org"))
    elif isinstance(lat, (int, float)) and isinstance(lon, (int, float)) and (lat, lon) != (0, 0) \
            and degrees_stored(original):
        found.append(("html", 'href="https://www.openstreetmap.org/?mlat=%s&amp;mlon=%s#map='
                      % (degrees_text(lat), degrees_text(lon))))
        found.append(("text", "%s, %s" % (degrees_text(lat), degrees_text(lon))))
    for key in ("Model", "LensModel", "ObjectName", "Caption-Abstract"):
        value = str(data.get(key, "")).strip()
        if value and value != "----":
            found.append(("text", value))
    # Photographer and copyright: IPTC's by-line, else EXIF's artist; EXIF's
    # copyright, else IPTC's notice.
    author = ", ".join(v.strip() for v in as_list(data.get("By-line")) if v.strip()) or \
        str(data.get("Artist", "")).strip()
    notice = str(data.get("Copyright", "")).strip() or str(data.get("CopyrightNotice", "")).strip()
    found.extend(("text", t) for t in (author, notice) if t)
    found.extend(("item", k.strip()) for k in as_list(data.get("Keywords")) if k.strip())
    return found


def detail_faults(original, text, page_html, items, place):
    """The details of the original that a page with this text, HTML and list
    items lacks, or shows though it must not."""
    faults = []
    for where, wanted in expected_details(original, place):
        if where == "no html":
            if wanted in page_html:
                faults.append("details show " + repr(wanted))
            continue
        if (where == "item" and wanted not in items) or (where == "html" and wanted not in page_html) \
                or (where == "text" and wanted not in text):
            faults.append("details lack " + repr(wanted) + ("" if where == "text" else " (" + where + ")"))
    return faults


def check_details(base, output, level, place):
    """The details of every picture page, read from the page files."""
    faults = []
    pages = picture_pages(base, output, level)
    for page, original in sorted(pages.items()):
        if not page.exists():
            faults.append("no picture page " + str(page))
            continue
        page_html = page.read_text(encoding="utf-8")
        text = html.unescape(re.sub(r"<[^>]+>", " ", page_html))
        items = [html.unescape(re.sub(r"<[^>]+>", "", i)).strip()
                 for i in re.findall(r"<li[^>]*>(.*?)</li>", page_html, re.S)]
        faults.extend("%s: %s" % (page.relative_to(Path(output).resolve()), f)
                      for f in detail_faults(original, text, page_html, items, place))
    for f in faults:
        print(f)
    print("%s %d picture pages" % ("FAILED" if faults else "CHECKED", len(pages)))
    return 1 if faults or not pages else 0


def picture_pages(base, output, level):
    """Picture page of every original below the base folder at the level:
    html/<relative folder>/<name>.html, html/<name>.html at level 0."""
    base, output = Path(base), Path(output)
    folders = [base] if level == 0 else [p for p in base.glob("/".join(["*"] * level)) if p.is_dir()]
    pages = {}
    for folder in folders:
        if output == folder or output in folder.parents:
            continue
        for original in folder.iterdir():
            if original.is_file() and original.suffix.lower() in (".jpg", ".jpeg", ".png", ".tif", ".tiff"):
                relative = folder.relative_to(base)
                page = output / "html" / relative / (original.stem + ".html")
                pages[page.resolve()] = original
    return pages


def check(base, output, level, details, place):
    base, output = Path(base).resolve(), Path(output).resolve()
    pages = sorted(output.rglob("*.html"))
    pictures = picture_pages(base, output, level)
    faults = []
    counts = {"pages": 0, "pictures": 0, "links": 0, "picture pages": 0, "keys": 0, "lazy pictures": 0,
              "sharper pictures": 0}
    longer_sides = {}
    if not pages:
        faults.append("no page in " + str(output))
    missing = [p for p in pictures if p not in set(x.resolve() for x in pages)]
    faults.extend("no picture page " + str(p) for p in missing)
    tried = set()
    browser = Browser()
    try:
        for label, width, height, phone in SIZES:
            browser.size(width, height, phone)
            for page in pages:
                where = "%s %s: " % (label, page.relative_to(output))
                browser.open(file_url(page))
                result = browser.run(PAGE_CHECK)
                faults.extend(where + f for f in result["faults"])
                faults.extend(where + "script error: " + e for e in browser.exceptions())
                counts["pages"] += 1
                counts["pictures"] += result["images"]
                counts["links"] += result["links"]
                original = pictures.get(page.resolve())
                if original is None:
                    shown = browser.run(FIRST_SCREEN)
                    faults.extend(where + f for f in loading_faults(shown, height, phone))
                    counts["lazy pictures"] += sum(1 for p in shown if p["lazy"])
                    found, sharper = sharper_faults(browser.run(SHARPER_CHOICE), 2 if phone else 1, output)
                    faults.extend(where + f for f in found)
                    counts["sharper pictures"] += sharper
                    continue
                counts["picture pages"] += 1
                facts = browser.run(PICTURE_FACTS)
                largest = facts["largest"]
                shown = url_path(largest["src"]).resolve() if largest else None
                if shown is None or shown == original.resolve() or output not in shown.parents \
                        or (output / "thumbs") in shown.parents:
                    faults.append(where + "largest picture is not a clone: %s" % shown)
                elif max(largest["width"], largest["height"]) > 2048:
                    faults.append(where + "largest picture is %dx%d" % (largest["width"], largest["height"]))
                else:
                    if original not in longer_sides:
                        longer_sides[original] = browser.run(LONGER_SIDE % json.dumps(file_url(original)))
                    if largest["shown"] > longer_sides[original] + 0.5:
                        faults.append(where + "picture shown %d pixels long, taken %d" %
                                      (largest["shown"], longer_sides[original]))
                if details:
                    faults.extend(where + f for f in detail_faults(original, facts["text"], facts["html"],
                                                                   facts["items"], place))
                if phone or not facts["script"]:
                    continue
                # The arrow keys and Escape follow the page's own links.
                for key, code, link in (("ArrowRight", 39, "next"), ("ArrowLeft", 37, "prev"), ("Escape", 27, "up")):
                    if not facts[link] or (key != "ArrowRight" and key in tried):
                        continue
                    if key != "ArrowRight":
                        browser.open(file_url(page))
                    tried.add(key)
                    browser.events.clear()
                    browser.key(key, code)
                    try:
                        browser.wait_for("Page.loadEventFired", 30)
                    except RuntimeError:
                        pass
                    arrived = url_path(browser.run("location.href")).resolve()
                    if arrived != url_path(facts[link]).resolve():
                        faults.append(where + "%s opened %s, not %s" % (key, arrived, facts[link]))
                    elif link != "up" and arrived not in pictures:
                        faults.append(where + "%s opened no picture page: %s" % (key, arrived))
                    counts["keys"] += 1
        # The desktop window once more at device scale 2: the other pages'
        # covers and thumbnails load their clones.
        browser.size(1280, 800, False, 2)
        for page in pages:
            if page.resolve() in pictures:
                continue
            browser.open(file_url(page))
            found, sharper = sharper_faults(browser.run(SHARPER_CHOICE), 2, output)
            faults.extend("desktop at scale 2 %s: %s" % (page.relative_to(output), f) for f in found)
            counts["sharper pictures"] += sharper
    finally:
        browser.close()
    for fault in faults:
        print("FAULT " + fault)
    print("CHECKED " + ", ".join("%d %s" % (n, what) for what, n in counts.items()))
    return 1 if faults else 0


def shoot(shots):
    """Screenshots of (page, file, size) triples, one browser for all."""
    browser = Browser()
    try:
        for page, out, size in shots:
            match = re.fullmatch(r"(\d+)x(\d+)(m?)(?::(\d+)x(\d+))?", size)
            if not match:
                sys.exit("size must read <width>x<height>[m][:<w>x<h>]: " + size)
            width, height = int(match.group(1)), int(match.group(2))
            browser.size(width, height, bool(match.group(3)))
            browser.open(file_url(page))
            browser.run("document.fonts.ready.then(() => true)")
            clip = None
            if match.group(4):
                scale = min(int(match.group(4)) / width, int(match.group(5)) / height)
                clip = {"x": 0, "y": 0, "width": width, "height": height, "scale": scale}
            browser.screenshot(out, clip)
    finally:
        browser.close()
    return 0


def main(argv):
    if len(argv) >= 2 and argv[1] in ("check", "details"):
        args = argv[2:]
        options = set()
        while args and args[0] in ("--details", "--place"):
            options.add(args.pop(0))
        if len(args) == 3 and (argv[1] == "check" or "--details" not in options):
            if argv[1] == "details":
                return check_details(args[0], args[1], int(args[2]), "--place" in options)
            return check(args[0], args[1], int(args[2]), "--details" in options, "--place" in options)
    if len(argv) >= 5 and len(argv) % 3 == 2 and argv[1] == "shoot":
        return shoot([argv[i:i + 3] for i in range(2, len(argv), 3)])
    sys.exit(__doc__)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
