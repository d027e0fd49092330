"""The program as a screen reader sees it: started on a display and session bus
of its own (see `isolated`), on a fresh profile, read through AT-SPI and driven
with real keys (xdotool through the XTEST extension)."""

import os
import shutil
import signal
import subprocess
import tempfile
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

BUILD = os.environ.get("LECTAVOX_BUILD_DIR", os.path.join(os.path.dirname(__file__), "..", "..", "build"))

Role = Atspi.Role
State = Atspi.StateType


class Failure(AssertionError):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def pump(seconds=0.0):
    """Serves the AT-SPI events for a while (they arrive through the GLib loop)."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while True:
        while context.pending():
            context.iteration(False)
        if time.monotonic() >= end:
            return
        time.sleep(0.02)


def wait_for(predicate, timeout, what):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        pump()
        value = predicate()
        if value:
            return value
        time.sleep(0.05)
    raise Failure("timed out after %.0f s waiting for %s" % (timeout, what))


def role_of(acc):
    return acc.get_role_name()


def states(acc):
    return set(acc.get_state_set().get_states())


def label_of(acc):
    """The text of the label that names `acc` (its labelled-by relation), or None."""
    for rel in acc.get_relation_set():
        if rel.get_relation_type() == Atspi.RelationType.LABELLED_BY and rel.get_n_targets() > 0:
            return rel.get_target(0).get_name()
    return None


def spoken_name(acc):
    """What a screen reader says for a control: its name, or the label's for a combo box
    (whose name is its value on this desktop, the label relation naming it)."""
    if acc.get_role() == Role.COMBO_BOX:
        return (label_of(acc) or "").rstrip(":")
    return acc.get_name()


def text_of(acc):
    t = acc.get_text_iface() if hasattr(acc, "get_text_iface") else acc
    return Atspi.Text.get_text(t, 0, Atspi.Text.get_character_count(t))


def walk(acc, depth=0, skip_lists=True):
    """Every object below `acc` (the entries of a combo box's list are left out)."""
    yield acc, depth
    if skip_lists and acc.get_role() == Role.COMBO_BOX:
        return
    for i in range(acc.get_child_count()):
        child = acc.get_child_at_index(i)
        if child is not None:
            yield from walk(child, depth + 1, skip_lists)


def start_display():
    """An X server of our own; returns the process and its display name."""
    r, w = os.pipe()
    # -noreset: by default the server resets when its last client leaves, and a client
    # connecting meanwhile is refused.
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", "1280x900x24", "-nolisten", "tcp",
                             "-noreset"],
                            pass_fds=(w,), stderr=subprocess.DEVNULL)
    os.close(w)
    number = b""
    with os.fdopen(r, "rb") as f:
        while not number.endswith(b"\n"):
            c = f.read(1)
            check(c, "Xvfb did not start")
            number += c
    display = ":" + number.decode().strip()
    env = dict(os.environ, DISPLAY=display)
    env.pop("XAUTHORITY", None)
    wait_for(lambda: subprocess.run(["xdotool", "getdisplaygeometry"], env=env, capture_output=True).returncode == 0,
             10, "the X server on " + display)
    return xvfb, display


def isolated(argv):
    """Runs `argv` (this script again) with a display, runtime folder and session bus of its
    own: the accessibility bus that the session bus starts then lives on them too, so that
    cases running side by side never share one."""
    xvfb, display = start_display()
    runtime = tempfile.mkdtemp(prefix="lectavox-a11y-run-")
    try:
        env = dict(os.environ, DISPLAY=display, XDG_RUNTIME_DIR=runtime, LECTAVOX_A11Y_ISOLATED="1")
        env.pop("XAUTHORITY", None)  # the outer server's; this one needs none
        return subprocess.call(["dbus-run-session", "--"] + argv, env=env)
    finally:
        # Services the bus started for the case (a speech server spawned by Orca) go with it.
        subprocess.run(["pkill", "-f", runtime], check=False)
        xvfb.terminate()
        xvfb.wait(10)
        shutil.rmtree(runtime, ignore_errors=True)


class Session:
    """One run of the program: display, profile, process and its AT-SPI application."""

    def __init__(self, settings=None, profile=None):
        self.root = profile or tempfile.mkdtemp(prefix="lectavox-a11y-")
        self.own_profile = profile is None
        self.settings = settings or {}
        self.program = None
        self.app = None
        self.window = None
        self.listeners = []

    # ---- start and stop ----
    def __enter__(self):
        try:
            self.start_program()
        except BaseException:
            self.__exit__()
            raise
        return self

    def __exit__(self, *exc):
        self.stop_program()
        if self.own_profile and not os.environ.get("KEEP_ORCA_HOME"):
            shutil.rmtree(self.root, ignore_errors=True)
        return False

    def env(self):
        env = dict(os.environ)
        env.update({
            "HOME": self.root,
            "XDG_CONFIG_HOME": os.path.join(self.root, "config"),
            "XDG_DATA_HOME": os.path.join(self.root, "data"),
            "XDG_RUNTIME_DIR": os.path.join(self.root, "runtime"),
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
            "QT_QPA_PLATFORM": "xcb",
        })
        env.pop("QT_ACCESSIBILITY", None)
        return env

    def write_settings(self):
        if not self.settings:
            return
        folder = os.path.join(self.root, "config", "QuillonTech")
        os.makedirs(folder, mode=0o700, exist_ok=True)
        path = os.path.join(folder, "user.reg")
        if os.path.exists(path):
            return  # a second start keeps what the first one saved
        lines = ["REGEDIT4", "", "[HKEY_CURRENT_USER\\Software\\QuillonTech\\Lectavox]"]
        for k, v in self.settings.items():
            lines.append('"%s"="%s"' % (k, str(v).lower() if isinstance(v, bool) else v))
        with open(path, "w", encoding="utf-8") as f:
            f.write("\r\n".join(lines) + "\r\n")

    def start_program(self):
        for d in ("config", "data", "runtime"):
            os.makedirs(os.path.join(self.root, d), mode=0o700, exist_ok=True)
        self.write_settings()
        self.log = open(os.path.join(self.root, "program.log"), "wb")
        self.program = subprocess.Popen([os.path.join(BUILD, "lectavox")], env=self.env(), stdout=self.log,
                                        stderr=subprocess.STDOUT)
        self.app = wait_for(self.find_app, 60, "the program on the accessibility bus")
        check(self.program.poll() is None, "the program ended at its start: " + self.log_tail())
        self.window = wait_for(lambda: self.find_in(self.app, Role.FRAME, "Lectavox", depth=1), 60, "the main window")
        self.editor = wait_for(lambda: self.find(Role.TEXT, prefix="Article: "), 30, "the article's text")
        self.activate()
        wait_for(lambda: State.ACTIVE in states(self.window), 30, "the window to become active")

    def x_window(self):
        out = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.program.pid), "--name", "^Lectavox$"],
                             capture_output=True, text=True).stdout.split()
        return out[0] if out else None

    def activate(self):
        """Gives the window the keyboard, as a window manager does when a program starts
        (this display has none)."""
        wid = wait_for(self.x_window, 30, "the main window on the display")
        subprocess.run(["xdotool", "windowfocus", "--sync", wid], check=True)
        pump(0.2)

    def deactivate(self):
        """Takes the keyboard away from the program (as when the user turns to another window)."""
        subprocess.run(["xdotool", "windowfocus", "--sync", "0"] , check=False)
        pump(0.2)

    def stop_program(self):
        for listener, kinds in self.listeners:
            for k in kinds:
                listener.deregister(k)
        self.listeners = []
        if self.program and self.program.poll() is None:
            self.program.send_signal(signal.SIGTERM)
            try:
                self.program.wait(20)
            except subprocess.TimeoutExpired:
                self.program.kill()
                self.program.wait()
        self.program = None
        if getattr(self, "log", None):
            self.log.close()

    def log_tail(self):
        self.log.flush()
        with open(self.log.name, "rb") as f:
            return f.read()[-2000:].decode(errors="replace")

    def find_app(self):
        check(self.program.poll() is None,
              "the program ended (%s) at its start: %s" % (self.program.returncode, self.log_tail()))
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            a = desktop.get_child_at_index(i)
            if a is not None and a.get_process_id() == self.program.pid:
                return a
        return None

    # ---- finding things ----
    def find_in(self, root, role, name=None, prefix=None, depth=None):
        for acc, d in walk(root):
            if depth is not None and d > depth:
                continue
            if acc.get_role() != role:
                continue
            n = acc.get_name() or ""
            if name is not None and n != name:
                continue
            if prefix is not None and not n.startswith(prefix):
                continue
            return acc
        return None

    def find(self, role, name=None, prefix=None):
        return self.find_in(self.window, role, name, prefix)

    def find_all(self, role, root=None):
        return [a for a, _ in walk(root or self.window) if a.get_role() == role]

    def focused_or_none(self):
        for root in [self.app]:
            for acc, _ in walk(root):
                if State.FOCUSED in states(acc) and acc.get_role() not in (Role.FRAME, Role.WINDOW, Role.DIALOG):
                    return acc
        return None

    def focused(self, timeout=5):
        return wait_for(self.focused_or_none, timeout, "a focused control")

    # ---- keys ----
    def keys(self, *keys, delay_ms=40):
        subprocess.run(["xdotool", "key", "--delay", str(delay_ms)] + list(keys), check=True)
        pump(0.15)

    def type(self, text):
        subprocess.run(["xdotool", "type", "--delay", "30", text], check=True)
        pump(0.15)

    # ---- events ----
    def listen(self, *kinds):
        """Records the events of the given kinds from this program: a list of
        (type, source role, source name, detail1, any_data)."""
        got = []
        pid = self.program.pid

        def on_event(e):
            try:
                if e.source.get_process_id() != pid:
                    return
                got.append((e.type, e.source.get_role(), e.source.get_name(), e.detail1,
                            e.any_data if isinstance(e.any_data, (str, int)) else None))
            except GLib.Error:
                pass

        listener = Atspi.EventListener.new(on_event)
        for k in kinds:
            listener.register(k)
        self.listeners.append((listener, kinds))
        return got
