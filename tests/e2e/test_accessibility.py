# SPDX-License-Identifier: GPL-3.0-or-later
"""What a screen reader finds in the program: the real program in a real X
server (Xvfb), its accessible tree read through AT-SPI on a private session
bus, as Orca reads it.

Run inside a session bus of its own:
    dbus-run-session -- python3 test_accessibility.py PROGRAM
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

import pyatspi

PROGRAM = None
TITLE = "Vemo Piano And Drum  Ver. 1.0"
LIMIT = 60  # seconds: a generous limit for what the test waits for


def wait_for(what, done, limit=LIMIT):
    """Waits until done() gives something true, and gives it back."""
    end = time.monotonic() + limit
    while True:
        result = done()
        if result:
            return result
        if time.monotonic() > end:
            raise AssertionError("waited %d s for %s" % (limit, what))
        time.sleep(0.1)


def role_name(acc):
    return acc.getRoleName()


class Desktop:
    """An X server, the accessibility bus and its registry, all of the test's own."""

    def __init__(self):
        self.processes = []
        self.program = None
        self.folder = tempfile.mkdtemp(prefix="vemo-a11y-")
        try:
            self.open()
        except BaseException:
            self.close()
            raise

    def open(self):
        # The accessibility bus's socket goes to a runtime folder of the test's own.
        os.environ["XDG_RUNTIME_DIR"] = os.path.join(self.folder, "runtime")
        os.mkdir(os.environ["XDG_RUNTIME_DIR"], 0o700)
        xvfb = self.spawn(["Xvfb", "-displayfd", "1", "-screen", "0", "1600x900x24", "-nolisten", "tcp",
                           "-noreset"], stdout=subprocess.PIPE)
        with xvfb.stdout:
            self.display = ":" + xvfb.stdout.readline().decode().strip()
        os.environ["DISPLAY"] = self.display
        self.spawn(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])
        wait_for("the accessibility bus", lambda: self.name_owned("org.a11y.Bus"))
        self.spawn(["/usr/libexec/at-spi2-registryd"])

    def spawn(self, args, **kwargs):
        """Starts a helper in a process group of its own, which close() ends with all it started."""
        p = subprocess.Popen(args, start_new_session=True, **kwargs)
        self.processes.append(p)
        return p

    @staticmethod
    def name_owned(name):
        reply = subprocess.run(
            ["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
             "org.freedesktop.DBus.NameHasOwner", "string:" + name],
            capture_output=True, text=True)
        return "boolean true" in reply.stdout

    def start(self, settings=None, lang="C.UTF-8"):
        """Starts the program with its settings and melodies in the test's folder,
        on a desktop that speaks `lang`."""
        env = dict(os.environ)
        env.pop("QT_QPA_PLATFORM", None)
        for name in ("LANGUAGE", "LC_ALL", "LC_MESSAGES"):
            env.pop(name, None)
        env["LANG"] = lang
        env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        env["XDG_CONFIG_HOME"] = os.path.join(self.folder, "config")
        env["XDG_DATA_HOME"] = os.path.join(self.folder, "data")
        if settings:
            os.makedirs(os.path.join(env["XDG_CONFIG_HOME"], "vemo-piano"), exist_ok=True)
            with open(os.path.join(env["XDG_CONFIG_HOME"], "vemo-piano", "Vemo.cfg"), "w", newline="") as f:
                f.write(settings)
        self.program = subprocess.Popen([PROGRAM], env=env)
        self.window = wait_for("the main window", lambda: subprocess.run(
            ["xdotool", "search", "--name", TITLE], capture_output=True, text=True).stdout.split())[0]
        return wait_for("the program on the accessibility bus", lambda: self.frame(TITLE))

    @staticmethod
    def frame(title):
        """The program's window of this title, as the accessibility bus has it."""
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is None:
                continue
            app.clearCache()
            for frame in app:
                if frame is not None and frame.name == title:
                    return frame
        return None

    def click(self, x, y):
        """A click of the left button at a point of the main window, in pixels."""
        subprocess.run(["xdotool", "mousemove", "--window", self.window, str(x), str(y), "click", "1"], check=True)

    def stop(self):
        """Ends the program and forgets its files."""
        if self.program is None:
            return
        self.program.kill()
        self.program.wait()
        self.program = None
        shutil.rmtree(os.path.join(self.folder, "config"), ignore_errors=True)
        shutil.rmtree(os.path.join(self.folder, "data"), ignore_errors=True)

    def close(self):
        for p in reversed(self.processes):
            try:
                os.killpg(p.pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
            p.wait()
        shutil.rmtree(self.folder, ignore_errors=True)


def controls(frame):
    """Every named control below `frame`: name -> [(role, description), ...]."""
    frame.clearCache()
    found = {}
    stack = [frame]
    while stack:
        acc = stack.pop()
        for i in range(acc.childCount):
            child = acc.getChildAtIndex(i)
            if child is None:
                continue
            child.clearCache()
            if child.name:
                found.setdefault(child.name, []).append((role_name(child), child.description))
            stack.append(child)
    return found


def value_of(frame, name, role):
    """The accessible value of the control called `name` in `role`."""
    frame.clearCache()
    for acc in pyatspi.findAllDescendants(frame, lambda a: a.name == name and role_name(a) == role):
        return acc.queryValue().currentValue
    return None


def px(twips):
    return (twips + 7) // 15


class MainWindow(unittest.TestCase):
    # One desktop for all: the AT-SPI client library keeps the bus it first met.
    @classmethod
    def setUpClass(cls):
        cls.desktop = Desktop()

    @classmethod
    def tearDownClass(cls):
        cls.desktop.close()

    def tearDown(self):
        self.desktop.stop()

    def test_every_control_is_named(self):
        frame = self.desktop.start()
        # (name, role, description or None when any will do). Checkable buttons
        # read as check boxes; a combo box's name is its value, its description says what it is.
        expected = [
            ("C4, key Q", "push button", "White piano key"),
            ("G2, key Z", "push button", "White piano key"),
            ("F#5, key =", "push button", "Black piano key"),
            ("High-Mid Tom, key INSERT", "push button", "Drum pad 1"),
            ("High Floor Tom, key END", "push button", "Drum pad 4"),
            ("Power OFF", "check box", "Switches the sound on"),
            ("Octave 1", "check box", "Key Q plays C2"),
            ("Octave 3", "check box", "Key Q plays C4"),
            ("Octave 5", "check box", "Key Q plays C6"),
            ("Piano Volume", "scroll bar", "64 of 127"),
            ("Tone", "scroll bar", "0 semitones up"),
            ("Drum Volume", "scroll bar", "64 of 127"),
            ("Instrument: Acoustic Grand Piano", "push button", "Opens the instrument chooser"),
            ("Play track 1, Mel 1", "check box", "Plays the melody over and over"),
            ("Record track 2, Mel 1", "check box", "Records what is played into the melody"),
            ("Mel 1", "combo box", "Track 1 melody"),
            ("Mel 1", "combo box", "Track 2 melody"),
            ("Track 1 tempo", "scroll bar", "100 ms a step"),
            ("Track 2 tempo", "scroll bar", "100 ms a step"),
            ("Play wave", "push button", "Plays the recorded sound"),
            ("Stop wave", "push button", "Stops playing or recording"),
            ("Record wave", "push button", "Records the sound"),
            ("Save wave", "push button", "Saves the recording as a WAVE file"),
            ("Reverb", "check box", None),
            ("Key letters", "check box", "Shows the computer keys on the piano keys"),
            ("Exit program", "push button", None),
        ]
        found = controls(frame)
        for name, role, description in expected:
            with self.subTest(name=name, description=description):
                self.assertIn(name, found, "not in the tree; it has: %s" % sorted(found))
                roles = [r for r, d in found[name] if r == role and (description is None or d == description)]
                self.assertTrue(roles, "%s is %s" % (name, found[name]))
        # The volume bar tells its number as well.
        self.assertEqual(value_of(frame, "Piano Volume", "scroll bar"), 64)
        self.assertEqual(value_of(frame, "Track 1 tempo", "scroll bar"), 100)

    def test_power_and_octave_are_read_as_they_change(self):
        # The octave option "4" from the settings: key V plays middle C.
        frame = self.desktop.start("[SETINGAN UTAMA]\r\nOktave=1\r\n")
        wait_for("key V read as C4", lambda: "C4, key V" in controls(frame))

        self.desktop.click(px(90 + 300), px(5160 + 150 + 180))  # the power switch
        wait_for("the switch read as Power ON", lambda: "Power ON" in controls(frame))
        self.assertNotIn("Power OFF", controls(frame))

        self.desktop.click(px(1560 + 105 + 385 * 2 + 180), px(5160 + 210 + 160))  # octave option "3"
        wait_for("key V read as C3", lambda: "C3, key V" in controls(frame))
        self.assertNotIn("C4, key V", controls(frame))
        self.assertIn("C4, key Q", controls(frame))

    def test_the_instrument_chooser_reads_as_buttons_and_escape_closes_it(self):
        frame = self.desktop.start()
        self.desktop.click(px(90 + 300), px(5160 + 150 + 180))  # the power switch
        wait_for("the switch read as Power ON", lambda: "Power ON" in controls(frame))
        self.desktop.click(px(120 + 1000), px(5760 + 255 + 180))  # the instrument button
        chooser = wait_for("the instrument chooser", lambda: self.desktop.frame("Choose Instrument"))
        found = wait_for("the instruments", lambda: controls(chooser))
        self.assertIn(("push button", "Piano, the instrument playing now"), found["Acoustic Grand Piano"])
        self.assertIn(("push button", "Pipe"), found["Ocarina"])
        subprocess.run(["xdotool", "key", "Escape"], check=True)
        wait_for("the chooser to close", lambda: self.desktop.frame("Choose Instrument") is None)


    def test_an_indonesian_desktop_reads_the_window_in_indonesian(self):
        frame = self.desktop.start(lang="id_ID.UTF-8")
        expected = [
            ("Volume Piano", "scroll bar"),
            ("Volume Drum", "scroll bar"),
            ("Oktaf 3", "check box"),
            ("Putar wave", "push button"),
            ("Rekam wave", "push button"),
            ("Keluar dari program", "push button"),
        ]
        found = wait_for("the Indonesian names", lambda: controls(frame))
        for name, role in expected:
            with self.subTest(name=name):
                self.assertIn(name, found, "not in the tree; it has: %s" % sorted(found))
                self.assertIn(role, [r for r, d in found[name]])
        # A key is described in Indonesian; its note name stays as musicians write it.
        self.assertIn(("push button", "Tuts piano putih"), found["C4, tombol Q"])
        for english in ("Piano Volume", "Play wave", "Exit program"):
            self.assertNotIn(english, found)


if __name__ == "__main__":
    PROGRAM = sys.argv.pop(1)
    unittest.main()
