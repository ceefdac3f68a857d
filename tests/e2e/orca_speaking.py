#!/usr/bin/python3
"""Debian's Orca as installed, telling a test what it speaks and when it listens.

    orca_speaking.py SPEECH_FILE DEBUG_FILE [ORCA ARGUMENTS]...

Every line Orca speaks goes to SPEECH_FILE as it is spoken (from Orca's "speech" log, the one
its own regression tests read), whether or not a speech server makes it heard; then the line
"ORCA LISTENING" once Orca has started following the desktop's events (it speaks before
that, while it starts). DEBUG_FILE gets Orca's debug log, a line at a time, when the variable
DRAVIKS_READER_DEBUG is set: the log costs Orca a tenth of a second an event, enough for it to
fall behind and drop events as a flood.
"""

import logging
import os
import runpy
import sys

if len(sys.argv) < 3:
    sys.stderr.write(__doc__)
    sys.exit(2)

speech = open(sys.argv[1], "w", buffering=1, encoding="utf-8")
handler = logging.StreamHandler(speech)
handler.setFormatter(logging.Formatter("%(message)s"))
logging.getLogger("speech").addHandler(handler)

from gi.repository import GLib  # noqa: E402
from orca import debug, orca  # noqa: E402

if os.environ.get("DRAVIKS_READER_DEBUG"):
    debug.debugLevel = debug.LEVEL_INFO
    debug.debugFile = open(sys.argv[2], "w", buffering=1, encoding="utf-8")

starting = orca.start


def start(*arguments, **named):
    def listening():
        speech.write("ORCA LISTENING\n")
        return False

    GLib.idle_add(listening)
    starting(*arguments, **named)


orca.start = start

sys.argv = ["orca"] + sys.argv[3:]
runpy.run_path("/usr/bin/orca", run_name="__main__")
