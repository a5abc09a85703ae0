"""A tray of the kind today's desktops run (KDE Plasma, GNOME with the AppIndicator extension,
Xfce's panel plugin): icons are D-Bus objects (org.kde.StatusNotifierItem) that programs register
with a watcher (org.kde.StatusNotifierWatcher), and a panel shows them and calls them back. Qt
uses this tray, not the XEmbed one, wherever such a watcher with a host runs.

`with sni.tray() as t:` runs a watcher and host of our own on the session bus as a separate
process (so that stopping it is a panel crashing); `t.icons(pid)` gives that program's icons as
`Item`s, read and clicked the way a panel does. Run as a script it is that process.
"""

import contextlib
import signal
import subprocess
import sys
from pathlib import Path

from gi.repository import Gio, GLib

import desktop as d

WATCHER = "org.kde.StatusNotifierWatcher"
WATCHER_PATH = "/StatusNotifierWatcher"
ITEM = "org.kde.StatusNotifierItem"
MENU = "com.canonical.dbusmenu"
WATCHER_XML = f"""<node><interface name="{WATCHER}">
  <method name="RegisterStatusNotifierItem"><arg type="s" direction="in"/></method>
  <method name="RegisterStatusNotifierHost"><arg type="s" direction="in"/></method>
  <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
  <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
  <property name="ProtocolVersion" type="i" access="read"/>
  <signal name="StatusNotifierItemRegistered"><arg type="s"/></signal>
  <signal name="StatusNotifierItemUnregistered"><arg type="s"/></signal>
  <signal name="StatusNotifierHostRegistered"/>
</interface></node>"""

_bus = None


def bus():
    global _bus
    if _bus is None:
        _bus = Gio.bus_get_sync(Gio.BusType.SESSION)
    return _bus


def call(service, path, interface, method, args=None, reply=None, timeout=5.0):
    """A method call on the session bus, waited for; its reply unpacked into Python values."""
    result = bus().call_sync(service, path, interface, method, args,
                             GLib.VariantType(reply) if reply else None,
                             Gio.DBusCallFlags.NONE, int(timeout * 1000), None)
    return result.unpack() if result is not None else None


def get(service, path, interface, name):
    return call(service, path, "org.freedesktop.DBus.Properties", "Get",
                GLib.Variant("(ss)", (interface, name)), "(v)")[0]


def owner(name):
    """The unique name that holds a bus name, or None."""
    try:
        return call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                    "GetNameOwner", GLib.Variant("(s)", (name,)), "(s)")[0]
    except GLib.Error:
        return None


def pid_of(service):
    return call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                "GetConnectionUnixProcessID", GLib.Variant("(s)", (service,)), "(u)")[0]


class Item:
    """A program's icon in the tray, as the panel reaches it."""

    def __init__(self, entry):
        self.entry = entry  # as registered: "<bus name>/<object path>"
        i = entry.index("/")
        self.service, self.path = entry[:i], entry[i:]

    def __repr__(self):
        return f"Item({self.entry})"

    def prop(self, name):
        return get(self.service, self.path, ITEM, name)

    @property
    def tool_tip(self):
        """The tool tip's title (what a panel shows on pointing at the icon)."""
        return self.prop("ToolTip")[2]

    def pixmaps(self):
        """{size: ARGB numbers} of the icon's pictures."""
        def argb(data):
            return [int.from_bytes(bytes(data[i:i + 4]), "big") for i in range(0, len(data), 4)]
        return {(w, h): argb(data) for w, h, data in self.prop("IconPixmap")}

    def menu(self):
        """The icon's menu as [(id, label)], the way a panel builds it on a right click."""
        path = self.prop("Menu")
        call(self.service, path, MENU, "AboutToShow", GLib.Variant("(i)", (0,)), "(b)")
        _, (_, _, children) = call(self.service, path, MENU, "GetLayout",
                                   GLib.Variant("(iias)", (0, -1, [])), "(u(ia{sv}av))")
        return [(c[0], c[1].get("label", "")) for c in children
                if c[1].get("visible", True) and c[1].get("type", "standard") != "separator"]

    def choose(self, label):
        """Clicks the menu item with that label; returns the menu's labels. Like a panel it does
        not wait for an answer: 終了 ends the program before it gives one."""
        items = self.menu()
        ident = dict((text, i) for i, text in items)[label]
        event = Gio.DBusMessage.new_method_call(self.service, self.prop("Menu"), MENU, "Event")
        event.set_body(GLib.Variant("(isvu)", (ident, "clicked", GLib.Variant("i", 0), 0)))
        event.set_flags(Gio.DBusMessageFlags.NO_REPLY_EXPECTED)
        bus().send_message(event, Gio.DBusSendMessageFlags.NONE)
        return [text for _, text in items]

    def activate(self, x=0, y=0):
        """A left click on the icon."""
        call(self.service, self.path, ITEM, "Activate", GLib.Variant("(ii)", (x, y)))


class Tray:
    """A watcher with its host in a process of its own; programs see it once it owns its name."""

    def __init__(self):
        self.proc = subprocess.Popen([sys.executable, str(Path(__file__).resolve())],
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            d.wait_until("the tray's watcher on the bus", lambda: owner(WATCHER))
        except AssertionError:
            self.proc.kill()
            raise

    def entries(self):
        return get(WATCHER, WATCHER_PATH, WATCHER, "RegisteredStatusNotifierItems")

    def icons(self, pid):
        """The icons of that program that the tray holds."""
        found = []
        for entry in self.entries():
            item = Item(entry)
            try:
                if pid_of(item.service) == pid:
                    found.append(item)
            except GLib.Error:  # gone while listed
                continue
        return found

    def stop(self):
        """Ends the tray, as a panel that crashes or is quit; waits until its name is free."""
        if self.proc.poll() is None:
            self.proc.send_signal(signal.SIGKILL)
            self.proc.wait()
        d.wait_until("the tray's watcher to leave the bus", lambda: not owner(WATCHER))


@contextlib.contextmanager
def tray():
    t = Tray()
    try:
        yield t
    finally:
        t.stop()


def serve():
    """The watcher and host: keeps an icon registered until the bus connection that registered
    it closes, as KDE's watcher does."""
    connection = Gio.bus_get_sync(Gio.BusType.SESSION)
    items = []
    node = Gio.DBusNodeInfo.new_for_xml(WATCHER_XML)

    def emit(name, *args):
        connection.emit_signal(None, WATCHER_PATH, WATCHER, name,
                               GLib.Variant("(s)", args) if args else None)

    def method(conn, sender, path, interface, name, params, invocation):
        if name == "RegisterStatusNotifierItem":
            arg = params.unpack()[0]
            entry = sender + arg if arg.startswith("/") else arg + "/StatusNotifierItem"
            if entry not in items:
                items.append(entry)
                emit("StatusNotifierItemRegistered", entry)
        invocation.return_value(None)

    def get_property(conn, sender, path, interface, name):
        return {"RegisteredStatusNotifierItems": GLib.Variant("as", items),
                "IsStatusNotifierHostRegistered": GLib.Variant("b", True),
                "ProtocolVersion": GLib.Variant("i", 0)}[name]

    def owner_changed(conn, sender, path, interface, name, params):
        gone, _, new = params.unpack()
        if new:
            return
        for entry in [e for e in items if e.split("/", 1)[0] == gone]:
            items.remove(entry)
            emit("StatusNotifierItemUnregistered", entry)

    connection.register_object(WATCHER_PATH, node.interfaces[0], method, get_property, None)
    connection.signal_subscribe("org.freedesktop.DBus", "org.freedesktop.DBus", "NameOwnerChanged",
                                "/org/freedesktop/DBus", None, Gio.DBusSignalFlags.NONE,
                                owner_changed)
    loop = GLib.MainLoop()
    Gio.bus_own_name_on_connection(connection, WATCHER, Gio.BusNameOwnerFlags.NONE,
                                   lambda *_: emit("StatusNotifierHostRegistered"),
                                   lambda *_: loop.quit())
    loop.run()


if __name__ == "__main__":
    serve()
