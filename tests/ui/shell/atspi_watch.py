#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The Watch tab as the desktop's screen readers find it: the real app on a private session bus
with the accessibility bus of at-spi2-core, read and pressed through pyatspi.

Usage: atspi_watch.py MIRSA_BINARY. It starts an Xvfb of its own, on a display number that Xvfb
chooses itself, so that it races no other X server for one. Exits 77, after one line that says
why, where the X server or the buses cannot start."""

import os
import shutil
import subprocess
import sys
import tempfile
import time

SKIP = 77


def skip(why):
    print(f"SKIP: {why}")
    sys.exit(SKIP)


def fail(why):
    print(f"FAIL: {why}")
    sys.exit(1)


def wait_for(what, check, seconds=30.0):
    """Polls `check` until it gives something, for at most `seconds`."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        found = check()
        if found:
            return found
        time.sleep(0.2)
    fail(f"timed out waiting for {what}")


# A session bus that starts no service by itself: nothing but what this test starts runs on it.
BUS_CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir={dir}</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""


def start_display(env):
    """An X server of our own; its display goes into `env`."""
    xvfb = shutil.which("Xvfb")
    if not xvfb:
        skip("Xvfb is not installed")
    read, write = os.pipe()
    server = subprocess.Popen([xvfb, "-displayfd", str(write), "-screen", "0", "1280x800x24",
                               "-nolisten", "tcp"], pass_fds=[write],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    with os.fdopen(read) as chosen:
        number = chosen.readline().strip()
    if not number:
        server.kill()
        skip("Xvfb did not start")
    env["DISPLAY"] = ":" + number
    return server


def start_buses(env, home):
    """A session bus of our own, and the accessibility bus on it."""
    daemon = shutil.which("dbus-daemon")
    launcher = "/usr/libexec/at-spi-bus-launcher"
    if not daemon:
        skip("dbus-daemon is not installed")
    if not os.path.exists(launcher):
        skip("at-spi2-core is not installed (no at-spi-bus-launcher)")
    config = os.path.join(home, "bus.conf")
    with open(config, "w", encoding="utf-8") as f:
        f.write(BUS_CONFIG.format(dir=home))
    bus = subprocess.Popen([daemon, f"--config-file={config}", "--nofork", "--print-address=1"],
                           stdout=subprocess.PIPE, text=True, env=env)
    address = bus.stdout.readline().strip()
    if not address:
        bus.kill()
        skip("the session bus did not start")
    env["DBUS_SESSION_BUS_ADDRESS"] = address
    a11y = subprocess.Popen([launcher, "--launch-immediately"], env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    # The app looks for the accessibility bus once, as it starts: it must be there by then.
    ask = ["dbus-send", "--session", "--dest=org.a11y.Bus", "--print-reply", "/org/a11y/bus",
           "org.a11y.Bus.GetAddress"]
    deadline = time.monotonic() + 30
    while subprocess.run(ask, env=env, capture_output=True).returncode != 0:
        if time.monotonic() > deadline or a11y.poll() is not None:
            a11y.kill()
            bus.kill()
            skip("the accessibility bus did not start")
        time.sleep(0.2)
    return [a11y, bus]


def tree(node, depth=0):
    """Every showing node under `node`, as (node, role name, name)."""
    if node is None or depth > 60:
        return []
    try:
        out = [(node, node.getRoleName(), node.name or "")]
        for i in range(node.childCount):
            out += tree(node.getChildAtIndex(i), depth + 1)
    except Exception:  # a node that went away while it was read
        return []
    return out


def main():
    if len(sys.argv) != 2:
        fail("usage: atspi_watch.py MIRSA_BINARY")
    home = tempfile.mkdtemp(prefix="mirsa-atspi-")
    env = dict(os.environ, HOME=home)
    processes = []
    try:
        processes.append(start_display(env))
        processes[:0] = start_buses(env, home)
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = env["DBUS_SESSION_BUS_ADDRESS"]
        try:
            import pyatspi  # reads the session bus it is given when imported
        except ImportError:
            skip("python3-pyatspi is not installed")
        app_env = dict(env, MIRSA_HOME=home, QT_QPA_PLATFORM="xcb",
                       QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        # Every service at a closed port: the tab as it first shows, with nothing to fetch.
        for name in ("CINEMETA", "OPENSUBTITLES", "TMDB", "TMDB_IMAGE", "FREQ", "FREQ2016",
                     "ACCOUNT"):
            app_env[f"MIRSA_{name}_BASE"] = "http://127.0.0.1:9"
        mirsa = subprocess.Popen([sys.argv[1]], env=app_env)
        processes.insert(0, mirsa)
        if mirsa.poll() is not None:
            fail("mirsa did not start")

        desktop = pyatspi.Registry.getDesktop(0)

        def app():
            for i in range(desktop.childCount):
                child = desktop.getChildAtIndex(i)
                if child is not None and child.name == "mirsa":
                    return child
            return None

        found = wait_for("the app on the accessibility bus", app)

        def named(role, name):
            for node, r, n in tree(found):
                if r == role and n == name:
                    return node
            return None

        # The Watch tab: its tabs, header buttons, language chips and level filter, named.
        wanted = [("page tab", t) for t in ("Watch", "Listen", "Read", "Words", "Profile")]
        wanted += [("push button", "Search"), ("push button", "Add TMDB key"),
                   ("radio button", "All levels"), ("radio button", "Level B1")]
        for role, name in wanted:
            wait_for(f"{role} '{name}'", lambda: named(role, name))
        nodes = tree(found)
        unnamed = [r for _, r, n in nodes
                   if r in ("push button", "check box", "radio button", "page tab") and not n]
        if unnamed:
            fail(f"controls without a name: {unnamed}")
        buttons = sum(1 for _, r, _ in nodes if r in ("push button", "radio button", "page tab"))
        print(f"the Watch tab shows {len(nodes)} nodes, {buttons} of them controls")

        # A tab pressed through the bus shows its screen.
        profile = named("page tab", "Profile")
        action = profile.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        if "Press" not in names:
            fail(f"the Profile tab offers no press, only {names}")
        action.doAction(names.index("Press"))
        wait_for("the Profile tab's screen", lambda: named("label", "Who’s watching?"))
        selected = profile.getState().contains(pyatspi.STATE_SELECTED)
        if not selected:
            fail("the Profile tab does not say it is selected")
        print("pressing the Profile tab through the bus showed its screen")
    finally:
        for p in processes:
            p.terminate()
        for p in processes:
            try:
                p.wait(timeout=10)
            except subprocess.TimeoutExpired:
                p.kill()
        shutil.rmtree(home, ignore_errors=True)


if __name__ == "__main__":
    main()
