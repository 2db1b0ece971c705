#!/usr/bin/python3
"""A screen reader's look at one application over the accessibility bus (AT-SPI).

    bus_reader.py PID PLAN

finds the application of process PID on the bus, carries out PLAN (a JSON list of steps) with
the actions and reads a screen reader has, and prints one JSON object {"reads": [...]}: what
each "read" step found, in order. A step that does not find what it needs within the bound
prints {"error": ...} and exits with 1.

Steps, each a JSON list:
    ["press", ROLE, NAME, WHERE]     runs the press action of the element
    ["read", ROLE, NAME, WHERE, DEPTH]
                                     reads the element, and its children DEPTH levels down
    ["await", ROLE, NAME, WHERE, COUNT]
                                     waits until COUNT such elements show
    ["focused", ROLE, NAME, WHERE]   waits until the element that holds the keyboard focus is
                                     so found, and reads it (ROLE "*" and NAME null: whatever
                                     holds it)

An element is found by its role name ("combo box", "list item", "*" for any) and its name,
among the elements that show on the screen, in breadth-first order from the application (a
list opened over the window comes before what lies deep in a page); WHERE, an object or null,
narrows it: {"description": regular expression} matches the element's description. Every step
waits for what it needs, asking again until a generous bound: nothing sleeps and then assumes.
"""

import json
import re
import sys
import time

import pyatspi
from gi.repository import Atspi

BOUND_S = 120
POLL_S = 0.05


class NotFound(Exception):
    pass


def states_of(acc):
    return sorted(Atspi.StateType(s).value_nick for s in acc.getState().getStates())


def showing(acc):
    return acc.getState().contains(pyatspi.STATE_SHOWING)


def children(acc):
    try:
        return [acc.getChildAtIndex(i) for i in range(acc.childCount)]
    except Exception:  # it went while it was asked
        return []


def action_names(acc):
    try:
        action = acc.queryAction()
    except NotImplementedError:
        return []
    return [action.getName(i) for i in range(action.nActions)]


def text_of(acc):
    try:
        text = acc.queryText()
    except NotImplementedError:
        return None
    return text.getText(0, -1)


def describe(acc, depth):
    d = {
        "role": acc.getRoleName(),
        "name": acc.name,
        "description": acc.description,
        "states": states_of(acc),
        "actions": action_names(acc),
        "text": text_of(acc),
        "childCount": acc.childCount,
    }
    if depth > 0:
        d["children"] = [describe(c, depth - 1) for c in children(acc)]
    return d


def matches(acc, role, name, where):
    try:
        if role != "*" and acc.getRoleName() != role:
            return False
        if name is not None and acc.name != name:
            return False
        if where and where.get("focused"):
            if not acc.getState().contains(pyatspi.STATE_FOCUSED):
                return False
        if where and "description" in where:
            if not re.search(where["description"], acc.description or ""):
                return False
        return showing(acc)
    except Exception:
        return False


def find_all(app, role, name, where):
    """The showing elements so named, breadth first; what does not show hides its insides."""
    found = []
    queue = children(app)
    while queue:
        acc = queue.pop(0)
        try:
            if not showing(acc):
                continue
        except Exception:
            continue
        if matches(acc, role, name, where):
            found.append(acc)
        queue.extend(children(acc))
    return found


def wait_for(app, what, look):
    deadline = time.monotonic() + BOUND_S
    while True:
        Atspi.Accessible.clear_cache(app)
        result = look()
        if result:
            return result
        if time.monotonic() > deadline:
            raise NotFound("waited in vain for " + what)
        time.sleep(POLL_S)


def find_one(app, role, name, where):
    what = "%s '%s'%s" % (role, name, " " + json.dumps(where) if where else "")
    return wait_for(app, what, lambda: (find_all(app, role, name, where) or [None])[0])


def press(acc):
    names = [n.lower() for n in action_names(acc)]
    if "press" not in names:
        raise NotFound("no press action on %s '%s' (actions: %s)"
                       % (acc.getRoleName(), acc.name, names))
    acc.queryAction().doAction(names.index("press"))


def application(pid):
    def look():
        desktop = pyatspi.Registry.getDesktop(0)
        for app in children(desktop):
            try:
                if app.get_process_id() == pid:
                    return app
            except Exception:
                continue
        return None

    deadline = time.monotonic() + BOUND_S
    while True:
        app = look()
        if app is not None:
            # What the application says is asked afresh every time: it does not announce every
            # change of its names and states.
            app.set_cache_mask(Atspi.Cache.NONE)
            return app
        if time.monotonic() > deadline:
            raise NotFound("the application of process %d on the accessibility bus" % pid)
        time.sleep(POLL_S)


def run(pid, plan):
    app = application(pid)
    reads = []
    for step in plan:
        kind, role, name, where = step[0], step[1], step[2], step[3]
        if kind == "press":
            press(find_one(app, role, name, where))
        elif kind == "read":
            reads.append(describe(find_one(app, role, name, where), step[4]))
        elif kind == "focused":
            focused = dict(where or {}, focused=True)
            reads.append(describe(find_one(app, role, name, focused), 0))
        elif kind == "await":
            count = step[4]
            wait_for(app, "%d of %s '%s'" % (count, role, name),
                     lambda: len(find_all(app, role, name, where)) == count)
        else:
            raise ValueError("unknown step " + kind)
    return reads


def main():
    pid = int(sys.argv[1])
    plan = json.loads(sys.argv[2])
    try:
        reads = run(pid, plan)
    except NotFound as e:
        print(json.dumps({"error": str(e)}, ensure_ascii=False))
        return 1
    print(json.dumps({"reads": reads}, ensure_ascii=False))
    return 0


if __name__ == "__main__":
    sys.exit(main())
