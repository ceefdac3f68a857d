#!/usr/bin/python3
"""What a screen reader does, one step a call, over AT-SPI.

    atspi_client.py PID STEP ROLE NAME [TEXT]

finds the shown object of the program with that process id whose role (AT-SPI's role name,
e.g. "push button", "page tab", "password text") and name match, waiting up to ten seconds
(an object without a name matches by what a reader says instead, its description), and then
acts on it:

    find    only finds it
    press   runs its press action, as a reader's "activate" does
    focus   gives it the keyboard focus through the accessibility interface and checks that
            the reader sees it focused
    holds   checks that its text has as many characters as TEXT

Exit status 0 on success, 1 when the step failed; a line on stderr says why.

    atspi_client.py PID watch

stays, follows the focus events, and answers commands on stdin with one JSON line each:

    list [NAME]   every shown, enabled object with a press or toggle action (inside the
                  shown dialog named NAME when given), in tree order
    next COUNT    waits until the reader has heard more than COUNT focus events, then
                  describes the focused object (with the extents the previous one has now)
    focus         describes the focused object at once

An object is {"path", "role", "name", "parent", "x", "y", "width", "height"} in screen
coordinates; "next" adds "count", "window" (the window's extents), "overlay" (the names of
the dialogs it lies in) and "previous".
"""

import sys
import time

import pyatspi
from gi.repository import Gio, GLib

WAIT_SECONDS = 10.0


def application(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        app = desktop.getChildAtIndex(index)
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def wait_for_application(pid):
    """The program once its bridge has joined the accessibility bus."""
    deadline = time.monotonic() + WAIT_SECONDS
    while True:
        app = application(pid)
        if app is not None or time.monotonic() > deadline:
            return app
        time.sleep(0.1)


def shown(accessible):
    states = accessible.getState()
    return states.contains(pyatspi.STATE_SHOWING) and states.contains(pyatspi.STATE_VISIBLE)


def search(accessible, role, name, seen):
    """The first shown object below, depth first; hidden ones hide what they hold."""
    for index in range(accessible.childCount):
        child = accessible.getChildAtIndex(index)
        if child is None or not shown(child):
            continue
        seen.append((child.getRoleName(), child.name if child.name else child.description))
        spoken = child.name if child.name else child.description
        if child.getRoleName() == role and spoken == name:
            return child
        found = search(child, role, name, seen)
        if found is not None:
            return found
    return None


def find(pid, role, name):
    deadline = time.monotonic() + WAIT_SECONDS
    seen = []
    while True:
        seen = []
        try:
            app = application(pid)
            found = search(app, role, name, seen) if app is not None else None
        except GLib.GError:
            found = None  # the tree changed under the walk (a page came or went): walk again
        if found is not None:
            return found
        if time.monotonic() > deadline:
            sys.stderr.write("no shown %s named %r; shown were: %s\n" % (role, name, seen))
            return None
        time.sleep(0.2)


def run_action(accessible, action_name):
    action = accessible.queryAction()
    for index in range(action.nActions):
        if action.getName(index) == action_name:
            return action.doAction(index)
    names = [action.getName(index) for index in range(action.nActions)]
    sys.stderr.write("%r has no %s action, only %s\n" % (accessible.name, action_name, names))
    return False


def take_focus(accessible):
    if not run_action(accessible, "SetFocus"):
        return False
    deadline = time.monotonic() + WAIT_SECONDS
    while not accessible.getState().contains(pyatspi.STATE_FOCUSED):
        if time.monotonic() > deadline:
            sys.stderr.write("%r did not become the focused object\n" % accessible.name)
            return False
        time.sleep(0.1)
    return True


def extents(accessible):
    box = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return {"x": box.x, "y": box.y, "width": box.width, "height": box.height}


def describe(accessible):
    parent = accessible.parent
    described = {"path": accessible.path, "role": accessible.getRoleName(),
                 "name": accessible.name if accessible.name else accessible.description,
                 "parent": parent.path if parent is not None else ""}
    described.update(extents(accessible))
    return described


def has(bits, state):
    return bool(bits[int(state) // 32] & (1 << (int(state) % 32)))


class Tree:
    """The program's objects read straight over the accessibility bus, many calls in flight at
    once: one object at a time through pyatspi takes a round trip a property, seconds a screen."""

    ACCESSIBLE = "org.a11y.atspi.Accessible"

    def __init__(self, app):
        session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        address = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None,
                                    GLib.VariantType("(s)"), Gio.DBusCallFlags.NONE, -1, None).unpack()[0]
        self.bus = Gio.DBusConnection.new_for_address_sync(
            address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
            None, None)
        self.name = app.app.bus_name

    def all(self, requests):
        """Sends every (path, interface, method, args) at once; their answers in order, None
        for one that failed (the object went)."""
        answers = [None] * len(requests)
        pending = [len(requests)]

        def done(connection, result, index):
            try:
                answers[index] = connection.call_finish(result).unpack()
            except GLib.GError:
                pass
            pending[0] -= 1

        for index, (path, interface, method, args) in enumerate(requests):
            self.bus.call(self.name, path, interface, method, args, None, Gio.DBusCallFlags.NONE, -1, None,
                          done, index)
        context = GLib.MainContext.default()
        while pending[0] > 0:
            context.iteration(True)
        return answers

    def property(self, path, name):
        return (path, "org.freedesktop.DBus.Properties", "Get", GLib.Variant("(ss)", (self.ACCESSIBLE, name)))

    def shown_below(self, root_path, roles=False):
        """The shown objects below the root, level by level (hidden ones hide what they hold):
        (path, state bits, interfaces, role name if asked)."""
        level = [root_path]
        found = []
        while level:
            counts = self.all([self.property(path, "ChildCount") for path in level])
            children = self.all([(path, self.ACCESSIBLE, "GetChildAtIndex", GLib.Variant("(i)", (index,)))
                                 for path, count in zip(level, counts) if count for index in range(count[0])])
            paths = [child[0][1] for child in children if child]
            asked = [(path, self.ACCESSIBLE, "GetState", None) for path in paths] + \
                    [(path, self.ACCESSIBLE, "GetInterfaces", None) for path in paths]
            if roles:
                asked += [(path, self.ACCESSIBLE, "GetRoleName", None) for path in paths]
            answers = self.all(asked)
            count = len(paths)
            level = []
            for index, path in enumerate(paths):
                state, kinds = answers[index], answers[count + index]
                role = answers[2 * count + index] if roles else ("",)
                if state is None or kinds is None or role is None:
                    continue
                bits = state[0]
                if not (has(bits, pyatspi.STATE_SHOWING) and has(bits, pyatspi.STATE_VISIBLE)):
                    continue
                level.append(path)
                found.append((path, bits, kinds[0], role[0]))
        return found

    def dialog(self, name):
        """The path of the shown dialog of that name, or None."""
        dialogs = [path for path, _, _, role in self.shown_below("/org/a11y/atspi/accessible/root", roles=True)
                   if role == "dialog"]
        names = self.all([self.property(path, "Name") for path in dialogs])
        return next((path for path, named in zip(dialogs, names) if named and named[0] == name), None)

    def actionable(self, root_path):
        """Every shown, enabled object below the root with a press or toggle action."""
        candidates = [path for path, bits, kinds, _ in self.shown_below(root_path)
                      if has(bits, pyatspi.STATE_SENSITIVE) and "org.a11y.atspi.Action" in kinds]
        actions = self.all([(path, "org.a11y.atspi.Action", "GetActions", None) for path in candidates])
        pressed = [path for path, listed in zip(candidates, actions)
                   if listed and any(action[0] in ("Press", "Toggle") for action in listed[0])]
        details = self.all([request for path in pressed for request in (
            (path, self.ACCESSIBLE, "GetRoleName", None), self.property(path, "Name"),
            self.property(path, "Description"), self.property(path, "Parent"),
            (path, "org.a11y.atspi.Component", "GetExtents", GLib.Variant("(u)", (0,))))])
        found = []
        for index, path in enumerate(pressed):
            role, name, description, parent, box = details[index * 5:index * 5 + 5]
            if None in (role, name, description, parent, box):
                continue
            x, y, width, height = box[0]
            found.append({"path": path, "role": role[0], "name": name[0] if name[0] else description[0],
                          "parent": parent[0][1], "x": x, "y": y, "width": width, "height": height})
        return found


def dialogs_around(accessible):
    names = []
    step = accessible.parent
    while step is not None and step.getRoleName() != "application":
        if step.getRoleName() == "dialog":
            names.append(step.name)
        step = step.parent
    return names


def window_of(accessible):
    step = accessible
    while step.parent is not None and step.parent.getRoleName() != "application":
        step = step.parent
    return step


def watch(pid):
    import json
    heard = {"count": 0, "focused": None, "previous": None, "at": 0.0}

    def on_focus(event):
        if event.detail1 != 1 or event.source is None or event.source.get_process_id() != pid:
            return
        if heard["focused"] is not None and heard["focused"].path == event.source.path:
            return
        heard["previous"], heard["focused"] = heard["focused"], event.source
        heard["count"] += 1
        heard["at"] = time.monotonic()

    pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
    trees = []
    loop = GLib.MainLoop()
    waiting = []

    def answer(reply):
        sys.stdout.write(json.dumps(reply) + "\n")
        sys.stdout.flush()

    def describe_focus():
        focused = heard["focused"]
        reply = describe(focused)
        reply["count"] = heard["count"]
        reply["window"] = extents(window_of(focused))
        reply["overlay"] = dialogs_around(focused)
        reply["previous"] = extents(heard["previous"]) if heard["previous"] is not None else None
        return reply

    # One key can move the focus more than once (into a field, then its input): the answer
    # waits until the focus has stayed put for a moment.
    def poll_waiting():
        while waiting and heard["count"] > waiting[0] and time.monotonic() - heard["at"] > 0.05:
            waiting.pop(0)
            answer(describe_focus())
        return True

    def on_command(source, condition):
        line = sys.stdin.readline()
        if not line:
            loop.quit()
            return False
        words = line.split(" ", 1)
        if words[0].strip() == "list":
            within = words[1].strip() if len(words) > 1 else ""
            if not trees:
                trees.append(Tree(wait_for_application(pid)))
                # A program whose bridge joined the bus while the listener above was being
                # registered can miss it and never send a focus event: one more registration,
                # now that the program is there, makes it ask the registry again.
                pyatspi.Registry.registerEventListener(lambda event: None, "object:state-changed:focused")
                time.sleep(0.5)
            tree = trees[0]
            root = tree.dialog(within) if within else "/org/a11y/atspi/accessible/root"
            answer(tree.actionable(root) if root is not None else [])
        elif words[0] == "next":
            waiting.append(int(words[1]))
            poll_waiting()
        elif words[0].strip() == "focus":
            answer(describe_focus())
        return True

    GLib.io_add_watch(sys.stdin, GLib.IO_IN | GLib.IO_HUP, on_command)
    GLib.timeout_add(20, poll_waiting)
    answer({"ready": True})
    loop.run()
    return 0


def main(argv):
    if len(argv) < 5 and not (len(argv) == 3 and argv[2] == "watch"):
        sys.stderr.write(__doc__)
        return 1
    if len(argv) == 3 and argv[2] == "watch":
        return watch(int(argv[1]))
    pid, step, role, name = int(argv[1]), argv[2], argv[3], argv[4]
    accessible = find(pid, role, name)
    if accessible is None:
        return 1
    if step == "find":
        return 0
    if step == "press":
        return 0 if run_action(accessible, "Press") else 1
    if step == "focus":
        return 0 if take_focus(accessible) else 1
    if step == "holds" and len(argv) > 5:
        # A password field shows its characters masked: the count is what both agree on.
        deadline = time.monotonic() + WAIT_SECONDS
        text = accessible.queryText()
        while text.characterCount != len(argv[5]):
            if time.monotonic() > deadline:
                sys.stderr.write("%r holds %d characters, not %d\n" % (name, text.characterCount, len(argv[5])))
                return 1
            time.sleep(0.1)
        return 0
    sys.stderr.write("unknown step %s\n" % step)
    return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
