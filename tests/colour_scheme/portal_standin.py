#!/usr/bin/python3
"""A stand-in of the desktop portal's Settings interface on the session bus, as GNOME's and KDE's
portals serve it, holding org.freedesktop.appearance color-scheme; and its remote control.

  portal_standin.py serve SCHEME [--read-only] [--second-backend] READY_FILE
      owns org.freedesktop.portal.Desktop, answers ReadOne and Read (only Read, as portals before
      version 2 do, with --read-only), and writes READY_FILE once the name is owned
  portal_standin.py set SCHEME
      makes the stand-in change the scheme and emit SettingChanged, as a desktop does when the
      user switches between light and dark; with --second-backend a second SettingChanged with 0
      follows 10 ms later, as the GTK backend sends it on Plasma, while ReadOne and Read still
      answer SCHEME, as the portal merges its backends
  portal_standin.py reads
      prints how many times ReadOne and Read have been called
"""
import sys

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

NAME = "org.freedesktop.portal.Desktop"
PATH = "/org/freedesktop/portal/desktop"
SETTINGS = "org.freedesktop.portal.Settings"
CONTROL = "org.orvexa.test.PortalControl"
NODE = Gio.DBusNodeInfo.new_for_xml(f"""
<node>
  <interface name="{SETTINGS}">
    <method name="ReadAll">
      <arg type="as" name="namespaces" direction="in"/>
      <arg type="a{{sa{{sv}}}}" name="value" direction="out"/>
    </method>
    <method name="Read">
      <arg type="s" name="namespace" direction="in"/><arg type="s" name="key" direction="in"/>
      <arg type="v" name="value" direction="out"/>
    </method>
    <method name="ReadOne">
      <arg type="s" name="namespace" direction="in"/><arg type="s" name="key" direction="in"/>
      <arg type="v" name="value" direction="out"/>
    </method>
    <signal name="SettingChanged">
      <arg type="s" name="namespace"/><arg type="s" name="key"/><arg type="v" name="value"/>
    </signal>
    <property name="version" type="u" access="read"/>
  </interface>
  <interface name="{CONTROL}">
    <method name="SetColorScheme"><arg type="u" name="scheme" direction="in"/></method>
    <method name="ReadCount"><arg type="u" name="reads" direction="out"/></method>
  </interface>
</node>""")


def emit_scheme(connection, scheme):
    connection.emit_signal(None, PATH, SETTINGS, "SettingChanged", GLib.Variant(
        "(ssv)", ("org.freedesktop.appearance", "color-scheme", GLib.Variant("u", scheme))))
    return GLib.SOURCE_REMOVE


def serve(scheme, read_only, second_backend, ready_file):
    state = {"scheme": scheme, "reads": 0}
    loop = GLib.MainLoop()

    def on_call(connection, sender, path, interface, method, parameters, invocation):
        if interface == CONTROL and method == "ReadCount":
            invocation.return_value(GLib.Variant("(u)", (state["reads"],)))
            return
        if interface == CONTROL:
            state["scheme"] = parameters[0]
            emit_scheme(connection, state["scheme"])
            if second_backend:
                GLib.timeout_add(10, emit_scheme, connection, 0)
            invocation.return_value(None)
            return
        if method in ("Read", "ReadOne"):
            state["reads"] += 1
        if method == "ReadOne" and read_only:
            invocation.return_dbus_error("org.freedesktop.DBus.Error.UnknownMethod",
                                         "No such method ReadOne")
            return
        if method in ("Read", "ReadOne"):
            if tuple(parameters) != ("org.freedesktop.appearance", "color-scheme"):
                invocation.return_dbus_error("org.freedesktop.portal.Error.NotFound",
                                             "Requested setting not found")
                return
            value = GLib.Variant("u", state["scheme"])
            if method == "Read":  # the older method wraps the value in one more variant
                value = GLib.Variant("v", value)
            invocation.return_value(GLib.Variant("(v)", (value,)))
            return
        invocation.return_value(GLib.Variant("(a{sa{sv}})", ({
            "org.freedesktop.appearance": {"color-scheme": GLib.Variant("u", state["scheme"])}},)))

    def on_property(connection, sender, path, interface, name):
        return GLib.Variant("u", 1 if read_only else 2)

    def on_bus(connection, name):
        for interface in NODE.interfaces:
            connection.register_object(PATH, interface, on_call, on_property, None)

    def on_name(connection, name):
        with open(ready_file, "w") as ready:
            ready.write("ready\n")

    Gio.bus_own_name(Gio.BusType.SESSION, NAME, Gio.BusNameOwnerFlags.NONE, on_bus, on_name,
                     lambda *_: loop.quit())
    loop.run()


def control(method, parameters):
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    return bus.call_sync(NAME, PATH, CONTROL, method, parameters, None, Gio.DBusCallFlags.NONE,
                         5000, None)


if __name__ == "__main__":
    if sys.argv[1] == "serve":
        serve(int(sys.argv[2]), "--read-only" in sys.argv, "--second-backend" in sys.argv,
              sys.argv[-1])
    elif sys.argv[1] == "reads":
        print(control("ReadCount", None)[0])
    else:
        control("SetColorScheme", GLib.Variant("(u)", (int(sys.argv[2]),)))
