#!/usr/bin/python3
# A small window that offers one URI for dragging, as a browser's link or a file manager's
# file would: drag-source.py TITLE URI. It prints "ready" once shown.
import sys

import gi

gi.require_version("Gdk", "3.0")
gi.require_version("Gtk", "3.0")
from gi.repository import Gdk, Gtk  # noqa: E402

title, uri = sys.argv[1], sys.argv[2]
window = Gtk.Window(title=title)
window.set_default_size(160, 120)
window.move(0, 0)
box = Gtk.EventBox()
box.add(Gtk.Label(label="drag me"))
window.add(box)
targets = Gtk.TargetList.new([])
targets.add_uri_targets(0)
targets.add_text_targets(1)
box.drag_source_set(Gdk.ModifierType.BUTTON1_MASK, [], Gdk.DragAction.COPY | Gdk.DragAction.LINK)
box.drag_source_set_target_list(targets)


def on_get(widget, context, data, info, time):
    if info == 0:
        data.set_uris([uri])
    else:
        data.set_text(uri, -1)


box.connect("drag-data-get", on_get)
window.connect("destroy", Gtk.main_quit)
window.connect("map-event", lambda *a: print("ready", flush=True))
window.show_all()
Gtk.main()
