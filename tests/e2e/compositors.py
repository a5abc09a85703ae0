"""The desktops most users run, headless: GNOME Shell (mutter) and KDE's KWin, each a Wayland
compositor with Xwayland beside it, started in the session bus this process runs in.

What the shells hold is read from the shells themselves: GNOME through org.gnome.Shell.Eval
(allowed by --unsafe-mode), KWin through scripts loaded over D-Bus whose print() lands in its
log. Notifications are GNOME's own message tray, and dunst (on Wayland) for KWin, which has no
notification service of its own without Plasma.
"""

import json
import os
import re
import shutil
import signal
import subprocess
import sys
import time
from pathlib import Path

from gi.repository import Gio, GLib

import desktop as d

HERE = Path(__file__).resolve().parent
DESKTOP_ENTRY = d.REPO / "packaging" / "jp.mitoran.Mitoran.desktop"


_connection = []


def _bus():
    # Held for the whole run: GIO drops its shared connection with its last user, and mutter ends
    # the remote desktop session of a connection that went away.
    if not _connection:
        _connection.append(Gio.bus_get_sync(Gio.BusType.SESSION))
    return _connection[0]


def call(name, path, interface, method, args=None, timeout=5.0, fds=None):
    reply = _bus().call_with_unix_fd_list_sync(
        name, path, interface, method, args, None, Gio.DBusCallFlags.NONE, int(timeout * 1000),
        fds, None)
    return reply[0].unpack()


def owned(name):
    try:
        return call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                    "NameHasOwner", GLib.Variant("(s)", (name,)))[0]
    except GLib.Error:
        return False


def _xwayland_display(parent_pid):
    """The display number Xwayland was started with by the compositor `parent_pid`."""
    for proc in Path("/proc").iterdir():
        try:
            if (not proc.name.isdigit()
                    or int(proc.joinpath("stat").read_text().split()[3]) != parent_pid):
                continue
            args = proc.joinpath("cmdline").read_bytes().decode().split("\0")
        except (OSError, ValueError, IndexError):
            continue
        if Path(args[0]).name == "Xwayland":
            shown = [a for a in args if re.fullmatch(r":\d+", a)]
            if shown:
                return shown[0]
    return None


class Compositor:
    """One compositor session in a folder of its own; `client_env(platform)` is the environment
    a program needs to run on it natively ("wayland") or through Xwayland ("xcb")."""

    name = ""
    socket = ""

    def __init__(self, folder):
        self.folder = Path(folder)
        self.runtime = self.folder / "runtime"
        self.runtime.mkdir(mode=0o700, parents=True, exist_ok=True)
        self.home = self.folder / "home"
        self.data_home = self.home / ".local/share"
        (self.data_home / "applications").mkdir(parents=True, exist_ok=True)
        (self.home / ".config").mkdir(parents=True, exist_ok=True)
        # Installed as the package installs it: the shells name the program from its entry.
        # Its command is the program under test (the shells pass over an entry whose command is
        # not there).
        entry = re.sub(r"(?m)^Exec=.*$", f"Exec={d.BIN}", DESKTOP_ENTRY.read_text())
        (self.data_home / "applications" / DESKTOP_ENTRY.name).write_text(entry)
        self.procs = []
        self.display = None
        self.xauthority = None

    def base_env(self):
        env = dict(os.environ)
        for var in ("DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "QT_QPA_PLATFORM"):
            env.pop(var, None)
        env.update(XDG_RUNTIME_DIR=str(self.runtime), HOME=str(self.home),
                   XDG_CONFIG_HOME=str(self.home / ".config"), XDG_DATA_HOME=str(self.data_home),
                   XDG_CACHE_HOME=str(self.home / ".cache"), LC_ALL="C.UTF-8")
        return env

    def client_env(self, platform):
        env = self.base_env()
        env.update(QT_QPA_PLATFORM=platform, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", NO_AT_BRIDGE="0",
                   WAYLAND_DISPLAY=self.socket, DISPLAY=self.display)
        if self.xauthority:
            env["XAUTHORITY"] = self.xauthority
        return env

    def start(self):
        """Starts the session; stops what it started when that fails."""
        # The accessibility bus first, as a login session has it: without it the shell waits for
        # it on start-up.
        self.spawn(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"], "atspi.log")
        try:
            self.start_shell()
        except BaseException:
            self.stop()
            raise
        return self

    def spawn(self, args, log, env=None, **kw):
        """Starts a process in a process group of its own, so that what it starts in turn
        (Xwayland, services) ends with it."""
        with open(self.folder / log, "a") as out:
            p = subprocess.Popen(args, env=env or self.base_env(), stdout=out,
                                 stderr=subprocess.STDOUT, start_new_session=True, **kw)
        self.procs.append(p)
        return p

    def end(self, p):
        for sig in (signal.SIGTERM, signal.SIGKILL):
            try:
                os.killpg(p.pid, sig)
            except ProcessLookupError:
                pass
            try:
                p.wait(5)
                return
            except subprocess.TimeoutExpired:
                continue
        p.wait()

    def stop(self):
        for p in reversed(self.procs):
            self.end(p)

    def log(self, name):
        path = self.folder / name
        return path.read_text(errors="replace") if path.exists() else ""

    def other_program(self, platform):
        """Another program the user works in, natively or through Xwayland; it has no say on
        which window is active. Returns its process, its window title, and a function that
        counts the Return keys it has received."""
        typed = self.folder / f"typed-{platform}.log"
        typed.write_text("")
        if platform == "wayland":
            # A terminal whose lines go to a file.
            shell = self.folder / "typed.sh"
            shell.write_text(f"#!/bin/sh\nexec cat >>{typed}\n")
            shell.chmod(0o755)
            proc = self.spawn(["weston-terminal", f"--shell={shell}"], "other.log",
                              env=self.client_env("wayland"))
            return proc, "Wayland Terminal", lambda: typed.read_text().count("\n")
        # xev reports every key it is given.
        proc = subprocess.Popen(["xev", "-geometry", "1000x700+40+40", "-event", "keyboard"],
                                env=self.client_env("xcb"), stdout=open(typed, "w"),
                                stderr=subprocess.DEVNULL, start_new_session=True)
        self.procs.append(proc)
        returns = r"KeyPress event.*\n.*\n.*keysym 0xff0d, Return"
        return proc, "Event Tester", lambda: len(re.findall(returns, typed.read_text()))

    # What each shell answers, overridden below.
    def windows(self):
        """The shell's windows as dicts: title, pid, focused, minimized, attention, x11, app (the
        name the shell shows for the program), wm_class."""
        raise NotImplementedError

    def notifications(self):
        """Notifications on show as dicts: app (the sender's name as shown), summary, body."""
        raise NotImplementedError

    def click_notification(self, body):
        raise NotImplementedError

    def clear_notifications(self):
        raise NotImplementedError

    def focus(self, title):
        """Gives the focus to the window titled so, as the user clicking on it would."""
        raise NotImplementedError

    def screenshot(self, name):
        raise NotImplementedError


class GnomeShell(Compositor):
    name = "GNOME Shell"
    socket = "wayland-mitoran-gnome"

    def start_shell(self):
        # The shell wants a system bus; an empty private one is enough.
        system_bus = self.folder / "system_bus"
        self.spawn(["dbus-daemon", "--session", f"--address=unix:path={system_bus}", "--nofork",
                    "--nopidfile"], "system-bus.log")
        d.wait_until("the private system bus", system_bus.exists, 10)
        env = self.base_env()
        env["DBUS_SYSTEM_BUS_ADDRESS"] = f"unix:path={system_bus}"
        # Now and then (two starts in about twenty here) the shell hangs on start-up in a child
        # it forked that never gets to run its program; a new start gets past it.
        for attempt in range(1, 4):
            self.shell = self.spawn(["gnome-shell", "--headless", "--wayland",
                                     "--virtual-monitor", "1280x800", "--wayland-display",
                                     self.socket, "--unsafe-mode"], "gnome-shell.log", env=env)
            try:
                d.wait_until("GNOME Shell to answer", lambda: self.eval("true") is True, 45)
                break
            except AssertionError:
                print(f"GNOME Shell did not answer (start {attempt}):\n"
                      + self.log("gnome-shell.log")[-3000:], file=sys.stderr)
                self.end(self.shell)
                self.procs.remove(self.shell)
                if attempt == 3:
                    raise
        # A new session opens on the overview, where no window has the focus: the desktop as the
        # user works on it.
        d.wait_until("the shell's start-up",
                     lambda: self.eval("Main.layoutManager._startingUp") is False, 30)
        d.wait_until("the overview to close", lambda: self.eval(
            "Main.overview.hide(), Main.overview.visible || Main.overview.animationInProgress"
        ) is False, 10)
        # A login session starts the shell's notification service; here it is ours to start.
        if not owned("org.freedesktop.Notifications"):
            self.spawn(["gjs", "/usr/share/gnome-shell/org.gnome.Shell.Notifications"],
                       "notifications.log", env=env)
        d.wait_until("the notification service", lambda: owned("org.freedesktop.Notifications"), 20)
        self.display = self.eval('GLib.getenv("DISPLAY")')
        self.xauthority = self.eval('GLib.getenv("XAUTHORITY")')
        d.wait_until("Xwayland", lambda: self.display, 1)
        self._keys = None

    def eval(self, code):
        ok, out = call("org.gnome.Shell", "/org/gnome/Shell", "org.gnome.Shell", "Eval",
                       GLib.Variant("(s)", (code,)))
        if not ok:
            raise RuntimeError(f"org.gnome.Shell.Eval: {out}")
        return json.loads(out) if out else None

    def windows(self):
        return self.eval("""global.get_window_actors().map(a => a.meta_window).map(w => {
            const app = Shell.WindowTracker.get_default().get_window_app(w);
            return {title: w.get_title(), pid: w.get_pid(), focused: w.has_focus(),
                    minimized: w.minimized, attention: w.demands_attention,
                    x11: w.get_client_type() === Meta.WindowClientType.X11,
                    wm_class: w.get_wm_class(), app: app ? app.get_name() : null};
        })""")

    def notifications(self):
        return self.eval("""[].concat(...Main.messageTray.getSources().map(s =>
            s.notifications.map(n => ({app: s.title, summary: n.title,
                                       body: n.bannerBodyText}))))""")

    def clear_notifications(self):
        self.eval("Main.messageTray.getSources().forEach(s => s.destroy())")

    def click_notification(self, body):
        # As a click on it: the notification's own activation.
        return self.eval(f"""(() => {{
            for (const s of Main.messageTray.getSources())
                for (const n of s.notifications)
                    if (n.bannerBodyText === {json.dumps(body)}) {{ n.activate(); return true; }}
            return false;
        }})()""")

    def focus(self, title):
        return self.eval(f"""(() => {{
            const w = global.get_window_actors().map(a => a.meta_window)
                .find(w => w.get_title() === {json.dumps(title)});
            if (!w) return false;
            w.activate(global.get_current_time());
            return true;
        }})()""")

    def keys(self, *keysyms):
        """Presses and releases each key (X keysym numbers) through mutter's remote desktop
        interface: real input to whatever window has the focus, native or Xwayland."""
        if self._keys is None:
            path = call("org.gnome.Mutter.RemoteDesktop", "/org/gnome/Mutter/RemoteDesktop",
                        "org.gnome.Mutter.RemoteDesktop", "CreateSession")[0]
            call("org.gnome.Mutter.RemoteDesktop", path, "org.gnome.Mutter.RemoteDesktop.Session",
                 "Start")
            self._keys = path
        for sym in keysyms:
            for down in (True, False):
                call("org.gnome.Mutter.RemoteDesktop", self._keys,
                     "org.gnome.Mutter.RemoteDesktop.Session", "NotifyKeyboardKeysym",
                     GLib.Variant("(ub)", (sym, down)))

    def screenshot(self, name):
        path = d.TMP / f"{name}.png"
        call("org.gnome.Shell.Screenshot", "/org/gnome/Shell/Screenshot",
             "org.gnome.Shell.Screenshot", "Screenshot",
             GLib.Variant("(bbs)", (False, False, str(path))))
        return path


KWIN_BINARY = "/usr/bin/kwin_wayland"


class KWin(Compositor):
    name = "KWin"
    socket = "wayland-mitoran-kwin"

    def start_shell(self):
        # The packaged binary carries a file capability that an unprivileged container refuses
        # to grant; a plain copy runs. Its platform plugin wants it named kwin_wayland.
        binary = self.folder / "bin" / "kwin_wayland"
        binary.parent.mkdir(exist_ok=True)
        shutil.copy(KWIN_BINARY, binary)
        env = self.base_env()
        env["KWIN_WAYLAND_NO_PERMISSION_CHECKS"] = "1"
        env["KWIN_SCREENSHOT_NO_PERMISSION_CHECKS"] = "1"
        self.kwin = self.spawn([str(binary), "--virtual", "--width", "1280", "--height", "800",
                                "--socket", self.socket, "--no-lockscreen", "--xwayland"],
                               "kwin.log", env=env)
        d.wait_until("KWin's scripting", lambda: owned("org.kde.KWin"), 60)
        self.display = d.wait_until("Xwayland", lambda: _xwayland_display(self.kwin.pid), 30)
        env = self.client_env("wayland")
        # Every notification as it arrives, as dunst tells it to a script.
        log_script = self.folder / "notified.sh"
        log_script.write_text(
            "#!/bin/sh\n"
            "exec python3 -c 'import json, os, sys; print(json.dumps({\"app\": "
            "os.environ[\"DUNST_APP_NAME\"], \"summary\": os.environ[\"DUNST_SUMMARY\"], "
            "\"body\": os.environ[\"DUNST_BODY\"]}))' >>"
            + str(self.folder / "notifications.jsonl") + "\n")
        log_script.chmod(0o755)
        config = self.folder / "dunstrc"
        config.write_text("[global]\n    layer = overlay\n"
                          f"[everything]\n    script = {log_script}\n    timeout = 0\n")
        self.spawn(["dunst", "-config", str(config)], "dunst.log", env=env)
        d.wait_until("dunst", lambda: owned("org.freedesktop.Notifications"), 20)
        self._scripts = 0

    def script(self, body):
        """Runs a KWin script; returns what it printed as JSON after the marker."""
        self._scripts += 1
        marker = f"mitoran-{self._scripts}:"
        path = self.folder / f"script-{self._scripts}.js"
        path.write_text(body.replace("OUT(", f'print("{marker}" + JSON.stringify(') \
                        .replace("END)", "))"))
        sid = call("org.kde.KWin", "/Scripting", "org.kde.kwin.Scripting", "loadScript",
                   GLib.Variant("(ss)", (str(path), marker)))[0]
        call("org.kde.KWin", f"/{sid}", "org.kde.kwin.Script", "run")

        def printed():
            for line in self.log("kwin.log").splitlines():
                if marker in line:
                    return [json.loads(line.split(marker, 1)[1])]
            return None
        out = d.wait_until(f"KWin script {marker}", printed, 10)[0]
        call("org.kde.KWin", "/Scripting", "org.kde.kwin.Scripting", "unloadScript",
             GLib.Variant("(s)", (marker,)))
        return out

    def windows(self):
        return self.script("""OUT(workspace.clientList().map(c => ({
            title: c.caption, pid: c.pid, focused: workspace.activeClient === c,
            minimized: c.minimized, attention: c.demandsAttention, x11: null,
            wm_class: c.resourceClass, app: c.desktopFileName})) END);""")

    def focus(self, title):
        return self.script(f"""const c = workspace.clientList()
                .find(c => c.caption === {json.dumps(title)});
            if (c) workspace.activeClient = c;
            OUT(!!c END);""")

    def notifications(self):
        seen = self.folder / "notifications.jsonl"
        if not seen.exists():
            return []
        return [json.loads(line) for line in seen.read_text().splitlines() if line]

    def clear_notifications(self):
        d.run("dunstctl", "close-all")
        (self.folder / "notifications.jsonl").unlink(missing_ok=True)

    def click_notification(self, body):
        # The notification on top, as a click on it.
        d.run("dunstctl", "action", "0")
        return True

    def screenshot(self, name):
        path = d.TMP / f"{name}.png"
        raw = d.TMP / f"{name}.raw"
        r, w = os.pipe()
        fds = Gio.UnixFDList.new_from_array([w])
        info = call("org.kde.KWin", "/org/kde/KWin/ScreenShot2", "org.kde.KWin.ScreenShot2",
                    "CaptureScreen", GLib.Variant("(sa{sv}h)", ("Virtual-0", {}, 0)), fds=fds)[0]
        os.close(w)
        with open(r, "rb") as pipe:
            raw.write_bytes(pipe.read())
        d.run("convert", "-size", f"{info['width']}x{info['height']}", "-depth", "8",
              f"bgra:{raw}", str(path))
        return path

