#!/usr/bin/python3
"""Reads the running WattsToDecibels window over AT-SPI, as a screen reader does, and prints what it
would speak: every control's role, name, value and description, then the announcements while the
keyboard tabs through the window and moves a slider. Run by scripts/atspi-check.sh."""
import subprocess
import sys

import pyatspi
from gi.repository import GLib


def find_app():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.name == "WattsToDecibels":
            return app
    return None


def value_of(acc):
    try:
        v = acc.queryValue()
    except NotImplementedError:
        return None
    return v


def speak(acc):
    role = acc.getRoleName()
    parts = [role, repr(acc.name)]
    v = value_of(acc)
    if v is not None:
        parts.append(f"value {v.currentValue:g} (from {v.minimumValue:g} to {v.maximumValue:g}"
                     + (f", step {v.minimumIncrement:g})" if v.minimumIncrement else ")"))
    if acc.description:
        parts.append(f"- {acc.description}")
    return " ".join(parts)


def dump(acc, depth=0):
    print("  " * depth + speak(acc))
    for child in acc:
        if child is not None:
            dump(child, depth + 1)


heard = []


def on_event(event):
    src = event.source
    if event.type.startswith("object:state-changed:focused") and event.detail1:
        heard.append(f"focus: {speak(src)}")
    elif event.type.startswith("object:property-change:accessible-value"):
        v = value_of(src)
        heard.append(f"value: {src.name!r} now {v.currentValue:g}" if v else f"value: {src.name!r}")
    elif event.type.startswith("object:property-change:accessible-description"):
        # A slider restates its value with the levels it leads to in its description; the event
        # names the object only (Qt 6.4), the reader reads the text from it.
        heard.append(f"description: {src.name!r} now {src.description!r}")
    elif event.type.startswith("object:property-change:accessible-name"):
        if src.getRoleName() == "label":
            heard.append(f"label text: {src.name!r}")


def main():
    app = None
    for _ in range(50):
        app = find_app()
        if app is not None and app.childCount:
            break
        subprocess.run(["sleep", "0.2"])
    if app is None:
        print("FAIL: WattsToDecibels is not on the accessibility bus")
        return 1
    print("== The window as a screen reader sees it")
    dump(app)

    pyatspi.Registry.registerEventListener(
        on_event, "object:state-changed:focused", "object:property-change:accessible-value",
        "object:property-change:accessible-name", "object:property-change:accessible-description")
    keys = sys.argv[1:] or ["Tab", "Tab", "Tab", "Tab", "Tab", "Up", "Up", "End"]

    # One key at a time, each read back before the next, as a user listening would go.
    pending = list(keys)

    def press():
        if not pending:
            GLib.timeout_add(1000, stop)
            return False
        subprocess.Popen(["xdotool", "key", pending.pop(0)])
        return True

    def stop():
        pyatspi.Registry.stop()
        return False

    GLib.timeout_add(600, press)
    pyatspi.Registry.start()
    print(f"== Announcements for the keys {' '.join(keys)}")
    for line in heard:
        print(line)
    return 0 if heard else 1


if __name__ == "__main__":
    sys.exit(main())
