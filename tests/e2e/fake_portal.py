#!/usr/bin/env python3
"""A stand-in for the desktop's shortcut service on a private session bus.

Owns org.freedesktop.portal.Desktop and serves the GlobalShortcuts calls the
program makes (CreateSession, BindShortcuts, and Close on a session) in the
Request/Response manner of the real service: each call returns a request
path, and the outcome follows as that request's Response signal. Every call
is written to the log, one line each. The test drives it through an
interface of its own: Activate emits Activated for the sessions that bound a
shortcut id, Answer sets the response code BindShortcuts gives (0 bound,
1 declined by the user, 2 another end).

usage: fake_portal.py BUS_ADDRESS LOG_FILE ANSWER
"""
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

SHORTCUTS = "org.freedesktop.portal.GlobalShortcuts"
REQUEST = "org.freedesktop.portal.Request"
SESSION = "org.freedesktop.portal.Session"
CONTROL = "org.quillmere.TestPortal"
ROOT = "/org/freedesktop/portal/desktop"


def log(line):
    with open(LOG, "a", encoding="utf-8") as f:
        f.write(line + "\n")


def caller_part(sender):
    return sender.lstrip(":").replace(".", "_")


class Request(dbus.service.Object):
    @dbus.service.signal(REQUEST, signature="ua{sv}")
    def Response(self, response, results):
        pass

    def answer(self, response, results):
        # After the method's own return has gone out, as the real service does.
        def send():
            self.Response(dbus.UInt32(response), dbus.Dictionary(results, signature="sv"))
            self.remove_from_connection()
            return False

        GLib.timeout_add(20, send)


class Session(dbus.service.Object):
    def __init__(self, bus, path, portal):
        super().__init__(bus, path)
        self.path = path
        self.portal = portal
        self.bound = set()

    @dbus.service.method(SESSION, in_signature="", out_signature="")
    def Close(self):
        log("Close " + self.path)
        self.portal.sessions.pop(self.path, None)
        self.remove_from_connection()


class Portal(dbus.service.Object):
    def __init__(self, bus, answer):
        super().__init__(bus, ROOT)
        self.bus = bus
        self.answer = answer
        self.sessions = {}
        self.serial = 0

    def request(self, sender, options):
        self.serial += 1
        token = str(options.get("handle_token", "fake%d" % self.serial))
        return Request(self.bus, "%s/request/%s/%s" % (ROOT, caller_part(sender), token))

    @dbus.service.method(SHORTCUTS, in_signature="a{sv}", out_signature="o", sender_keyword="sender")
    def CreateSession(self, options, sender=None):
        req = self.request(sender, options)
        token = str(options.get("session_handle_token", "s%d" % self.serial))
        path = "%s/session/%s/%s" % (ROOT, caller_part(sender), token)
        self.sessions[path] = Session(self.bus, path, self)
        log("CreateSession " + path)
        req.answer(0, {"session_handle": dbus.String(path)})
        return req.__dbus_object_path__

    @dbus.service.method(SHORTCUTS, in_signature="oa(sa{sv})sa{sv}", out_signature="o", sender_keyword="sender")
    def BindShortcuts(self, session_handle, shortcuts, parent_window, options, sender=None):
        req = self.request(sender, options)
        session = self.sessions.get(str(session_handle))
        for shortcut_id, details in shortcuts:
            log("BindShortcuts %s trigger=%s description=%s" % (
                shortcut_id, details.get("preferred_trigger", ""), details.get("description", "")))
            if session is not None and self.answer == 0:
                session.bound.add(str(shortcut_id))
        results = {}
        if self.answer == 0:
            results["shortcuts"] = dbus.Array(
                [(i, dbus.Dictionary({"description": d.get("description", ""),
                                      "trigger_description": d.get("preferred_trigger", "")}, signature="sv"))
                 for i, d in shortcuts], signature="(sa{sv})")
        req.answer(self.answer, results)
        return req.__dbus_object_path__

    @dbus.service.signal(SHORTCUTS, signature="osta{sv}")
    def Activated(self, session_handle, shortcut_id, timestamp, options):
        pass

    @dbus.service.method(CONTROL, in_signature="ss", out_signature="u")
    def Activate(self, shortcut_id, token):
        count = 0
        for path, session in list(self.sessions.items()):
            if shortcut_id in session.bound:
                options = dbus.Dictionary({}, signature="sv")
                if token:
                    options["activation_token"] = dbus.String(token)
                self.Activated(dbus.ObjectPath(path), shortcut_id, dbus.UInt64(0), options)
                count += 1
        log("Activate %s sessions=%d" % (shortcut_id, count))
        return dbus.UInt32(count)

    @dbus.service.method(CONTROL, in_signature="u", out_signature="")
    def Answer(self, answer):
        self.answer = int(answer)


if __name__ == "__main__":
    address, LOG, answer = sys.argv[1], sys.argv[2], int(sys.argv[3])
    DBusGMainLoop(set_as_default=True)
    bus = dbus.bus.BusConnection(address)
    portal = Portal(bus, answer)
    name = dbus.service.BusName("org.freedesktop.portal.Desktop", bus)
    log("ready")
    GLib.MainLoop().run()
