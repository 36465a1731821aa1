"""The book's catalogue of tracks (content/catalogue.json): for every recitation and indicator track
its segments and last end frame, the end frames where the book gives them, the bounds of its first
end and, for an indicator track, how its ends stand against its recitation partner's. The parts read
the end frames the book gives from here; the built pack is checked against the whole of it."""
import json
import os

PATH = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "catalogue.json")

with open(PATH, encoding="utf-8") as _f:
    TRACKS = json.load(_f)["tracks"]


def ends(track):
    """The end frames the book gives for `track`, all of them."""
    return list(TRACKS[track]["ends"])


def last(track):
    return TRACKS[track]["last"]


def first_end(track):
    """(lowest, highest) frame of the track's first end."""
    return tuple(TRACKS[track].get("firstEnd", (2, TRACKS[track]["last"])))
