import contextlib
import datetime
import os
import subprocess
import sys
import time
import unittest
from pathlib import Path

import pyatspi

import desktop as d
import sni
import test_tray

from test_tray import START, TOLD, WAITING

CUT = "全ての項目をカットします"


@contextlib.contextmanager
def wayland():
    """A Wayland compositor of its own (weston, headless) while the block runs; programs started
    in the block run natively on it."""
    socket = f"wayland-sni-{os.getpid()}"
    saved = {k: os.environ.get(k) for k in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY")}
    with open(d.TMP / "weston.log", "w") as log:
        proc = subprocess.Popen(["weston", "--backend=headless-backend.so", f"--socket={socket}",
                                 "--width=1280", "--height=800"], stdout=log,
                                stderr=subprocess.STDOUT)
    try:
        d.wait_until("weston's socket",
                     lambda: (Path(os.environ["XDG_RUNTIME_DIR"]) / socket).exists())
        os.environ.update(QT_QPA_PLATFORM="wayland", WAYLAND_DISPLAY=socket)
        yield
    finally:
        for k, v in saved.items():
            if v is None:
                os.environ.pop(k, None)
            else:
                os.environ[k] = v
        proc.kill()
        proc.wait()


def showing_with(prog, **what):
    """A probe: the program's showing window that holds a control of that kind, or None."""
    return lambda: next((f for f in prog.frames() if d.find(f, **what)), None)


class StatusNotifierWait(unittest.TestCase):
    """A fixed one-minute wait spent as an icon in the tray of today's desktops (an icon over
    D-Bus, its menu read and clicked by the panel) runs out while other programs in the same tray
    are started early from it, quit from it, and lose the tray and find it again."""

    def launch(self, prog, tray):
        """Presses 開始; returns the icon, the tool tips the round may be due by, and when 開始
        was pressed."""
        _, frame = prog.cut_to_home()
        before, pressed = datetime.datetime.now(), time.monotonic()
        d.click_on(d.find(frame, pyatspi.ROLE_PUSH_BUTTON, name=START))
        after = datetime.datetime.now()
        icons = d.wait_until("the program's icon in the tray", lambda: tray.icons(prog.pid), 5)
        d.wait_until("the home screen to go", lambda: not prog.windows(), 5)
        self.assertEqual(len(icons), 1)
        due = {WAITING.format(t + datetime.timedelta(seconds=60)) for t in (before, after)}
        return icons[0], due, pressed

    # Up, focused, and out of the tray: the same for a tray of either kind.
    comes_up = test_tray.TrayWait.comes_up

    def test_the_wait_in_a_tray_over_d_bus(self):
        known = {n["id"] for n in d.notifications()}
        with sni.tray() as tray, d.start("0,0,1") as waits:
            icon, due, pressed = self.launch(waits, tray)
            with self.subTest("the icon shows the program, its tool tip when the round starts"):
                self.assertEqual(icon.prop("Status"), "Active")
                self.assertEqual(icon.prop("Title"), d.TITLE)
                self.assertEqual(icon.pixmaps().get((48, 48)), d.launcher_icon(48))
                self.assertIn(icon.tool_tip, due)

            def from_menu(prog, icon):
                self.assertEqual(icon.choose("今すぐ開始"), ["今すぐ開始", "終了"])

            early = [
                ("今すぐ開始 in the menu", from_menu),
                ("a click", lambda prog, icon: icon.activate()),
                ("a second start of the program",
                 lambda prog, icon: self.assertEqual(d.Program(prog.folder).exit_status(), 0)),
            ]
            for name, start_now in early:
                with self.subTest(f"{name} starts the round at once"), d.start("0,0,1") as prog:
                    icon, _, _ = self.launch(prog, tray)
                    start_now(prog, icon)
                    self.comes_up(prog, tray)

            with self.subTest("終了 in the menu ends the program"), d.start("0,0,1") as prog:
                icon, _, _ = self.launch(prog, tray)
                files = d.snapshot(prog.folder)
                icon.choose("終了")
                self.assertEqual(prog.exit_status(), 0)
                del files[".mitoran.lock"]  # the lock goes with the program, nothing else changes
                self.assertEqual(d.snapshot(prog.folder), files)
                self.assertEqual(tray.icons(prog.pid), [])

            self.assertEqual([n for n in d.notifications() if n["id"] not in known], [],
                             "a round started early was told as due")

            with self.subTest("at its end the prompt comes up, told, and the icon goes"):
                waits.window(timeout=75)
                waited = time.monotonic() - pressed
                self.comes_up(waits, tray)
                print(f"\n  fixed, 1 minute, in a D-Bus tray: waited {waited:.2f} s",
                      file=sys.stderr)
                self.assertTrue(59.5 <= waited <= 61.5, f"waited {waited:.2f} s")
                told = d.wait_until("the notification", lambda: [
                    (n["summary"], n["body"]) for n in d.notifications()
                    if n["id"] not in known], 5)
                self.assertEqual(told, [TOLD])

            with self.subTest("a tray that goes leaves the prompt iconified, one that comes takes "
                              "it back"), d.start("0,0,1") as prog:
                _, due, _ = self.launch(prog, tray)
                tray.stop()
                win = d.wait_until("the prompt to be iconified", lambda: next(
                    (w for w in prog.windows() if w.state == "Iconic"), None), 5)
                self.assertIn(win.title, {t + " - " + d.TITLE for t in due})
                with sni.tray() as again:
                    icon = d.wait_until("the icon in the new tray",
                                        lambda: again.icons(prog.pid), 5)
                    d.wait_until("the prompt to leave the task bar", lambda: not prog.windows(), 3)
                    self.assertEqual(len(icon), 1)
                    self.assertIn(icon[0].tool_tip, due)
                    icon[0].activate()
                    self.comes_up(prog, again)

    def test_a_tray_that_comes_during_the_wait_takes_the_prompt(self):
        """The panel starts after the wait began. It is an XEmbed tray here: on X11 Qt 6.4 settles
        at its first look in a process whether it uses a D-Bus tray, and does not see one that
        comes later."""
        with d.start("0,0,1") as prog:
            _, frame = prog.cut_to_home()
            d.click_on(d.find(frame, pyatspi.ROLE_PUSH_BUTTON, name=START))
            d.wait_until("the prompt to be iconified", lambda: [
                w for w in prog.windows() if w.state == "Iconic"], 5)
            with d.tray() as tray:
                icon = d.wait_until("the icon in the tray", lambda: tray.icons(prog.pid), 5)
                d.wait_until("the prompt to leave the task bar", lambda: not prog.windows(), 3)
                time.sleep(d.SETTLE)  # a user sees the icon before clicking it
                d.click(*icon[0].centre)
                self.comes_up(prog, tray)

    def test_natively_on_wayland_a_tray_that_comes_after_the_wait_began_is_used(self):
        """Outside X11 the tray over D-Bus is the only one. The wait begins before the panel's
        tray runs (starting, or restarting after a crash); once it runs the icon is in it."""
        with wayland(), d.start("0,0,1") as prog:
            prompt = d.wait_until("the prompt", showing_with(prog, description=CUT))
            time.sleep(d.SETTLE)
            d.find(prompt, description=CUT).queryAction().doAction(0)
            home = d.wait_until("the home screen", showing_with(
                prog, role=pyatspi.ROLE_PUSH_BUTTON, name=START))
            time.sleep(d.SETTLE)
            before = datetime.datetime.now()
            d.find(home, pyatspi.ROLE_PUSH_BUTTON, name=START).queryAction().doAction(0)
            after = datetime.datetime.now()
            gone = showing_with(prog, role=pyatspi.ROLE_PUSH_BUTTON, name=START)
            d.wait_until("the home screen to go", lambda: not gone(), 5)
            time.sleep(1)
            with sni.tray() as tray:
                icon = d.wait_until("the icon in the tray", lambda: tray.icons(prog.pid), 5)
                self.assertEqual(len(icon), 1)
                self.assertIn(icon[0].tool_tip, {WAITING.format(t + datetime.timedelta(seconds=60))
                                                 for t in (before, after)})
                icon[0].activate()
                d.wait_until("the prompt to come up", showing_with(prog, description=CUT), 5)
                d.wait_until("the icon to leave the tray", lambda: not tray.icons(prog.pid), 3)


if __name__ == "__main__":
    unittest.main()
