"""A minimal alphabet recitation track mcAlifSnd: its segment ends, without audio yet.
The lessons modules replace it with the recorded one (same id)."""
import catalogue

ALIF_ENDS = catalogue.ends("mcAlifSnd")


def build(book):
    book.track("mcAlifSnd", "recitation", ALIF_ENDS, "alphabet", frames=ALIF_ENDS[-1], frame1_stops_all=True)
