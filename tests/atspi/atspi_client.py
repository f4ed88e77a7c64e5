# The assistive tool's side: finds the ribbon application on the accessibility bus, lists its
# tree with roles and names, follows the focus as keys typed through the bus's device controller
# move the ribbon's focus frame, and invokes the press action of the button named on the command
# line.
import sys
import time

import pyatspi
from gi.repository import GLib

APP_NAME, BUTTON = sys.argv[1], sys.argv[2]
DEADLINE = time.monotonic() + 20


def find_app():
    while time.monotonic() < DEADLINE:
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == APP_NAME:
                return app
        time.sleep(0.2)
    return None


def walk(node, depth, out):
    out.append((depth, node))
    if depth > 12:
        return
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            walk(child, depth + 1, out)


KEYSYMS = {"Alt": 0xFFE9, "Right": 0xFF53, "Down": 0xFF54, "Escape": 0xFF1B}


# The names of the nodes that took the focus, as the bus told its listeners.
FOCUS_EVENTS = []


def on_focus(event):
    if event.detail1 == 1:
        FOCUS_EVENTS.append(event.source.name)


def pump():
    context = GLib.MainContext.default()
    while context.iteration(False):
        pass


def focused_names(app):
    nodes = []
    walk(app, 0, nodes)
    return [n.name for _, n in nodes if n.getState().contains(pyatspi.STATE_FOCUSED)]


def type_keys(names):
    for name in names:
        # A key symbol is pressed and released.
        pyatspi.Registry.generateKeyboardEvent(KEYSYMS[name], None, pyatspi.KEY_SYM)
        time.sleep(0.05)


# Types the keys and waits for the focus to be on the node named `expected` alone.
def focus_after(app, keys, expected):
    type_keys(keys)
    deadline = time.monotonic() + 10
    while True:
        pump()
        names = focused_names(app)
        if names == [expected] or time.monotonic() > deadline:
            break
        time.sleep(0.1)
    print("focused after %s: %s" % (" ".join(keys), ", ".join(names)))
    return names == [expected]


def main():
    app = find_app()
    if app is None:
        print("the application %s never came onto the bus" % APP_NAME)
        return 1
    nodes = []
    walk(app, 0, nodes)
    for depth, node in nodes:
        print("%s%s \"%s\"" % ("  " * depth, node.getRoleName(), node.name))
    # The active tab is selected, not merely focused.
    tabs = {n.name: n.getState().contains(pyatspi.STATE_SELECTED)
            for _, n in nodes if n.getRole() == pyatspi.ROLE_PAGE_TAB}
    print("selected tabs: %s" % ", ".join(name for name, on in tabs.items() if on))
    if [name for name, on in tabs.items() if on] != ["Home"]:
        print("the active tab Home is not the one selected tab")
        return 1
    pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
    # Alt shows the key tips and Right moves the frame to the next tab; Down selects that tab
    # and goes to its first item; Escape twice ends keyboard access.
    if not focus_after(app, ["Alt", "Right"], "Insert"):
        return 1
    if not focus_after(app, ["Down"], "Table"):
        return 1
    pump()
    print("focus events: %s" % ", ".join(FOCUS_EVENTS))
    if FOCUS_EVENTS[-2:] != ["Insert", "Table"]:
        print("the bus did not tell of the focus moving to Insert and then Table")
        return 1
    type_keys(["Escape", "Escape"])
    nodes = []
    walk(app, 0, nodes)
    buttons = [n for _, n in nodes if n.getRole() == pyatspi.ROLE_PUSH_BUTTON and n.name == BUTTON]
    if not buttons:
        print("no push button named %s" % BUTTON)
        return 1
    action = buttons[0].queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    print("actions of %s: %s" % (BUTTON, ", ".join(names)))
    if not names:
        return 1
    press = names.index("Press") if "Press" in names else 0
    if not action.doAction(press):
        print("the press action failed")
        return 1
    return 0


sys.exit(main())
