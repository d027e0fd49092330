"""The main window with a screen reader's eyes and the keyboard alone.

Run one case:  python3 window_tests.py CASE
(every case has its own display, session bus and profile)."""

import os
import pty
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import tty
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from atspi_session import (BUILD, Atspi, Failure, Role, Session, State, check, isolated, label_of,  # noqa: E402
                           pump, role_of, spoken_name, states, text_of, wait_for, walk)
from gi.repository import Gio, GLib  # noqa: E402

WELCOME = "Article: Welcome to Lectavox"


def focus_events(events):
    return [(r, n) for kind, r, n, d, _ in events if kind == "object:state-changed:focused" and d == 1]


def wait_focus(session, events, role, name, timeout=10):
    """Waits for a focus event on (role, name): what a screen reader announces."""
    return wait_for(lambda: (role, name) in focus_events(events), timeout,
                    "the focus on %s %r (focus went to %s)" % (role.value_nick, name, focus_events(events)[-3:]))


def status_texts(events):
    return [data for kind, r, n, d, data in events
            if kind == "object:text-changed:insert" and r == Role.LABEL and data]


def key_bindings(item):
    return [Atspi.Action.get_key_binding(item, i) for i in range(Atspi.Action.get_n_actions(item))]


# ---- the first start: names, roles, order ------------------------------------------------------

CONTROLS = [
    # role, what a screen reader says, the label that names it, description pattern
    (Role.TEXT, "Title", "Title:", None),
    (Role.COMBO_BOX, "Voice", "Voice:", None),
    (Role.SLIDER, "Pitch", "Pitch:", r"^Pitch -?\d+ of \d+$"),
    (Role.SLIDER, "Speed", "Speed:", r"^Speed -?\d+ of \d+$"),
    (Role.SLIDER, "Volume", "Volume:", r"^Volume \d+ of 255$"),
    (Role.PUSH_BUTTON, "Speak the current article", None, None),
    (Role.PUSH_BUTTON, "Speak the current article to a file", None, None),
    (Role.PUSH_BUTTON, "Delete", None, None),
    (Role.PUSH_BUTTON, "Speak all articles", None, None),
    (Role.TEXT, WELCOME, None, None),
    (Role.LABEL, "1 article", None, None),
]

TAB_ROUND = [(Role.TEXT, "Title"), (Role.COMBO_BOX, "Voice"), (Role.SLIDER, "Pitch"), (Role.SLIDER, "Speed"),
             (Role.SLIDER, "Volume"), (Role.PUSH_BUTTON, "Speak the current article"),
             (Role.PUSH_BUTTON, "Speak the current article to a file"), (Role.PUSH_BUTTON, "Delete"),
             (Role.TEXT, WELCOME)]


def showing_controls(s):
    """(object, role, spoken name, label, description, focusable) of every control on screen."""
    out = []
    for acc, _ in walk(s.window):
        st = states(acc)
        if State.SHOWING not in st or acc.get_role() in (Role.FILLER, Role.PANEL, Role.SCROLL_BAR, Role.FRAME):
            continue
        if acc.get_role() in (Role.MENU_BAR, Role.MENU_ITEM, Role.MENU, Role.SEPARATOR):
            continue  # the menus are checked by their keys
        out.append((acc, acc.get_role(), spoken_name(acc), label_of(acc), acc.get_description(), State.FOCUSABLE in st))
    return out


def tab_round(s, events):
    """Ctrl+Tab out of the text, then Tab around the window until the text again."""
    seen = []
    for i in range(len(TAB_ROUND) + 3):
        del events[:]
        s.keys("ctrl+Tab" if i == 0 else "Tab")
        f = s.focused()
        seen.append((f.get_role(), spoken_name(f)))
        if seen[-1] == (Role.TEXT, WELCOME):
            break
    return seen


def check_menu_items(items, path, lines, only_showing, recurse=True):
    letters = {}
    for item in items:
        if item is None or item.get_role() == Role.SEPARATOR:
            continue
        if only_showing and State.SHOWING not in states(item):
            continue  # hidden by the program's switches
        name = item.get_name()
        keys = [k for k in key_bindings(item) if k]
        lines.append("%s%s  [%s]" % ("  " * len(path), name, ", ".join(keys)))
        check(keys, "the menu item %s has no key" % " > ".join(path + [name]))
        for k in keys:
            if re.fullmatch(r"Alt\+\w", k, re.IGNORECASE):
                letter = k[-1].lower()
                check(letter not in letters, "%s: %r and %r share Alt+%s" % (" > ".join(path), letters.get(letter),
                                                                             name, letter))
                letters[letter] = name
        popup = item.get_child_at_index(0) if item.get_child_count() else None
        if recurse and popup is not None and name != "Insert Voice Change":  # more voices than letters: found by typing
            check_menu_items([popup.get_child_at_index(j) for j in range(popup.get_child_count())], path + [name],
                             lines, False)


def check_menus(s):
    """Goes through the menu bar with F10 and the arrow keys, as a user does: every item
    shown has a key, and the Alt letters are unique in each menu. Returns the menus as text."""
    lines = []
    bar = s.find(Role.MENU_BAR)
    check(bar is not None, "no menu bar")
    top = [bar.get_child_at_index(i) for i in range(bar.get_child_count())]
    check_menu_items(top, ["menu bar"], lines, False, recurse=False)
    s.keys("F10")
    opened = []
    for _ in range(len(top) + 1):
        current = wait_for(lambda: [m for m in top if State.FOCUSED in states(m)], 5, "a focused menu")[0]
        if opened and current.get_name() == opened[0]:
            break
        opened.append(current.get_name())
        popup = wait_for(lambda: current.get_child_count() and State.SHOWING in states(current.get_child_at_index(0))
                         and current.get_child_at_index(0), 5, "the %s menu to open" % current.get_name())
        lines.append("%s:" % current.get_name())
        check_menu_items([popup.get_child_at_index(j) for j in range(popup.get_child_count())], [current.get_name()],
                         lines, True)
        s.keys("Right")
    s.keys("Escape", "Escape")
    check(opened[:4] == ["File", "Edit", "Options", "Speak"], "the arrow keys opened the menus %s" % opened)
    return lines


def case_first_start(artefact_dir):
    with Session() as s:
        events = s.listen("object:state-changed:focused")
        # The focus is in the text from the start.
        f = s.focused()
        check((f.get_role(), f.get_name()) == (Role.TEXT, WELCOME),
              "the focus starts on %s %r, not in the article" % (role_of(f), f.get_name()))

        controls = showing_controls(s)
        for role, name, label, description in CONTROLS:
            match = [c for c in controls if c[1] == role and c[2] == name]
            check(match, "no %s named %r (there are: %s)" % (role.value_nick, name,
                                                             [(c[1].value_nick, c[2]) for c in controls]))
            acc, _, _, lab, desc, _ = match[0]
            if label:
                check(lab == label, "%r is labelled %r, not by %r" % (name, lab, label))
            if description:
                check(re.match(description, desc or ""), "%r describes itself as %r" % (name, desc))
        for acc, role, name, lab, desc, focusable in controls:
            if focusable:
                check(name, "a focusable %s has no name" % role.value_nick)
        check(not any(c[5] for c in controls if c[0].get_parent() and c[0].get_parent().get_role() == Role.TOOL_BAR),
              "a toolbar button takes the focus")

        seen = tab_round(s, events)
        check(seen == TAB_ROUND, "Tab goes round the window as %s" % [(r.value_nick, n) for r, n in seen])
        del events[:]
        s.keys("ctrl+shift+Tab")
        f = s.focused()
        check((f.get_role(), f.get_name()) == (Role.PUSH_BUTTON, "Delete"),
              "Ctrl+Shift+Tab from the text goes to %s %r" % (role_of(f), f.get_name()))
        s.keys("Tab")
        wait_for(lambda: s.focused().get_name() == WELCOME, 5, "the focus back in the text")

        # Tab is typed into the text.
        before = text_of(s.editor)
        s.keys("ctrl+Home", "Tab")
        after = wait_for(lambda: text_of(s.editor) if text_of(s.editor) != before else None, 5, "the tab in the text")
        check(after == "\t" + before, "Tab did not type a tab at the caret")
        s.keys("ctrl+z")

        # F10 opens the menu bar, Shift+F10 and the Menu key the text's menu with its first item.
        for keys, role, name in (("F10", Role.MENU_ITEM, "File"), ("shift+F10", Role.MENU_ITEM, "New Article"),
                                 ("Menu", Role.MENU_ITEM, "New Article")):
            del events[:]
            s.keys(keys)
            wait_focus(s, events, role, name)
            s.keys("Escape")
            if keys == "F10":
                s.keys("Escape")
            wait_for(lambda: s.focused().get_name() == WELCOME, 5, "the focus back in the text after " + keys)

        menus = check_menus(s)

        with open(os.path.join(artefact_dir, "screen-reader-first-start.txt"), "w", encoding="utf-8") as out:
            out.write("What a screen reader finds in the window at the first start\n\n")
            out.write("Focus at start: text %r\n\nControls (role | name | label | description | takes focus):\n" % WELCOME)
            for acc, role, name, lab, desc, focusable in controls:
                out.write("  %s | %s | %s | %s | %s\n" % (role.value_nick, name, lab or "-", desc or "-",
                                                          "yes" if focusable else "no"))
            out.write("\nCtrl+Tab from the text, then Tab:\n")
            for r, n in seen:
                out.write("  %s %s\n" % (r.value_nick, n))
            out.write("\nMenus (item [keys]):\n")
            out.write("\n".join("  " + line for line in menus) + "\n")

    # A later start puts the focus in the text again.
    profile = tempfile.mkdtemp(prefix="lectavox-a11y-")
    with Session(profile=profile) as s:
        pass
    with Session(profile=profile) as s:
        f = s.focused()
        check(f.get_role() == Role.TEXT and f.get_name().startswith("Article: "),
              "at the second start the focus is on %s %r" % (role_of(f), f.get_name()))


# ---- a reading ---------------------------------------------------------------------------------

def reading_events(s):
    return s.listen("object:text-changed:insert", "object:text-caret-moved", "object:text-selection-changed",
                    "object:state-changed:focused")


def start_reading(s, events):
    s.keys("ctrl+F3")
    wait_for(lambda: any(t.startswith("Article 1 of 1") for t in status_texts(events)), 30,
             "the status line to say the reading started (it said %s)" % status_texts(events))


def stop_reading(s, events):
    s.keys("ctrl+F10")
    wait_for(lambda: status_texts(events) and status_texts(events)[-1] == "1 article", 30,
             "the status line to say the reading ended (it said %s)" % status_texts(events)[-3:])


def editor_moves(events):
    return [e for e in events if e[0] in ("object:text-caret-moved", "object:text-selection-changed")
            and e[1] == Role.TEXT and e[2].startswith("Article: ")]


def case_reading_keeps_text():
    with Session() as s:
        events = reading_events(s)
        text = text_of(s.editor)
        title = s.find(Role.TEXT, "Title")
        title_text = text_of(title)
        start_reading(s, events)
        check(State.EDITABLE not in states(s.editor), "the text can be changed while it is read")
        del events[:]
        # Looking for Stop with the keys: Tab, Space, letters, Backspace, Enter.
        s.keys("Tab", "space", "x", "BackSpace", "Return", "Delete")
        s.type("typed while reading")
        pump(2)
        check(text_of(s.editor) == text, "keys typed during the reading changed the text")
        check(text_of(title) == title_text, "keys typed during the reading changed the title")
        f = s.focused()
        check(f.get_name() == WELCOME, "Tab during the reading moved the focus to %s %r" % (role_of(f), f.get_name()))
        # A screen reader is running: the highlight moves neither caret nor selection.
        check(len(editor_moves(events)) <= 1, "the highlight moved the caret %d times" % len(editor_moves(events)))
        # A speed or pitch change by its shortcut is heard.
        del events[:]
        s.keys("ctrl+s")
        wait_for(lambda: any(re.match(r"^Speed \d+ of \d+$", t) for t in status_texts(events)), 20,
                 "the speed change in the status line (it said %s)" % status_texts(events))
        del events[:]
        s.keys("ctrl+p")
        wait_for(lambda: any(re.match(r"^Pitch -?\d+ of \d+$", t) for t in status_texts(events)), 20,
                 "the pitch change in the status line (it said %s)" % status_texts(events))
        stop_reading(s, events)
        wait_for(lambda: State.EDITABLE in states(s.editor), 10, "the text to be editable again")
        check(text_of(s.editor) == text, "the text changed")
        s.keys("ctrl+End")
        s.type("!")
        wait_for(lambda: text_of(s.editor) == text + "!", 5, "typing to work again after the reading")


def case_braille_caret_follows():
    with Session(settings={"CaretFollowsSpokenWord": True}) as s:
        events = reading_events(s)
        start_reading(s, events)
        del events[:]
        pump(7)  # with a screen reader listening, the voice starts after the reading's announcement
        moves = len(editor_moves(events))
        stop_reading(s, events)
        check(moves >= 5, "with the braille option the caret followed the words %d times in 7 s" % moves)


# ---- files and notifications -------------------------------------------------------------------

NOTIFICATIONS_XML = """<node><interface name="org.freedesktop.Notifications">
<method name="Notify"><arg type="s" direction="in"/><arg type="u" direction="in"/><arg type="s" direction="in"/>
<arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="as" direction="in"/>
<arg type="a{sv}" direction="in"/><arg type="i" direction="in"/><arg type="u" direction="out"/></method>
<method name="GetCapabilities"><arg type="as" direction="out"/></method>
<method name="GetServerInformation"><arg type="s" direction="out"/><arg type="s" direction="out"/>
<arg type="s" direction="out"/><arg type="s" direction="out"/></method>
</interface></node>"""


def serve(xml, path, name, on_call, what):
    """Serves the interface `xml` at `path` under the bus name `name` on this session bus."""
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    node = Gio.DBusNodeInfo.new_for_xml(xml)
    bus.register_object(path, node.interfaces[0], on_call, None, None)
    owned = []
    Gio.bus_own_name_on_connection(bus, name, Gio.BusNameOwnerFlags.NONE, lambda *a: owned.append(True), None)
    wait_for(lambda: owned, 10, what)


def notification_server(capabilities=("body",)):
    """The desktop's notification server on this session bus, keeping what it is sent."""
    got = []

    def on_call(conn, sender, path, iface, method, params, invocation):
        if method == "Notify":
            got.append(params.unpack())
            invocation.return_value(GLib.Variant("(u)", (len(got),)))
        elif method == "GetCapabilities":
            invocation.return_value(GLib.Variant("(as)", (list(capabilities),)))
        else:
            invocation.return_value(GLib.Variant("(ssss)", ("test", "lectavox", "1", "1.2")))

    serve(NOTIFICATIONS_XML, "/org/freedesktop/Notifications", "org.freedesktop.Notifications", on_call,
          "the notification server's name")
    return got


def press(acc):
    """Activates a control the way a screen reader's command does (no focus needed)."""
    Atspi.Action.do_action(acc, 0)
    pump(0.2)


def case_file_written():
    notes = notification_server()
    root = tempfile.mkdtemp(prefix="lectavox-out-")
    out = os.path.join(root, "audio folder")
    os.makedirs(out)
    with Session(settings={"ShowOutputDirectoryConfirmation": False, "PromptOnOverwriteAudioFile": False,
                           "OUT_Directory": out}) as s:
        events = s.listen("object:text-changed:insert")
        button = s.find(Role.PUSH_BUTTON, "Speak the current article to a file")
        # In front: the status line tells, no notification.
        press(button)
        said = wait_for(lambda: [t for t in status_texts(events) if t.startswith("Saved ")], 60,
                        "the status line to name the written file (it said %s)" % status_texts(events)[-3:])
        files = os.listdir(out)
        check(len(files) == 1, "the folder holds %s" % files)
        check(said[-1] == "Saved %s in %s" % (files[0], out), "the status line said %r" % said[-1])
        wait_for(lambda: State.ENABLED in states(button), 30, "the end of the run")
        pump(1)
        check(not notes, "a notification went out while the window was in front: %s" % notes)

        # In the background: a notification with the file's name and folder.
        s.deactivate()
        wait_for(lambda: State.ACTIVE not in states(s.window), 10, "the window to lose the keyboard")
        press(button)
        wait_for(lambda: notes, 60, "a notification of the written file")
        app, _, _, summary, body = notes[0][:5]
        check(app == "Lectavox" and summary == "File written", "the notification said %r / %r" % (app, summary))
        newest = max((os.path.join(out, f) for f in os.listdir(out)), key=os.path.getmtime)
        check(os.path.basename(newest) in body and out in body, "the notification's text %r lacks the file" % body)
        wait_for(lambda: State.ENABLED in states(button), 30, "the end of the second run")

    # An error met in the background also goes out as a notification.
    del notes[:]
    missing = os.path.join(root, "gone")
    with Session(settings={"ShowOutputDirectoryConfirmation": False, "OUT_Directory": missing}) as s:
        s.deactivate()
        wait_for(lambda: State.ACTIVE not in states(s.window), 10, "the window to lose the keyboard")
        press(s.find(Role.PUSH_BUTTON, "Speak the current article to a file"))
        wait_for(lambda: notes, 30, "a notification of the error")
        check(missing in notes[0][4] and "does not exist" in notes[0][4], "the error notification said %r" % notes[0][4])
        check(notes[0][6].get("urgency") == 2, "an error is not sent as critical: %s" % notes[0][6])
        check(s.find(Role.ALERT) or s.find_in(s.app, Role.ALERT), "the error's message box is not there as well")


FILE_MANAGER_XML = """<node><interface name="org.freedesktop.FileManager1">
<method name="ShowItems"><arg type="as" direction="in"/><arg type="s" direction="in"/></method>
</interface></node>"""


def file_manager():
    """The desktop's file manager on this session bus, keeping the files it is asked to show."""
    shown = []

    def on_call(conn, sender, path, iface, method, params, invocation):
        shown.extend(params.unpack()[0])
        invocation.return_value(None)

    serve(FILE_MANAGER_XML, "/org/freedesktop/FileManager1", "org.freedesktop.FileManager1", on_call,
          "the file manager's name")
    return shown


def desktop_action(name, files, home):
    """Starts the desktop entry's action `name` on `files`, as a file manager does."""
    entry = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "packaging",
                         "com.quillontech.Lectavox.desktop")
    section, command = None, None
    with open(entry, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if line.startswith("["):
                section = line
            elif section == "[Desktop Action %s]" % name and line.startswith("Exec="):
                command = line[len("Exec="):].split()
    check(command, "the desktop entry has no action " + name)
    argv = []
    for word in command:
        argv += files if word == "%F" else [os.path.join(BUILD, "lectavox") if word == "lectavox" else word]
    env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"),
               XDG_DATA_HOME=os.path.join(home, "data"))
    return subprocess.Popen(argv, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


def case_convert_action_notifies():
    """The desktop's "Convert to MP3" puts the result beside the document and says so in a
    notification whose "Open folder" shows the file in the file manager; an error is said too."""
    notes = notification_server(capabilities=("body", "actions"))
    shown = file_manager()
    root = tempfile.mkdtemp(prefix="lectavox-action-")
    docs = os.path.join(root, "My texts")
    os.makedirs(docs)
    letter = os.path.join(docs, "letter.txt")
    with open(letter, "w", encoding="utf-8") as f:
        f.write("Dear reader, this letter was read aloud.")
    run = desktop_action("ConvertToMp3", [letter], os.path.join(root, "home"))
    wait_for(lambda: notes, 60, "a notification of the conversion")
    app, _, _, summary, body, actions, hints = notes[0][:7]
    result = os.path.join(docs, "letter.mp3")
    check(os.path.getsize(result) > 1000, "no MP3 beside the document")
    check(not os.path.exists(os.path.join(root, "home", "Music")), "the music folder was made as well")
    check((app, summary) == ("Lectavox", "Converted to MP3"), "the notification said %r / %r" % (app, summary))
    check(body == "letter.mp3 in " + docs, "the notification's text was %r" % body)
    check("Open folder" in actions[1::2], "the notification offers %s" % actions)
    check(hints.get("urgency") == 1, "a finished file is not a normal notification: %s" % hints)
    pump(1)
    check(run.poll() is None, "the program did not wait for the notification's answer")
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    bus.emit_signal(None, "/org/freedesktop/Notifications", "org.freedesktop.Notifications", "ActionInvoked",
                    GLib.Variant("(us)", (1, actions[actions.index("Open folder") - 1])))
    wait_for(lambda: shown, 30, "the file manager to be asked to show the file")
    check(shown == ["file://" + urllib.parse.quote(result)], "the file manager was asked to show %s" % shown)
    check(run.wait(30) == 0, "the conversion ended with %s" % run.returncode)

    # A failure: the error, as a critical notification with nothing to open; no wait.
    del notes[:]
    empty = os.path.join(docs, "empty.txt")
    open(empty, "w").close()
    run = desktop_action("ConvertToMp3", [empty], os.path.join(root, "home"))
    wait_for(lambda: notes, 60, "a notification of the failure")
    _, _, _, summary, body, actions, hints = notes[0][:7]
    check(summary == "Conversion failed" and "empty.txt" in body, "the failure's notification said %r / %r" % (summary, body))
    check(hints.get("urgency") == 2 and not actions, "the failure's notification: %s, actions %s" % (hints, actions))
    check(run.wait(30) == 1, "the failed conversion ended with %s" % run.returncode)
    shutil.rmtree(root, ignore_errors=True)


# ---- dialogs -------------------------------------------------------------------------------------

def menu_letter(item):
    """The Alt letter of a menu item, from what it tells assistive technologies."""
    for k in key_bindings(item):
        if re.fullmatch(r"Alt\+\w", k, re.IGNORECASE):
            return k[-1].lower()
    raise Failure("%r has no Alt letter" % item.get_name())


def case_dialog_fields_are_named():
    with Session() as s:
        def to_file():
            # A modal window answers no AT-SPI action until it closes: the keys open it.
            Atspi.Component.grab_focus(s.find(Role.PUSH_BUTTON, "Speak the current article to a file"))
            pump(0.3)
            s.keys("space")

        def user_pause():
            edit = s.find(Role.MENU_ITEM, "Edit")
            pause = s.find_in(edit, Role.MENU_ITEM, "Insert Pause")
            user = s.find_in(pause, Role.MENU_ITEM, "User Defined")
            s.keys("alt+" + menu_letter(edit))
            wait_for(lambda: State.SHOWING in states(pause), 5, "the Edit menu to open")
            s.keys(menu_letter(pause))
            wait_for(lambda: State.SHOWING in states(user), 5, "the Insert Pause menu to open")
            s.keys(menu_letter(user))

        for opener, title, field, label in ((to_file, "Confirm Output Directory", "Directory", "Directory:"),
                                            (user_pause, "User Defined Pause", "Pause in seconds",
                                             "Pause (in seconds):")):
            opener()
            dialog = wait_for(lambda: s.find_in(s.app, Role.DIALOG, title), 10, "the %s window" % title)
            edit = s.find_in(dialog, Role.TEXT)
            check(edit is not None and edit.get_name() == field, "the field of %s is named %r" % (
                title, edit and edit.get_name()))
            check(label_of(edit) == label, "the field of %s is labelled %r" % (title, label_of(edit)))
            s.keys("Escape")
            wait_for(lambda: not s.find_in(s.app, Role.DIALOG, title), 10, "the %s window to close" % title)
            s.activate()  # what the window manager does when a dialog closes


def case_batch_converter_is_named():
    """The batch converter, opened by its menu keys: every control says what it is, the combo
    boxes and fields by their labels."""
    with Session() as s:
        file = s.find(Role.MENU_ITEM, "File")
        item = s.find_in(file, Role.MENU_ITEM, "Batch File Converter")
        s.keys("alt+" + menu_letter(file))
        wait_for(lambda: State.SHOWING in states(item), 5, "the File menu to open")
        s.keys(menu_letter(item))
        dialog = wait_for(lambda: s.find_in(s.app, Role.DIALOG, "Batch File Converter"), 10, "the converter window")
        controls = {}
        for acc, _ in walk(dialog):
            st = states(acc)
            if State.SHOWING in st and State.FOCUSABLE in st and acc.get_role() in (
                    Role.COMBO_BOX, Role.TEXT, Role.PUSH_BUTTON, Role.CHECK_BOX, Role.TREE_TABLE, Role.TREE, Role.TABLE,
                    Role.LIST):
                controls[(acc.get_role(), spoken_name(acc))] = acc
        unnamed = [str(role) for role, name in controls if not name]
        check(not unnamed, "controls without a name: %s" % unnamed)
        expected = {(Role.COMBO_BOX, "Audio File Format"), (Role.COMBO_BOX, "Audio Quality"),
                    (Role.COMBO_BOX, "Voice Selection"), (Role.COMBO_BOX, "Voice"), (Role.COMBO_BOX, "PDF Text Encoding"),
                    (Role.TEXT, "Output Directory:"), (Role.TREE, "Files to convert"),
                    (Role.PUSH_BUTTON, "Convert"), (Role.PUSH_BUTTON, "Add Files")}
        missing = expected - set(controls)
        check(not missing, "not found by these names: %s (found %s)" % (missing, sorted(controls, key=str)))
        s.keys("Escape")
        wait_for(lambda: not s.find_in(s.app, Role.DIALOG, "Batch File Converter"), 10, "the converter to close")


def case_clipboard_prompt_is_named():
    """A copy in another program brings up the clipboard prompt: its buttons and options say
    what they are; Escape cancels it."""
    with Session(settings={"CB_PromptDelay": 120, "ShowClipboardPromptDetail": True}) as s:
        owner = subprocess.Popen(["xclip", "-quiet", "-selection", "clipboard"], stdin=subprocess.PIPE,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=s.env())
        try:
            owner.stdin.write(b"A text copied in another program, long enough to be offered.")
            owner.stdin.close()
            prompt = wait_for(lambda: s.find_in(s.app, Role.DIALOG, "Lectavox"), 20, "the clipboard prompt")

            def controls():
                found = {}
                for acc, _ in walk(prompt):
                    st = states(acc)
                    if State.SHOWING in st and State.FOCUSABLE in st:
                        found[(acc.get_role(), spoken_name(acc))] = acc
                return found

            wanted = {(Role.PUSH_BUTTON, "New"), (Role.PUSH_BUTTON, "Append"), (Role.PUSH_BUTTON, "Cancel"),
                      (Role.PUSH_BUTTON, "Hide Detail <<"), (Role.CHECK_BOX, "Watch Clipboard"),
                      (Role.SPIN_BUTTON, "Ignore Clipboard Text less than"), (Role.SPIN_BUTTON, "Display Prompt for"),
                      (Role.PUSH_BUTTON, "More Info")}
            try:
                wait_for(lambda: wanted <= set(controls()), 10, "the prompt's controls")
            except Failure:
                raise Failure("not found by these names: %s (found %s)" % (sorted(wanted - set(controls()), key=str),
                                                                           sorted(controls(), key=str)))
            unnamed = [str(role) for role, name in controls() if not name]
            check(not unnamed, "controls without a name: %s" % unnamed)
            Atspi.Component.grab_focus(controls()[(Role.PUSH_BUTTON, "New")])
            wait_for(lambda: spoken_name(s.focused()) == "New", 5, "the focus on New")
            s.keys("Escape")
            wait_for(lambda: State.SHOWING not in states(prompt), 10, "the prompt to close")
        finally:
            owner.kill()
            owner.wait()


def check_window_named(s, menu_caption, item_caption, title, expected):
    """Opens a window by its menu keys and checks that every control it shows says what it is
    and that the `expected` (role, name) pairs are there; Escape closes it."""
    menu = s.find(Role.MENU_ITEM, menu_caption)
    item = s.find_in(menu, Role.MENU_ITEM, item_caption)
    s.keys("alt+" + menu_letter(menu))
    wait_for(lambda: State.SHOWING in states(item), 5, "the %s menu to open" % menu_caption)
    s.keys(menu_letter(item))
    dialog = wait_for(lambda: s.find_in(s.app, Role.DIALOG, title), 10, "the %s window" % title)
    controls = {}
    for acc, _ in walk(dialog):
        st = states(acc)
        if State.SHOWING in st and State.FOCUSABLE in st and acc.get_role() not in (Role.TABLE_CELL,
                                                                                      Role.TABLE_COLUMN_HEADER):
            controls[(acc.get_role(), spoken_name(acc))] = acc
    unnamed = [str(role) for role, name in controls if not name]
    check(not unnamed, "%s: controls without a name: %s" % (title, unnamed))
    missing = expected - set(controls)
    check(not missing, "%s: not found by these names: %s (found %s)" % (title, missing, sorted(controls, key=str)))
    s.keys("Escape")
    wait_for(lambda: State.SHOWING not in states(dialog), 10, "the %s window to close" % title)
    s.activate()


def case_hotkey_and_shortcut_setup_are_named():
    """HotKey Setup and Shortcut Setup, opened by their menu keys: every control says what it
    is (the key lists by their row, the check boxes with their row), and Escape closes them."""
    with Session() as s:
        check_window_named(s, "Options", "HotKey Setup", "HotKey Setup",
                           {(Role.COMBO_BOX, "Import New"), (Role.COMBO_BOX, "Speak Text"), (Role.COMBO_BOX, "Proofread"),
                            (Role.COMBO_BOX, "Pause / Resume Speaking"), (Role.COMBO_BOX, "Stop Speaking"),
                            (Role.CHECK_BOX, "Import New Ctrl"), (Role.CHECK_BOX, "Proofread Shift"),
                            (Role.PUSH_BUTTON, "OK"), (Role.PUSH_BUTTON, "Cancel")})
        check_window_named(s, "Options", "Shortcut Setup", "Lectavox + Shortcuts",
                           {(Role.TREE, "Commands and their shortcuts"), (Role.PUSH_BUTTON, "Edit"),
                            (Role.PUSH_BUTTON, "Ok"), (Role.PUSH_BUTTON, "Cancel")})


def case_options_are_named():
    """Lectavox Options, opened by its menu keys: the first page's controls say what they are."""
    with Session() as s:
        check_window_named(s, "Options", "Lectavox Options", "Lectavox Options",
                           {(Role.RADIO_BUTTON, "Default"), (Role.RADIO_BUTTON, "Round Robin"),
                            (Role.CHECK_BOX, "Automatically Speak New Text"), (Role.CHECK_BOX, "Generate Default Article Titles"),
                            (Role.RADIO_BUTTON, "Multiple Files"), (Role.PUSH_BUTTON, "OK"), (Role.PUSH_BUTTON, "Cancel")})


def case_voice_options_are_named():
    """Voices and File Options, opened by its menu keys: the voice page's controls say what they are."""
    with Session() as s:
        check_window_named(s, "Options", "Voices and File Options", "Voices and File Options",
                           {(Role.COMBO_BOX, "Speech engines"), (Role.TREE, "Engines and voices"),
                            (Role.PUSH_BUTTON, "Set Default"), (Role.PUSH_BUTTON, "Test"),
                            (Role.SLIDER, "Speed"), (Role.PUSH_BUTTON, "OK"), (Role.PUSH_BUTTON, "Cancel")})


def case_pronunciation_editor_is_named():
    """The Pronunciation Editor, opened by its menu keys: its fields by their labels, its buttons
    by their captions, the lists by what they hold."""
    with Session() as s:
        check_window_named(s, "Options", "Pronunciation Editor", "Pronunciation Editor",
                           {(Role.TEXT, "Word:"), (Role.TEXT, "Pronunciation:"), (Role.CHECK_BOX, "Case Sensitive"),
                            (Role.COMBO_BOX, "Test Voice"), (Role.PUSH_BUTTON, "New"), (Role.PUSH_BUTTON, "Apply"),
                            (Role.PUSH_BUTTON, "Delete"), (Role.PUSH_BUTTON, "Test"), (Role.PUSH_BUTTON, "Done")})


def case_about_is_named():
    """Help > About Lectavox, opened by its menu keys: the details (a read-only document, which
    the toolkit shows as static text that takes the focus) by their label, and the Close
    button; Escape closes it."""
    with Session() as s:
        check_window_named(s, "Help", "About Lectavox", "About Lectavox",
                           {(Role.LABEL, "Engines and libraries:"), (Role.PUSH_BUTTON, "Close")})


def case_file_splitter_is_named():
    """The File Splitter Utility, opened by its menu keys: fields by their labels, the split
    methods and namings by their captions, the browse buttons by what they browse for."""
    with Session() as s:
        check_window_named(s, "File", "File Splitter Utility", "File Splitter Utility",
                           {(Role.TEXT, "Input File Path:"), (Role.TEXT, "Output File Directory:"),
                            (Role.TEXT, "Base Output Filename:"), (Role.SPIN_BUTTON, "Starting Output File Sequence Number:"),
                            (Role.SPIN_BUTTON, "Target Output File Size:"), (Role.RADIO_BUTTON, "By Output Target File Size"),
                            (Role.RADIO_BUTTON, "Sequence Number Before Filename"),
                            (Role.PUSH_BUTTON, "Browse for the input file"), (Role.PUSH_BUTTON, "Browse for the output folder"),
                            (Role.PUSH_BUTTON, "Preview"), (Role.PUSH_BUTTON, "Split"), (Role.PUSH_BUTTON, "Cancel")})


# ---- the article list ----------------------------------------------------------------------------

def article_items(s):
    lists = [a for a in s.find_all(Role.LIST) if a.get_name() == "Articles"]
    check(len(lists) == 1, "%d lists named Articles" % len(lists))
    items = [lists[0].get_child_at_index(i) for i in range(lists[0].get_child_count())]
    return [(i.get_name(), State.SELECTED in states(i)) for i in items if i.get_role() == Role.LIST_ITEM]


def case_article_list():
    with Session(settings={"ML_ListMode": 1}) as s:
        events = s.listen("object:state-changed:focused", "object:state-changed:selected")
        for words in ("Second article about rivers", "Third article about mountains"):
            s.keys("ctrl+n")
            wait_for(lambda: s.focused().get_name().startswith("Article: ") and not text_of(s.focused()), 10,
                     "the new article's empty text")
            s.type(words)
        items = wait_for(lambda: len(article_items(s)) == 3 and article_items(s), 10, "three articles in the list")
        titles = [t for t, _ in items]
        check(titles[0] == "Welcome to Lectavox", "the list's items are %s" % titles)
        check([sel for _, sel in items] == [False, False, True], "the selected articles are %s" % items)
        shown = s.focused().get_name()
        check(shown == "Article: " + titles[2], "the text shown is %r" % shown)

        # Shift+Tab goes to the list of titles; arrowing through it keeps the focus there.
        del events[:]
        s.keys("shift+Tab")
        combo = s.focused()
        check(combo.get_role() == Role.COMBO_BOX and spoken_name(combo) == "Article List",
              "Shift+Tab went to %s %r" % (role_of(combo), spoken_name(combo)))
        s.keys("Up")
        pump(0.5)
        check(s.focused().get_role() == Role.COMBO_BOX, "arrowing through the titles left the list")
        check(article_items(s)[1][1], "the article arrowed to is not the selected one: %s" % article_items(s))
        # A title chosen from the open list puts the focus in its text.
        del events[:]
        s.keys("alt+Down")
        pump(0.5)
        s.keys("Home", "Return")
        wait_focus(s, events, Role.TEXT, WELCOME)
        check(article_items(s)[0][1], "the chosen article is not the selected one: %s" % article_items(s))
        check(any(n == titles[0] for kind, r, n, d, _ in events if kind == "object:state-changed:selected" and d == 1),
              "no selection event for the chosen article")


# ---- with Orca ----------------------------------------------------------------------------------

def start_orca(home):
    """Orca on this display and bus, its speech written to a debug log (speech-dispatcher
    may say it too, on the tests' silent sound server). Orca writes its log through a
    terminal, which it writes to line by line (a file would hold lines back in a buffer)."""
    log = os.path.join(home, "orca.log")
    env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"),
               XDG_DATA_HOME=os.path.join(home, "data"))
    master, slave = pty.openpty()
    tty.setraw(slave)
    orca = subprocess.Popen(["orca", "--replace", "-u", os.path.join(home, "orca"), "--debug-file", "/dev/stdout"],
                            env=env, stdout=slave, stderr=subprocess.DEVNULL)
    os.close(slave)

    def copy():
        with open(log, "ab") as out:
            while True:
                try:
                    data = os.read(master, 65536)
                except OSError:
                    break
                if not data:
                    break
                out.write(data)
                out.flush()
        os.close(master)

    open(log, "wb").close()
    threading.Thread(target=copy, daemon=True).start()
    wait_for(lambda: orca.poll() is None and "Screen reader on." in spoken(log), 60, "Orca to start")
    return orca, log


def stop_orca(orca):
    """Ends Orca; one that does not end when asked (it can hang on its way out) is killed."""
    orca.terminate()
    try:
        orca.wait(20)
    except subprocess.TimeoutExpired:
        orca.kill()
        orca.wait(10)


def spoken(log, since=0):
    """What Orca said, from byte `since` of its log."""
    with open(log, "rb") as f:
        f.seek(since)
        text = f.read().decode(errors="replace")
    return [m.group(1) for m in re.finditer(r"SPEECH OUTPUT: '([^'\n]*)'", text)]


def case_orca_is_quiet_during_a_reading():
    """Orca says nothing over the voice while the words are read (beyond the reading's start),
    also with the caret following the words for a braille display."""
    home = tempfile.mkdtemp(prefix="lectavox-orca-")
    orca, log = start_orca(home)
    try:
        for braille in (False, True):
            with Session(settings={"CaretFollowsSpokenWord": braille}) as s:
                # Orca follows the program: it names the text that has the focus.
                wait_for(lambda: any(WELCOME in t for t in spoken(log)), 30,
                         "Orca to name the article's text (it said %s)" % spoken(log)[-5:])
                events = reading_events(s)
                start_reading(s, events)
                mark = os.path.getsize(log)
                pump(5)
                during = [t for t in spoken(log, mark)
                          if not re.fullmatch(r"(left |right )?(control|shift|alt) ?|Reading Welcome to Lectavox\.?", t)]
                if braille:
                    check(len(editor_moves(events)) >= 5, "the caret did not follow the words")
                stop_reading(s, events)
                check(not during, "Orca talked over the voice%s: %s" % (" (braille)" if braille else "", during[:12]))
    finally:
        stop_orca(orca)
        shutil.rmtree(home, ignore_errors=True) if not os.environ.get("KEEP_ORCA_HOME") else print("orca home", home)


class WindowManager:
    """Openbox on the case's display, as a desktop has one (it decides where the focus goes
    when a window closes)."""

    def __enter__(self):
        self.wm = subprocess.Popen(["openbox", "--sm-disable"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(1)
        check(self.wm.poll() is None, "openbox did not start")
        return self

    def __exit__(self, *exc):
        self.wm.terminate()
        self.wm.wait(10)
        return False


def open_from_file_menu(s, item_name, role, name):
    """Opens a window from the File menu by its Alt letters; returns it."""
    file = s.find(Role.MENU_ITEM, "File")
    item = s.find_in(file, Role.MENU_ITEM, item_name)
    s.keys("alt+" + menu_letter(file))
    wait_for(lambda: State.SHOWING in states(item), 5, "the File menu to open")
    s.keys(menu_letter(item))
    return wait_for(lambda: s.find_in(s.app, role, name), 10, "the window %s" % name)


def choose_in_file_dialog(s, title, path, orca_log=None):
    """Types `path` into the program's file dialog `title` and takes it, as a keyboard user does.
    With Orca's log, Return waits until Orca has echoed the typed name (as a listening user
    does): news that comes during the echo is dropped by Orca."""
    dialog = wait_for(lambda: s.find_in(s.app, Role.DIALOG, title), 10, "the %s dialog" % title)
    field = wait_for(lambda: s.find_in(dialog, Role.TEXT, prefix="File name"), 10, "its file name field")
    wait_for(lambda: State.FOCUSED in states(field), 10, "the focus in the file name field")
    mark = os.path.getsize(orca_log) if orca_log else 0
    s.type(path)
    if orca_log:
        wait_orca_done(orca_log, mark)
    s.keys("Return")
    wait_for(lambda: not s.find_in(s.app, Role.DIALOG, title), 10, "the %s dialog to close" % title)


def typed_reaches(s, acc, word):
    """Whether keys typed now reach `acc` (its text takes them)."""
    s.type(word)
    try:
        wait_for(lambda: word in text_of(acc), 5, "the typed word")
        return True
    except Failure:
        return False


def case_focus_after_file_dialogs():
    """Under a window manager, the keys stay in the program: after a voice is chosen with Down,
    and after a file was chosen in its dialogs: File > Open (several times), the batch
    converter's Add Files, the File Splitter's Browse."""
    root = tempfile.mkdtemp(prefix="lectavox-open-")
    try:
        with WindowManager(), Session() as s:
            # A voice chosen with Down (its first use asks the engine for its ranges): the
            # keys stay in the voice list.
            combo = [c for c in s.find_all(Role.COMBO_BOX) if spoken_name(c) == "Voice"][0]
            s.keys("shift+Tab", "Tab")
            wait_for(lambda: State.FOCUSED in states(combo), 10, "the focus in the voice list")
            for _ in range(2):
                s.keys("Down")
                pump(1)
                check(State.FOCUSED in states(combo), "after a voice change the focus went to %s" % s.focused_or_none())
            s.keys("shift+Tab", "shift+Tab")  # back to the text, through the title
            wait_for(lambda: State.FOCUSED in states(s.editor), 10, "the focus back in the text")
            for n in range(4):
                path = os.path.join(root, "opened%d.txt" % n)
                with open(path, "w") as f:
                    f.write("Opened text number %d. " % n)
                s.keys("ctrl+o")
                choose_in_file_dialog(s, "Open", path)
                editor = wait_for(lambda: s.find(Role.TEXT, prefix="Article: opened%d" % n), 20, "the opened article")
                wait_for(lambda: "Opened text number %d" % n in text_of(editor), 20, "its text")
                check(typed_reaches(s, editor, "typed%d" % n),
                      "after the Open dialog (try %d) the keys went nowhere; focus: %s" % (n + 1, s.focused_or_none()))
            chosen = os.path.join(root, "opened0.txt")
            # The batch converter's Add Files, then a field of the converter by its Alt key.
            converter = open_from_file_menu(s, "Batch File Converter", Role.DIALOG, "Batch File Converter")
            s.keys("alt+a")
            choose_in_file_dialog(s, "Add Files", chosen)
            wait_for(lambda: [a for a, _ in walk(converter) if "opened0.txt" in (a.get_name() or "")], 10,
                     "the file in the converter's list")
            s.keys("alt+o", "ctrl+a")
            check(typed_reaches(s, s.find_in(converter, Role.TEXT, "Output Directory:"), "/tmp/typed"),
                  "after Add Files the keys went nowhere; focus: %s" % s.focused_or_none())
            s.keys("Escape")
            wait_for(lambda: not s.find_in(s.app, Role.DIALOG, "Batch File Converter"), 10, "the converter to close")
            # The File Splitter's Browse.
            splitter = open_from_file_menu(s, "File Splitter Utility", Role.DIALOG, "File Splitter Utility")
            s.keys("alt+b")
            choose_in_file_dialog(s, "Input File", chosen)
            s.keys("alt+f")
            check(typed_reaches(s, s.find_in(splitter, Role.TEXT, prefix="Base Output Filename"), "piece"),
                  "after the Splitter's Browse the keys went nowhere; focus: %s" % s.focused_or_none())
            s.keys("Escape")
    finally:
        shutil.rmtree(root, ignore_errors=True)


def orca_session(settings=None):
    """Orca and the program, once Orca has named the article's text (it follows the program)."""
    home = tempfile.mkdtemp(prefix="lectavox-orca-")
    orca, log = start_orca(home)
    session = Session(settings=settings)
    try:
        session.__enter__()
        wait_for(lambda: any(WELCOME in t for t in spoken(log)), 30,
                 "Orca to name the article's text (it said %s)" % spoken(log)[-5:])
    except BaseException:
        session.__exit__()
        orca.terminate()
        raise
    return home, orca, log, session


def end_orca_session(home, orca, session):
    session.__exit__()
    stop_orca(orca)
    shutil.rmtree(home, ignore_errors=True) if not os.environ.get("KEEP_ORCA_HOME") else print("orca home", home)


def wait_said(log, mark, pattern, what, timeout=30):
    """What Orca said since `mark` that matches `pattern`, waited for."""
    return wait_for(lambda: [t for t in spoken(log, mark) if re.search(pattern, t)], timeout,
                    "Orca to say %s (it said %s)" % (what, spoken(log, mark)[-6:]))


def wait_orca_done(log, mark, still=1.5, timeout=20):
    """Waits until Orca has said nothing new for `still` seconds (at most `timeout`): a program's
    news that comes while Orca still echoes typed keys is dropped by it."""
    end = time.time() + timeout
    count, since = len(spoken(log, mark)), time.time()
    while time.time() < end and time.time() - since < still:
        pump(0.2)
        now = len(spoken(log, mark))
        if now != count:
            count, since = now, time.time()


SENTENCES = "The first sentence is here. The second one follows it. A third comes after. " \
            "Then there is another one. And one more to make it longer. Yet another sentence. " \
            "The fourth is said next. The fifth sentence ends the text."


def case_orca_follows_a_reading():
    """With the focus in the article's text all along, Orca says the reading's start (before the
    first word), a new speed, the pause, the going on and the end."""
    home, orca, log, s = orca_session()
    try:
        # Put in as a whole: Orca ignores what a program shows during a flood of typed keys.
        Atspi.EditableText.set_text_contents(s.editor, SENTENCES)
        wait_for(lambda: text_of(s.editor) == SENTENCES, 10, "the text to be put in")
        pump(1)
        mark = os.path.getsize(log)
        s.keys("ctrl+F3")
        started = wait_said(log, mark, r"Reading Welcome to Lectavox", "that the reading started")
        mark = os.path.getsize(log)
        s.keys("ctrl+s")
        speed = wait_said(log, mark, r"Speed -?\d+ of \d+", "the new speed")
        mark = os.path.getsize(log)
        s.keys("ctrl+F8")
        wait_said(log, mark, r"^notification Paused\b|Paused", "that the reading paused")
        mark = os.path.getsize(log)
        s.keys("ctrl+F8")
        wait_said(log, mark, r"Resumed", "that the reading goes on")
        mark = os.path.getsize(log)
        wait_said(log, mark, r"Finished reading", "that the reading came to its end", timeout=60)
        # Orca's own command reads the status line (pressed twice: once says the title).
        mark = os.path.getsize(log)
        s.keys("Insert+KP_Enter", "Insert+KP_Enter", delay_ms=100)
        wait_said(log, mark, r"1 article", "the status line at its command")
        check(len(started) == 1 and len(speed) >= 1, "said %s and %s" % (started, speed))
    finally:
        end_orca_session(home, orca, s)


def case_orca_says_a_closed_combo_box_change():
    """Down in a closed combo box (the voice) is heard: Orca says the new choice."""
    home, orca, log, s = orca_session()
    try:
        combo = [c for c in s.find_all(Role.COMBO_BOX) if spoken_name(c) == "Voice"][0]
        s.keys("shift+Tab")  # from the text to the title, and on to the voice
        s.keys("Tab")
        wait_for(lambda: State.FOCUSED in states(combo), 10, "the focus in the voice list")
        check(State.FOCUSED in states(combo), "the voice list never had the focus")
        pump(1)
        mark = os.path.getsize(log)
        s.keys("Down")
        wait_said(log, mark, r"^(notification )?(?!Voice:)\w.*\(.*\)", "the new voice (named by its language and place)",
                  timeout=10)
    finally:
        end_orca_session(home, orca, s)


def case_orca_keyboard_only_run():
    """The whole job by keys, under a window manager, with what Orca says as the only feedback:
    a document opened, read, paused, sped up, stopped, and converted to MP3 by the batch
    converter, whose end and file are heard."""
    root = tempfile.mkdtemp(prefix="lectavox-job-")
    out = os.path.join(root, "audio")
    os.makedirs(out)
    document = os.path.join(root, "chapter.txt")
    with open(document, "w") as f:
        f.write(SENTENCES)
    with WindowManager():
        # The file dialogs open in the document's folder: a name is typed, not a path (Orca
        # drops what a program shows while it still echoes a flood of typed keys).
        home, orca, log, s = orca_session({"BatchOutputDir": out, "BatchFileFormat": 1, "BatchInputDir": root,
                                           "OpenDlgInitialDir": root})
        try:
            mark = os.path.getsize(log)
            s.keys("ctrl+o")
            choose_in_file_dialog(s, "Open", "chapter.txt", log)
            wait_said(log, mark, r"Opened chapter", "that the document was opened")
            for keys, pattern, what in [("ctrl+F3", r"Reading chapter", "that the reading started"),
                                        ("ctrl+s", r"Speed -?\d+ of \d+", "the new speed"),
                                        ("ctrl+F8", r"Paused", "that the reading paused"),
                                        ("ctrl+F8", r"Resumed", "that the reading goes on"),
                                        ("ctrl+F10", r"Stopped", "that the reading stopped")]:
                mark = os.path.getsize(log)
                s.keys(keys)
                wait_said(log, mark, pattern, what)
            converter = open_from_file_menu(s, "Batch File Converter", Role.DIALOG, "Batch File Converter")
            s.keys("alt+a")
            choose_in_file_dialog(s, "Add Files", "chapter.txt")
            wait_for(lambda: [a for a, _ in walk(converter) if "chapter.txt" in (a.get_name() or "")], 10,
                     "the document in the converter's list")
            wait_orca_done(log, mark)
            mark = os.path.getsize(log)
            s.keys("alt+c")
            wait_said(log, mark, r"1 file converted, 0 failed: chapter\.mp3 in " + re.escape(out),
                      "that the batch finished, the file and where", timeout=90)
            check(os.listdir(out) == ["chapter.mp3"], "the converter wrote %s" % os.listdir(out))
            s.keys("Return")  # OK of the status window
            pump(1)
            s.keys("alt+x")   # Exit of the converter
            wait_for(lambda: not s.find_in(s.app, Role.DIALOG, "Batch File Converter"), 10, "the converter to close")
            focus = wait_for(s.focused_or_none, 5, "a focused control after the converter")
            check(focus.get_role() != Role.MENU_BAR, "after the converter the keys went to the menu bar")
        finally:
            end_orca_session(home, orca, s)
            shutil.rmtree(root, ignore_errors=True)


def case_orca_says_an_error():
    """An error is heard: Orca reads its message box, and the keys go back to the text after it."""
    home, orca, log, s = orca_session()
    try:
        Atspi.EditableText.set_text_contents(s.editor, "")
        wait_for(lambda: text_of(s.editor) == "", 10, "the article to be emptied")
        pump(1)
        mark = os.path.getsize(log)
        s.keys("ctrl+F3")
        wait_said(log, mark, r"Article is empty", "the error")
        s.keys("Return")
        wait_for(lambda: not [a for a, _ in walk(s.app) if a.get_role() == Role.ALERT and State.SHOWING in states(a)],
                 10, "the message box to close")
        check(typed_reaches(s, s.editor, "after"), "after the message box the keys went nowhere")
    finally:
        end_orca_session(home, orca, s)


def case_orca_says_a_file_was_written():
    """The file a run wrote is spoken by Orca, with its folder, while the focus stays in the
    article's text (Orca speaks no text change of what has no focus)."""
    home = tempfile.mkdtemp(prefix="lectavox-orca-")
    root = tempfile.mkdtemp(prefix="lectavox-out-")
    out = os.path.join(root, "audio folder")
    os.makedirs(out)
    orca, log = start_orca(home)
    try:
        with Session(settings={"ShowOutputDirectoryConfirmation": False, "PromptOnOverwriteAudioFile": False,
                               "OUT_Directory": out}) as s:
            wait_for(lambda: any(WELCOME in t for t in spoken(log)), 30,
                     "Orca to name the article's text (it said %s)" % spoken(log)[-5:])
            mark = os.path.getsize(log)
            press(s.find(Role.PUSH_BUTTON, "Speak the current article to a file"))
            written = lambda: [f for f in os.listdir(out) if not f.startswith(".")]  # not the work file
            name = wait_for(written, 60, "the file")[0]
            said = wait_for(lambda: [t for t in spoken(log, mark) if name in t], 30,
                            "Orca to say the file (it said %s)" % spoken(log, mark)[-5:])
            check(out in said[-1], "Orca said %r, without the folder" % said[-1])
    finally:
        stop_orca(orca)
        shutil.rmtree(home, ignore_errors=True) if not os.environ.get("KEEP_ORCA_HOME") else print("orca home", home)
        shutil.rmtree(root, ignore_errors=True)


CASES = {
    "first_start": lambda: case_first_start(os.path.join(BUILD, "test-artifacts")),
    "reading_keeps_text": case_reading_keeps_text,
    "braille_caret_follows": case_braille_caret_follows,
    "file_written": case_file_written,
    "convert_action_notifies": case_convert_action_notifies,
    "article_list": case_article_list,
    "dialog_fields_are_named": case_dialog_fields_are_named,
    "batch_converter_is_named": case_batch_converter_is_named,
    "file_splitter_is_named": case_file_splitter_is_named,
    "about_is_named": case_about_is_named,
    "options_are_named": case_options_are_named,
    "voice_options_are_named": case_voice_options_are_named,
    "pronunciation_editor_is_named": case_pronunciation_editor_is_named,
    "clipboard_prompt_is_named": case_clipboard_prompt_is_named,
    "hotkey_and_shortcut_setup_are_named": case_hotkey_and_shortcut_setup_are_named,
    "orca_is_quiet_during_a_reading": case_orca_is_quiet_during_a_reading,
    "orca_says_a_file_was_written": case_orca_says_a_file_was_written,
    "orca_follows_a_reading": case_orca_follows_a_reading,
    "focus_after_file_dialogs": case_focus_after_file_dialogs,
    "orca_keyboard_only_run": case_orca_keyboard_only_run,
    "orca_says_an_error": case_orca_says_an_error,
    "orca_says_a_closed_combo_box_change": case_orca_says_a_closed_combo_box_change,
}


def main():
    if os.environ.get("LECTAVOX_A11Y_ISOLATED") != "1":
        return isolated([sys.executable, os.path.abspath(__file__)] + sys.argv[1:])
    names = sys.argv[1:] or list(CASES)
    os.makedirs(os.path.join(BUILD, "test-artifacts"), exist_ok=True)
    failed = 0
    for name in names:
        started = time.monotonic()
        try:
            CASES[name]()
            print("PASS %s (%.1f s)" % (name, time.monotonic() - started))
        except Failure as e:
            failed += 1
            print("FAIL %s: %s" % (name, e))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
