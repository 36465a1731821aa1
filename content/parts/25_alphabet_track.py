"""A minimal alphabet recitation track mcAlifSnd: its segment ends, without audio yet.
The lessons modules replace it with the recorded one (same id)."""

ALIF_ENDS = [81, 212, 342, 480, 619, 747, 902, 1050, 1192, 1344, 1488, 1622, 1771, 1927, 2091, 2229, 2384,
             2521, 2674, 2817, 2959, 3105, 3249, 3386, 3528, 3671, 3804, 3941, 4077, 4236, 4469, 4670, 4872,
             5201]


def build(book):
    book.track("mcAlifSnd", "recitation", ALIF_ENDS, "alphabet", frames=5201, frame1_stops_all=True)
