// pack_index DIR: checks the whole content pack in DIR, as the program does
// at start, and writes DIR/book.index beside its book.json, so that later
// starts build each symbol only when it is first shown. The content build
// runs it on every pack it makes.
#include <cstdio>

#include "content/PackLoader.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: pack_index DIR\n");
        return 2;
    }
    try {
        rt::writePackIndex(argv[1]);
    } catch (const rt::PackError& e) {
        std::fprintf(stderr, "pack_index: %s: %s\n", argv[1], e.what());
        return 1;
    }
    return 0;
}
