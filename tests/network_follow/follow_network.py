"""Drives the real program's window through changes of the network it runs in and reads its cards
through AT-SPI, as a screen reader does, after each: an interface with an address comes, its
address changes, 200 changes come within two seconds, a change comes while the window is not
shown, and the interface goes; then the window is closed with a change not yet acted on. The
report tool's log tells how many queries ran and that no two ran at once.

    follow_network.py PROGRAM QUERY_LOG CLOSE_WINDOW
"""
import os
import subprocess
import sys
import time

import pyatspi

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "accessibility"))
from read_window_tree import APPLICATION, document_of, read_document  # noqa: E402

ADAPTER = "Ethernet adapter v0"


def cards():
    """{adapter name: (IPv4 value, mask value)} of the cards the window shows now."""
    desktop = pyatspi.Registry.getDesktop(0)
    apps = [desktop.getChildAtIndex(i) for i in range(desktop.childCount)]
    app = next((a for a in apps if a is not None and a.name == APPLICATION), None)
    document = document_of(app) if app is not None else None
    if document is None:
        return {}
    panels = [lines for role, _, lines in read_document(document) if role == "panel"]
    shown = {}
    # Each card reads as five panels: its name, then IPv4, IPv6, mask and gateway rows.
    for i in range(0, len(panels) - 4, 5):
        if len(panels[i]) == 1 and len(panels[i + 1]) == 2 and len(panels[i + 3]) == 2:
            shown[panels[i][0]] = (panels[i + 1][1], panels[i + 3][1])
    return shown


def wait_for(what, holds, timeout=10.0):
    """Seconds until holds(cards()) was true, or fails the run after `timeout`."""
    start = time.monotonic()
    seen = {}
    while time.monotonic() - start < timeout:
        try:
            seen = cards()
        except Exception:  # a node may go while the tree is read; read it again
            seen = {}
        if holds(seen):
            return time.monotonic() - start
        time.sleep(0.1)
    sys.exit(f"FAIL: {what} did not happen within {timeout} s; the cards read {seen}")


class QueryLog:
    """The report tool's runs, from the lines its wrapper appends: 'start NS' and 'end NS'."""

    def __init__(self, path):
        self.path = path

    def lines(self):
        with open(self.path, encoding="ascii") as file:
            return [line.split() for line in file if line.strip()]

    def starts_after(self, since_ns):
        """Seconds from `since_ns` (time.time_ns()) to each run that started after it."""
        return [(int(at) - since_ns) / 1e9 for kind, at in self.lines()
                if kind == "start" and int(at) > since_ns]

    def count(self):
        return sum(1 for kind, _ in self.lines() if kind == "start")

    def overlapping(self):
        """Whether a run ever started before the one before it had ended."""
        kinds = [kind for kind, _ in self.lines()]
        return any(kinds[i] == kinds[i + 1] for i in range(len(kinds) - 1))

    def wait_quiet(self, seconds=2.5):
        """Waits until no run has started for `seconds` and none is running."""
        while True:
            lines = self.lines()
            last = int(lines[-1][1]) if lines else 0
            if (not lines or lines[-1][0] == "end") and time.time_ns() - last > seconds * 1e9:
                return
            time.sleep(0.2)


def ip_batch(commands, pause=0.0):
    """Runs `ip` commands in one process, `pause` seconds apart."""
    batch = subprocess.Popen(["ip", "-batch", "-"], stdin=subprocess.PIPE, text=True)
    for command in commands:
        batch.stdin.write(command + "\n")
        batch.stdin.flush()
        if pause:
            time.sleep(pause)
    batch.stdin.close()
    if batch.wait() != 0:
        sys.exit(f"FAIL: ip -batch failed on {commands[:3]}...")


def main():
    program, log_path, close_window = sys.argv[1:4]
    log = QueryLog(log_path)
    app = subprocess.Popen([program], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    window = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid",
                             str(app.pid), "--name", "^Orvexa$"], capture_output=True,
                            text=True, timeout=30).stdout.split()[0]
    wait_for("the first list", lambda shown: len(shown) > 0, timeout=30)
    log.wait_quiet()
    failures = []

    before = log.count()
    changed_at = time.time_ns()
    ip_batch(["link add v0 type veth peer name v1", "address add 10.9.8.7/24 dev v0",
              "link set v0 up", "link set v1 up"])
    took = wait_for("the new interface's card",
                    lambda shown: shown.get(ADAPTER, ("",))[0] == "10.9.8.7")
    print(f"an interface with an address came: its card showed after {took:.2f} s")
    log.wait_quiet()
    starts = ", ".join(f"{at:.2f}" for at in log.starts_after(changed_at))
    print(f"  queries: {log.count() - before}, starting {starts} s after the change (the kernel "
          "adds the link-local IPv6 addresses a second or two after the link comes up)")

    before = log.count()
    ip_batch(["address del 10.9.8.7/24 dev v0", "address add 10.1.2.3/16 dev v0"])
    took = wait_for("the changed address",
                    lambda shown: shown.get(ADAPTER) == ("10.1.2.3", "255.255.0.0"))
    print(f"its address changed: the card followed after {took:.2f} s")
    log.wait_quiet()
    print(f"  queries: {log.count() - before}")

    before = log.count()
    burst = []
    for i in range(1, 101):
        burst += [f"address add 10.3.0.{i}/24 dev v0", f"address del 10.3.0.{i}/24 dev v0"]
    burst += ["address del 10.1.2.3/16 dev v0", "address add 10.4.4.4/24 dev v0"]
    started = time.monotonic()
    ip_batch(burst, pause=0.0095)
    spread = time.monotonic() - started
    took = wait_for("the state after 200 changes",
                    lambda shown: shown.get(ADAPTER) == ("10.4.4.4", "255.255.255.0"))
    log.wait_quiet()
    queries = log.count() - before
    print(f"{len(burst)} address changes over {spread:.2f} s: {queries} queries; the last state "
          f"showed {took:.2f} s after the last change")
    if queries > 4:
        failures.append(f"{len(burst)} changes made {queries} queries, more than a few")

    before = log.count()
    subprocess.run(["xdotool", "windowunmap", "--sync", window], check=True)
    ip_batch(["address del 10.4.4.4/24 dev v0", "address add 10.5.5.5/24 dev v0"])
    time.sleep(3)
    while_hidden = log.count() - before
    subprocess.run(["xdotool", "windowmap", "--sync", window], check=True)
    took = wait_for("the change made while the window was not shown",
                    lambda shown: shown.get(ADAPTER, ("",))[0] == "10.5.5.5")
    log.wait_quiet()
    after_shown = log.count() - before - while_hidden
    print(f"a change while the window was not shown: {while_hidden} queries then, "
          f"{after_shown} once shown; the card followed {took:.2f} s after it was shown")
    if while_hidden != 0 or after_shown != 1:
        failures.append(f"a hidden window queried {while_hidden} times, then {after_shown} "
                        "times when shown (want 0, then 1)")

    ip_batch(["link del v0"])
    took = wait_for("the removed interface's card going", lambda shown: ADAPTER not in shown)
    print(f"the interface went: its card went after {took:.2f} s")

    if log.overlapping():
        failures.append("two queries ran at once")
    print(f"queries in all: {log.count()}")

    # Closed with a change heard and its event not yet due: the program must end cleanly.
    ip_batch(["link add v2 type veth peer name v3", "link set v2 up"])
    time.sleep(0.3)
    subprocess.run([close_window, window], check=True)
    status = app.wait(timeout=30)
    errors = app.stderr.read().decode(errors="replace")
    if status != 0:
        failures.append(f"the program ended with {status}: {errors}")
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
