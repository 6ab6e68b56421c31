#!/usr/bin/env python3
"""Orca, the screen reader, on a private X display for the end-to-end scripts. Its speech goes
through speech-dispatcher, set up in the session's home to write each utterance to a file, which
is what the scripts read, and to play nothing (ALSA's null device). Orca's debug log lies beside
it, for a failure's story.
Run inside a session bus of the script's own (dbus-run-session), where the accessibility bus
starts on demand."""

import contextlib
import os
import signal
import subprocess
import time

from x11session import Display, Session, openbox, running, waitFor

class Orca:
    def __init__(self, env, home):
        self.log = os.path.join(home, "orca-debug.out")
        self.speech = os.path.join(home, "spoken.txt")
        self.env = dict(env, GTK_A11Y="atspi")
        writeSpeechSettings(env["XDG_CONFIG_HOME"], self.speech)
        self.process = None

    def spoken(self):
        """Everything said so far, in order, one utterance a line."""
        try:
            with open(self.speech, errors="replace") as speech:
                return [line.rstrip("\n") for line in speech]
        except FileNotFoundError:
            return []

    def awaitQuiet(self, what, seconds=1.5):
        """Until Orca has said nothing new for seconds: what it says of one thing comes in a burst."""
        def quiet():
            count = len(self.spoken())
            time.sleep(seconds)
            return len(self.spoken()) == count
        waitFor("Orca to fall quiet " + what, quiet)

    def awaitSaid(self, words, after=0):
        """The first utterance from index after on that contains words; its index and text."""
        def said():
            for index, text in enumerate(self.spoken()[after:], after):
                if words in text:
                    return index, text
            return None
        try:
            return waitFor("Orca to say %r" % words, said)
        except AssertionError as failure:
            raise AssertionError("%s; it said %r" % (failure, self.spoken())) from None


def writeSpeechSettings(configHome, spokenFile):
    """speech-dispatcher, started by Orca, speaks into spokenFile; it ends soon after Orca."""
    folder = os.path.join(configHome, "speech-dispatcher")
    os.makedirs(os.path.join(folder, "modules"), exist_ok=True)
    with open(os.path.join(folder, "speechd.conf"), "w") as conf:
        conf.write('AddModule "file" "sd_generic" "file.conf"\nDefaultModule file\n'
                   'AudioOutputMethod "alsa"\nAudioALSADevice "null"\nTimeout 2\n')
    with open(os.path.join(folder, "modules", "file.conf"), "w") as conf:
        conf.write('GenericExecuteSynth "printf \'%%s\\\\n\' \\\'$DATA\\\' >> %s"\n' % spokenFile)
        conf.write('AddVoice "en" "MALE1" "en"\n')


def endSpeechServer(runtime):
    """The speech-dispatcher Orca started, by the pid it wrote in the session's runtime folder."""
    try:
        with open(os.path.join(runtime, "speech-dispatcher", "pid", "speech-dispatcher.pid")) as pidFile:
            os.kill(int(pidFile.read().strip()), signal.SIGTERM)
    except (FileNotFoundError, ProcessLookupError, ValueError):
        pass


@contextlib.contextmanager
def orca(env, home):
    """Orca running, and ready (it has said it is on), for the length of a with block."""
    reader = Orca(env, home)
    with open(os.path.join(home, "orca.log"), "w") as output:
        reader.process = subprocess.Popen(["orca", "--debug-file=" + reader.log], env=reader.env,
                                          stdout=output, stderr=subprocess.STDOUT)
    try:
        try:
            reader.awaitSaid("Screen reader on")
        except AssertionError as failure:
            with open(os.path.join(home, "orca.log")) as output:
                raise AssertionError("%s; Orca said: %s" % (failure, output.read()[-2000:])) from None
        yield reader
    finally:
        reader.process.terminate()
        try:
            reader.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            reader.process.kill()
            reader.process.wait()
        endSpeechServer(env["XDG_RUNTIME_DIR"])


@contextlib.contextmanager
def editorReadByOrca(velmora, home, movie):
    """The editor on movie, on a display of its own under openbox, with Orca reading it; gives the
    session, the reader and the editor's window once Orca has spoken the file."""
    with Display() as display:
        session = Session.inHome(display.name, home, bus=os.environ["DBUS_SESSION_BUS_ADDRESS"])
        session.env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        with openbox(session), orca(session.env, home) as reader:
            with running([velmora, movie], session.env):
                window = session.focusWindow("Velmora")
                reader.awaitSaid(os.path.basename(movie))
                yield session, reader, window
