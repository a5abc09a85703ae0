"""The launch wait on GNOME Shell and on KWin, with the program natively on Wayland and through
Xwayland: one program start and one real one-minute wait for each.

Run by run_compositors.sh, one desktop per session bus:
    dbus-run-session -- python3 -m unittest compositor_scenarios.Gnome
"""

import subprocess
import sys
import time
import unittest

import pyatspi

import compositors as c
import desktop as d

CUT = "全ての項目をカットします"
START = "開始 （次のスタンバイ）"
NOTICE = ("ミトラン", "トレーニングを開始します。")
# The names the desktop entry gives (the shells pick one by the session's language), and the
# entry's own name, which KWin shows for the window.
NAMES = {"ミトラン", "Mitoran", "jp.mitoran.Mitoran"}
RETURN = 0xFF0D  # X keysym


def press(frame, **what):
    """Presses a button through its accessible action, wherever the window lies on screen."""
    button = d.wait_until(f"the button {what}", lambda: d.find(frame, **what), 5)
    button.queryAction().doAction(0)


def readable(name):
    return name in NAMES


class Desktop:
    """One compositor for the class; each test runs the program on one platform."""

    shell_class = None
    # Where keys can be typed into the other program as the prompt comes up: "keysym" through
    # the compositor, "xtest" through Xwayland's XTest, None where neither reaches.
    typing = {}

    @classmethod
    def setUpClass(cls):
        folder = d.TMP / cls.shell_class.__name__
        folder.mkdir(parents=True, exist_ok=True)
        cls.shell = cls.shell_class(folder).start()

    @classmethod
    def tearDownClass(cls):
        cls.shell.stop()

    def mine(self, pid):
        return [w for w in self.shell.windows() if w["pid"] == pid]

    def start_program(self, platform):
        folder = d.prepare("0,0,1")
        log = open(self.shell.folder / f"mitoran-{platform}.log", "w")
        proc = subprocess.Popen([d.BIN], cwd=folder, env=self.shell.client_env(platform),
                                stdout=log, stderr=subprocess.STDOUT)
        self.addCleanup(lambda: (proc.kill(), proc.wait()))
        return proc, folder

    def screen(self, pid, kind, timeout=20):
        def probe():
            app = d.application(pid)
            for f in app or []:
                if f is None or not f.getState().contains(pyatspi.STATE_SHOWING):
                    continue
                if kind == "home" and d.find(f, pyatspi.ROLE_PUSH_BUTTON, name=START):
                    return f
                if kind == "prompt" and d.find(f, description=CUT) and d.find(
                        f, pyatspi.ROLE_SCROLL_BAR):
                    return f
            return None
        return d.wait_until(f"the {kind} screen", probe, timeout)

    def type_into_focus(self, platform):
        if self.typing.get(platform) == "keysym":
            self.shell.keys(RETURN)
        elif self.typing.get(platform) == "xtest":
            subprocess.run(["xdotool", "key", "Return"], env=self.shell.client_env("xcb"),
                           check=False)

    def launch_wait(self, platform):
        """The whole wait on one platform; returns what was measured, asserting as it goes."""
        shell = self.shell
        shell.clear_notifications()
        proc, folder = self.start_program(platform)
        prompt = self.screen(proc.pid, "prompt")
        with self.subTest("the accessible application keeps the program's name"):
            self.assertEqual(d.application(proc.pid).name, "ミトラン")
        press(prompt, description=CUT)
        home = self.screen(proc.pid, "home")
        before = d.snapshot(folder)
        press(home, role=pyatspi.ROLE_PUSH_BUTTON, name=START)
        pressed = time.monotonic()

        # The user goes on working in another program, which takes the focus as it opens.
        other, other_title, received = shell.other_program(platform)
        self.addCleanup(lambda: (other.kill(), other.wait()))

        def other_focused():
            return any(w["focused"] for w in shell.windows() if w["title"] == other_title)
        d.wait_until("the other program's window",
                     lambda: any(w["title"] == other_title for w in shell.windows()), 15)
        if not other_focused():
            shell.focus(other_title)
        d.wait_until("the other program to have the focus", other_focused, 5)

        time.sleep(max(0.0, pressed + 5 - time.monotonic()))
        during = self.mine(proc.pid)
        shot = shell.screenshot(f"{shell.name}-{platform}-waiting")
        print(f"\n  {shell.name}, {platform}: waiting: {during} ({shot})", file=sys.stderr)
        with self.subTest("out of the way during the wait"):
            self.assertTrue(during, "the prompt has no window on the desktop")
            self.assertTrue(all(w["minimized"] and not w["focused"] for w in during), during)
            self.assertTrue(other_focused())

        # Keys typed into the other program up to the moment the prompt takes the focus, and a
        # moment after: no one stops typing the instant a window comes up.
        d.wait_until("the end of the wait", lambda: time.monotonic() > pressed + 58.5, 70)
        came_up = None
        typed = 0
        while time.monotonic() < pressed + 64:
            wins = self.mine(proc.pid)
            if any(w["focused"] and not w["minimized"] for w in wins):
                came_up = time.monotonic() - pressed
                for _ in range(2 if self.typing.get(platform) else 0):
                    self.type_into_focus(platform)
                    typed += 1
                    time.sleep(0.1)
                break
            self.type_into_focus(platform)
            typed += 1 if self.typing.get(platform) else 0
            time.sleep(0.1)
        path = "by itself" if came_up else None
        shot = shell.screenshot(f"{shell.name}-{platform}-end")
        print(f"  at the end: {self.mine(proc.pid)} ({shot})", file=sys.stderr)

        notes = d.wait_until("the notification",
                             lambda: [n for n in shell.notifications()
                                      if (n["summary"], n["body"]) == NOTICE], 10)
        print(f"  notification: {notes}", file=sys.stderr)
        if not came_up:
            shell.click_notification(NOTICE[1])
            clicked = time.monotonic()
            try:
                d.wait_until("the prompt to come up after the click",
                             lambda: any(w["focused"] and not w["minimized"]
                                         for w in self.mine(proc.pid)), 5)
                came_up = time.monotonic() - pressed
                path = f"notification click ({time.monotonic() - clicked:.2f} s after it)"
            except AssertionError:
                pass
            shot = shell.screenshot(f"{shell.name}-{platform}-clicked")
            print(f"  after the click: {self.mine(proc.pid)} ({shot})", file=sys.stderr)
        print(f"  {shell.name}, {platform}: up and focused at +{came_up or 0:.2f} s: {path}",
              file=sys.stderr)
        with self.subTest("up, in front and focused at the end of the wait or on the click"):
            self.assertTrue(came_up, self.mine(proc.pid))
            wins = self.mine(proc.pid)
            self.assertEqual([w["title"] for w in wins], [d.TITLE])
            prompt = self.screen(proc.pid, "prompt", 5)
            d.wait_until("the count bar to have the focus",
                         lambda: d.focused(d.find(prompt, pyatspi.ROLE_SCROLL_BAR)), 3)
        with self.subTest("no key typed into the other program was taken by the prompt"):
            time.sleep(1)
            print(f"  typed {typed} Return keys, the other program got {received()}",
                  file=sys.stderr)
            if self.typing.get(platform):
                self.assertGreater(received(), 0, "no key reached the other program")
            self.assertEqual(d.snapshot(folder), before)
        with self.subTest("the notification and the window name the program readably"):
            self.assertTrue(all(readable(n["app"]) for n in notes), notes)
            shown = [w["app"] for w in self.mine(proc.pid)]
            classes = [w["wm_class"] for w in self.mine(proc.pid)]
            print(f"  the shell names it {shown}, WM_CLASS {classes}", file=sys.stderr)
            self.assertTrue(shown and all(readable(a) for a in shown), shown)
            # Docks and X11 shells read WM_CLASS as Latin-1 text.
            self.assertTrue(all(w["wm_class"].isascii() for w in self.mine(proc.pid)))
        if path == "by itself":
            # The user went back to the other program, then clicks the notification.
            shell.focus(other_title)
            d.wait_until("the other program to have the focus again", other_focused, 5)
            time.sleep(1)  # a person takes a moment to find the notification
            shell.click_notification(NOTICE[1])
            clicked = time.monotonic()
            up = lambda: any(w["focused"] and not w["minimized"] for w in self.mine(proc.pid))
            with self.subTest("a click on the notification brings the prompt up focused"):
                try:
                    d.wait_until("the prompt to come up after the click", up, 5)
                    print(f"  a click on the notification brought it up again in "
                          f"{time.monotonic() - clicked:.2f} s", file=sys.stderr)
                finally:
                    time.sleep(1)  # its first frame drawn
                    shot = shell.screenshot(f"{shell.name}-{platform}-clicked-again")
                    print(f"  after the click: {self.mine(proc.pid)} ({shot})", file=sys.stderr)
                self.assertEqual(d.snapshot(folder), before)


class Gnome(Desktop, unittest.TestCase):
    shell_class = c.GnomeShell
    typing = {"wayland": "keysym", "xcb": "keysym"}

    def test_natively_on_wayland(self):
        self.launch_wait("wayland")

    def test_through_xwayland(self):
        self.launch_wait("xcb")


class KWin(Desktop, unittest.TestCase):
    shell_class = c.KWin
    typing = {"xcb": "xtest"}

    def test_natively_on_wayland(self):
        self.launch_wait("wayland")

    def test_through_xwayland(self):
        self.launch_wait("xcb")


if __name__ == "__main__":
    unittest.main()
