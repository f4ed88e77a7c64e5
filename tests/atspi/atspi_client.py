# The assistive tool's side: finds the ribbon application on the accessibility bus, lists its
# tree with roles and names, and invokes the press action of the button named on the command line.
import sys
import time

import pyatspi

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
