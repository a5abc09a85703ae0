"""What a user of a dark or high-contrast colour scheme reads: every screen and panel is
photographed under the desktop's default palette, a dark one (qt6ct's "darker", as KDE and GNOME's
Qt theme hand a dark palette to Qt) and a black-on-white high-contrast one, and the contrast of
its texts and of the shapes a user must tell apart is measured from the pixels with the WCAG 2
formula: at least 4.5:1 for text, 3:1 for shapes. A desktop that turns dark while the program
runs is followed too."""

import collections
import os
import subprocess
import sys
import time
import unittest
from pathlib import Path

import pyatspi

import desktop as d

TEXT, SHAPE = 4.5, 3.0

# A black-on-white high-contrast scheme, in qt6ct's format: the colours of the palette's roles
# (window text, button, light, midlight, dark, mid, text, bright text, button text, base, window,
# shadow, highlight, highlighted text, link, visited link, alternate base, no role, tool tip base,
# tool tip text, placeholder text).
CONTRAST_SCHEME = ", ".join([
    "#ff000000", "#ffffffff", "#ffffffff", "#ffffffff", "#ff000000", "#ff000000", "#ff000000",
    "#ffffffff", "#ff000000", "#ffffffff", "#ffffffff", "#ff000000", "#ff000080", "#ffffffff",
    "#ff0000ee", "#ff551a8b", "#ffffffff", "#ff000000", "#ffffffff", "#ff000000", "#ff595959"])
DARK_SCHEME = "/usr/share/qt6ct/colors/darker.conf"


def scheme_file(name):
    if name == "dark":
        return DARK_SCHEME
    path = d.TMP / "contrast-scheme.conf"
    lines = [f"{group}={CONTRAST_SCHEME}" for group in ("active_colors", "disabled_colors",
                                                        "inactive_colors")]
    path.write_text("[ColorScheme]\n" + "\n".join(lines) + "\n")
    return path


def write_theme(config, scheme):
    """Sets the desktop's palette as qt6ct's settings tool does: None is the style's own."""
    folder = config / "qt6ct"
    folder.mkdir(parents=True, exist_ok=True)
    text = ("[Appearance]\nstyle=Fusion\nstandard_dialogs=default\n"
            f"custom_palette={'true' if scheme else 'false'}\n"
            f"color_scheme_path={scheme_file(scheme) if scheme else DARK_SCHEME}\n")
    # Written beside and renamed, as a settings tool saves; the theme watches its folder.
    (folder / "qt6ct.conf.new").write_text(text)
    os.replace(folder / "qt6ct.conf.new", folder / "qt6ct.conf")


def themed(scheme):
    """The environment of a program started on a desktop with that scheme (None: the default
    palette, with no theme at all)."""
    if scheme is None:
        return {}
    config = Path(d.TMP) / f"config-{scheme}-{time.monotonic_ns()}"
    write_theme(config, scheme)
    return {"QT_QPA_PLATFORMTHEME": "qt6ct", "XDG_CONFIG_HOME": str(config)}


# ---- pixels --------------------------------------------------------------------------------------


def luminance(rgb):
    def linear(c):
        c /= 255
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = rgb
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b)


def contrast(a, b):
    la, lb = luminance(a), luminance(b)
    return (max(la, lb) + 0.05) / (min(la, lb) + 0.05)


class Picture:
    """The whole screen as the X server holds it, in desktop coordinates."""

    def __init__(self, name):
        data = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"],
                              capture_output=True, check=True).stdout
        fields, at = [], 0
        while len(fields) < 4:  # P6, width, height, maximum; comments are not written
            while data[at:at + 1].isspace():
                at += 1
            end = at
            while not data[end:end + 1].isspace():
                end += 1
            fields.append(data[at:end])
            at = end
        self.width, self.height = int(fields[1]), int(fields[2])
        assert fields[0] == b"P6" and fields[3] == b"255", fields
        self.data = data[at + 1:]
        if os.environ.get("E2E_KEEP"):  # kept as PNG for a person to look at
            path = d.TMP / f"{name}.ppm"
            path.write_bytes(data)
            subprocess.run(["convert", str(path), str(d.TMP / f"{name}.png")], check=False)
            path.unlink()

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.data[i:i + 3])

    def region(self, box):
        x, y, w, h = box
        return [self.pixel(i, j) for j in range(max(0, y), min(self.height, y + h))
                for i in range(max(0, x), min(self.width, x + w))]


def extents(acc):
    e = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return e.x, e.y, e.width, e.height


def inset(box, dx, dy=None):
    dy = dx if dy is None else dy
    x, y, w, h = box
    return x + dx, y + dy, w - 2 * dx, h - 2 * dy


def common(pixels):
    return collections.Counter(pixels).most_common(1)[0][0]


def strongest(pixels, background):
    """The contrast of the pixel that stands out most from the background: the core of a glyph's
    strokes, or of a shape."""
    return max((contrast(p, background) for p in set(pixels)), default=1.0)


# ---- what is measured ---------------------------------------------------------------------------


class Findings:
    def __init__(self, scheme):
        self.scheme = scheme
        self.rows = []  # (scheme, place, measured, needed)

    def add(self, place, measured, needed):
        self.rows.append((self.scheme, place, round(measured, 2), needed))

    def failures(self):
        return [f"{s}: {p}: {m} < {n}" for s, p, m, n in self.rows if m < n]


def labels(picture, frame, where, found):
    """Every label with a text: its strongest pixel against its own background."""
    for a in d.walk(frame):
        if (a.getRole() == pyatspi.ROLE_LABEL and a.name.strip()
                and a.getState().contains(pyatspi.STATE_SHOWING)):
            pixels = picture.region(extents(a))
            if pixels:
                found.add(f"{where}: label {a.name[:16]}", strongest(pixels, common(pixels)), TEXT)


def button_text(picture, button, where, found):
    """The caption of a button against its face (the inside, clear of the frame)."""
    x, y, w, h = extents(button)
    pixels = picture.region((x + w // 6, y + h // 4, w - w // 3, h - h // 2))
    found.add(f"{where}: {button.name}", strongest(pixels, common(pixels)), TEXT)


def picture_on_button(picture, button, where, found):
    """A button's picture: its main colour (the most common one besides the face) against the
    face."""
    x, y, w, h = extents(button)
    pixels = picture.region((x + 4, y + 4, w - 8, h - 8))
    counts = collections.Counter(pixels).most_common()
    face = counts[0][0]
    shape = next((c for c, _ in counts[1:] if contrast(c, face) > 1.05), face)
    found.add(f"{where}: picture of {button.description or button.name}", contrast(shape, face),
              SHAPE)


def bars(picture, frame, found):
    """Each achievement bar against its track, and the track's outline against the track and the
    window around it."""
    for track in d.walk(frame):
        if not track.name.endswith("の達成率") or not track.getState().contains(
                pyatspi.STATE_SHOWING):
            continue
        box = extents(track)
        x, y, w, h = box
        window = picture.pixel(x - 3, y + h // 2)
        ring = picture.region((x, y, w, 1)) + picture.region((x, y + h - 1, w, 1))
        found.add(f"home: outline of {track.name} against the window", strongest(ring, window),
                  SHAPE)
        if float(track.description.rstrip("%")) >= 99:
            continue  # the bar covers the whole track
        field = picture.pixel(x + w - 4, y + h // 2)
        found.add(f"home: outline of {track.name} against its field", strongest(ring, field),
                  SHAPE)
        bar = [p for p in picture.region(inset(box, 1)) if p != field]
        found.add(f"home: bar of {track.name} ({track.description})", strongest(bar, field),
                  SHAPE)


def chart(picture, acc, beside, where, found):
    """A chart: its background is the desktop's field colour (as the list beside it), and every
    colour drawn in some quantity on it (bars, line, grid, axes) stands out from it; its texts
    do as text."""
    box = inset(extents(acc), 1)
    pixels = picture.region(box)
    ground = picture.pixel(box[0] + 2, box[1] + 2)  # outside the axes, where nothing is drawn
    list_ground = common(picture.region(inset(extents(beside), 4)))
    found.add(f"{where}: chart ground like the list's (1/contrast)",
              1 / contrast(ground, list_ground), 1 / 1.25)
    counts = collections.Counter(pixels)
    least = max(40, len(pixels) // 2000)
    for colour, n in counts.items():
        if n >= least and colour != ground:
            found.add(f"{where}: chart colour #{bytes(colour).hex()} ({n} px)",
                      contrast(colour, ground), SHAPE)
    found.add(f"{where}: chart texts", strongest(pixels, ground), TEXT)


def signal(picture, image, window_ground, where, found):
    """The traffic light: its housing's outline against the window, and a lit lamp against the
    unlit ones."""
    box = extents(image)
    pixels = picture.region(box)
    xs = [i for i, p in enumerate(pixels) if p != window_ground]
    if not xs:
        found.add(f"{where}: traffic light drawn", 0, SHAPE)
        return
    x0, y0, w, h = box
    cols = [i % w for i in xs]
    rows = [i // w for i in xs]
    left, right, top, bottom = min(cols), max(cols), min(rows), max(rows)
    edge = [picture.pixel(x0 + left + k, y0 + (top + bottom) // 2) for k in range(4)]
    found.add(f"{where}: housing outline against the window", strongest(edge, window_ground),
              SHAPE)
    height = bottom - top + 1
    centres = [picture.pixel(x0 + left + round(height * (0.5 + 0.95 * slot)),
                             y0 + top + height // 2) for slot in range(3)]
    if image.name != "信号（消灯）":
        lit = max(centres, key=lambda c: max(c) - min(c))
        for unlit in (c for c in centres if c != lit):
            found.add(f"{where}: {image.name} against an unlit lamp", contrast(lit, unlit), SHAPE)


def bands(picture, box, where, found):
    """A page of text: each run of rows that shares a background (a heading's band, the
    contents, the page) has its strongest pixel measured against that background."""
    x, y, w, h = box
    previous, rows = None, []
    page = common(picture.region(box))

    def close():
        if rows:
            pixels = [p for r in rows for p in r]
            if any(p != previous for p in pixels):
                # A run of a row or two is a line (a table's border), not a line of text.
                what, needed = ("text", TEXT) if len(rows) > 2 else ("line", SHAPE)
                found.add(f"{where}: {what} on #{bytes(previous).hex()} ({len(rows)} rows)",
                          strongest(pixels, previous), needed)
                if what == "text" and previous != page:
                    # On a band of its own (a heading, the contents) the colour most of the text
                    # is drawn in counts, not only its strongest pixel: the links of the contents.
                    ink = collections.Counter(p for p in pixels if p != previous).most_common(1)
                    found.add(f"{where}: most text on #{bytes(previous).hex()} is "
                              f"#{bytes(ink[0][0]).hex()}", contrast(ink[0][0], previous), TEXT)

    for j in range(y, y + h):
        row = picture.region((x, j, w, 1))
        ground = common(row)
        if ground != previous:
            close()
            previous, rows = ground, []
        rows.append(row)
    close()


# ---- the screens --------------------------------------------------------------------------------


def photograph_everything(scheme):
    found = Findings(scheme or "default")
    name = found.scheme
    with d.start(play="2,0,5", tour=0, goals=True, env=themed(scheme)) as prog:
        _, frame = prog.screen(d.PROMPT)
        picture = Picture(f"{name}-prompt")
        labels(picture, frame, "prompt", found)
        picture_on_button(picture, d.find(frame, description="この項目をカットします"), "prompt",
                          found)
        d.click_on(d.find(frame, description="全ての項目をカットします"))

        home, frame = home_past_the_goal_box(prog)
        picture = Picture(f"{name}-home")
        labels(picture, frame, "home", found)
        bars(picture, frame, found)

        d.click_on(d.find(frame, pyatspi.ROLE_PUSH_BUTTON, name="編集"))
        items = d.wait_until("the item list", lambda: d.find(frame, pyatspi.ROLE_LIST,
                                                              name="トレーニング項目一覧"))
        d.click_on(d.find(items, pyatspi.ROLE_LIST_ITEM))
        d.key("alt+Down")
        time.sleep(d.SETTLE)
        picture = Picture(f"{name}-edit")
        labels(picture, frame, "edit", found)
        button_text(picture, d.find(frame, pyatspi.ROLE_PUSH_BUTTON, name="並び替え"),
                    "edit: unsaved order", found)

        d.click_on(d.find(frame, pyatspi.ROLE_PUSH_BUTTON, name="本日の実績"))
        graph = d.wait_until("the today chart", lambda: d.find(frame, name="選んだ日のグラフ"))
        show_a_training_day(frame)
        picture = Picture(f"{name}-today")
        labels(picture, frame, "today", found)
        chart(picture, graph, d.find(frame, pyatspi.ROLE_TABLE, name="選んだ日のセット一覧"),
              "today", found)

        d.click_on(d.find(frame, pyatspi.ROLE_PUSH_BUTTON, name="クイックマッスル"))
        off = d.wait_until("the traffic light", lambda: d.find(frame, name="信号（消灯）"))
        time.sleep(d.SETTLE)
        picture = Picture(f"{name}-quick")
        labels(picture, frame, "quick", found)
        ground = common(picture.region(home.geometry))
        signal(picture, off, ground, "quick", found)
        d.click_on(d.find(frame, pyatspi.ROLE_PUSH_BUTTON, name="開始"))
        red = d.wait_until("the red lamp", lambda: d.find(frame, name="信号（赤）"))
        signal(Picture(f"{name}-quick-red"), red, ground, "quick", found)
        d.click_on(d.find(frame, pyatspi.ROLE_PUSH_BUTTON, name="ストップ"))
        d.wait_until("the challenge to stop", lambda: d.find(
            frame, pyatspi.ROLE_PUSH_BUTTON, name="全履歴").getState().contains(
                pyatspi.STATE_SENSITIVE), 15)

        d.click_on(d.find(frame, pyatspi.ROLE_PUSH_BUTTON, name="全履歴"))
        _, history = prog.screen(d.HISTORY)
        picture = Picture(f"{name}-history")
        labels(picture, history, "history", found)
        chart(picture, d.find(history, name="履歴のグラフ"),
              d.find(history, pyatspi.ROLE_TABLE), "history", found)
        d.key("Escape")
        d.wait_until("the history screen to close", lambda: prog.screens() == [d.HOME])
        time.sleep(d.SETTLE)

        d.click_on(d.find(frame, pyatspi.ROLE_PUSH_BUTTON, name="ヘルプ"))
        _, help_frame = prog.dialog("ミトラン ヘルプ")
        time.sleep(d.SETTLE)
        page = max((a for a in d.walk(help_frame) if a is not help_frame),
                   key=lambda a: extents(a)[2] * extents(a)[3])
        box = inset(extents(page), 4)
        box = (box[0], box[1], box[2] - 20, box[3])  # clear of the scroll bar
        for n in range(4):
            bands(Picture(f"{name}-help-{n}"), box, f"help page {n + 1}", found)
            d.key("Next")
            time.sleep(0.3)
    return found


def home_past_the_goal_box(prog):
    """The home screen, once the box that greets it (one sample item is past its target) is
    closed; the bars then show every colour."""
    box, _ = prog.dialog("目標回数達成！")
    d.wait_until("the goal box to be active", lambda: box.active, 5)
    time.sleep(d.SETTLE)
    d.key("Return")
    d.wait_until("the goal box to close", lambda: box.state is None, 5)
    home, frame = prog.screen(d.HOME)
    time.sleep(d.SETTLE)
    return home, frame


def show_a_training_day(frame):
    """Puts the last recorded day of the first item on the today panel: the sample's days lie in
    the past, and today has no sets."""
    box = next(a for a in d.walk(frame) if a.getRole() == pyatspi.ROLE_COMBO_BOX
               and a.getState().contains(pyatspi.STATE_SHOWING) and "年" in a.name)
    dates = [a.name for a in d.walk(box) if a.getRole() == pyatspi.ROLE_LIST_ITEM]
    entry = d.find(box, pyatspi.ROLE_TEXT)
    d.click_on(entry, times=3)
    d.type_text(dates[-1] if dates else "")
    d.key("Return")
    time.sleep(1.0)


def report(findings):
    for scheme, place, measured, needed in findings:
        mark = "" if measured >= needed else "   <-- too low"
        print(f"{scheme:8} {place:60} {measured:6} (needs {needed}){mark}", file=sys.stderr)


class Colours(unittest.TestCase):
    maxDiff = None

    def test_every_screen_reads_under_the_default_a_dark_and_a_high_contrast_scheme(self):
        failures, rows = [], []
        for scheme in (None, "dark", "contrast"):
            found = photograph_everything(scheme)
            rows += found.rows
            failures += found.failures()
        report(rows)
        self.assertEqual(failures, [])

    def test_a_desktop_turning_dark_while_the_program_runs_is_followed(self):
        env = themed("dark")
        config = Path(env["XDG_CONFIG_HOME"])
        write_theme(config, None)
        with d.start(play="2,0,5", tour=0, goals=True, env=env) as prog:
            _, frame = prog.screen(d.PROMPT)
            d.click_on(d.find(frame, description="全ての項目をカットします"))
            home, frame = home_past_the_goal_box(prog)
            light = common(Picture("switch-light").region(home.geometry))

            write_theme(config, "dark")
            d.wait_until("the window to turn dark", lambda: luminance(
                common(Picture("switch-probe").region(home.geometry))) < 0.1, 15)
            time.sleep(d.SETTLE)
            found = Findings("to dark")
            picture = Picture("switch-dark")
            labels(picture, frame, "home", found)
            bars(picture, frame, found)
            d.click_on(d.find(frame, pyatspi.ROLE_PUSH_BUTTON, name="本日の実績"))
            graph = d.wait_until("the today chart", lambda: d.find(frame, name="選んだ日のグラフ"))
            show_a_training_day(frame)
            picture = Picture("switch-today")
            chart(picture, graph, d.find(frame, pyatspi.ROLE_TABLE, name="選んだ日のセット一覧"),
                  "today", found)
        report(found.rows)
        self.assertGreater(luminance(light), 0.5)
        self.assertEqual(found.failures(), [])


if __name__ == "__main__":
    unittest.main()
