import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), ".."))
import check_layers  # noqa: E402

# A tree of one header a layer, as the real one names them.
HEADERS = [
    "runtime/core/Clip.h", "runtime/content/PackLoader.h", "runtime/sdl/Host.h", "runtime/headless/Script.h",
    "app/Tiravel.h", "app/clips/navigation/BookPager.h", "app/clips/pages/LessonPage.h", "app/utils/LinkOpener.h",
]


class LayerCheck(unittest.TestCase):
    def faults(self, path, line):
        with tempfile.TemporaryDirectory() as root:
            for h in HEADERS + [path]:
                os.makedirs(os.path.join(root, os.path.dirname(h)), exist_ok=True)
                with open(os.path.join(root, h), "w") as f:
                    f.write(line + "\n" if h == path else "#pragma once\n")
            faults, files = check_layers.check(root)
            self.assertEqual(files, len(set(HEADERS + [path])))
            return faults

    def test_each_include_is_held_to_its_layer(self):
        cases = [
            # (file, include line, refused)
            ("runtime/core/Event.cpp", '#include "core/Clip.h"', False),
            ("runtime/core/Event.cpp", '#include "Clip.h"', False),
            ("runtime/core/Event.cpp", '#include "content/PackLoader.h"', True),
            ("runtime/core/Event.cpp", "#include <SDL.h>", True),
            ("runtime/core/Event.cpp", "#include <simdjson.h>", True),
            ("runtime/content/Pack.cpp", "#include <simdjson.h>", False),
            ("runtime/content/Pack.cpp", '#include "sdl/Host.h"', True),
            ("runtime/sdl/Renderer.cpp", "#include <SDL_ttf.h>", False),
            ("runtime/sdl/Renderer.cpp", '#include "Tiravel.h"', True),
            ("runtime/headless/Runner.cpp", '#include "sdl/Host.h"', False),
            ("app/clips/pages/Page.cpp", '#include "clips/navigation/BookPager.h"', False),
            ("app/clips/navigation/Pager.cpp", '#include "clips/pages/LessonPage.h"', True),
            ("app/utils/Share.cpp", '#include "clips/navigation/BookPager.h"', True),
            ("app/utils/Share.cpp", '#include "Tiravel.h"', False),
            ("app/Tiravel.cpp", '#include "clips/pages/LessonPage.h"', False),
            ("app/Tiravel.cpp", '#include "BuildSettings.h"', False),
            ("app/Tiravel.cpp", '#  include <sdl/Host.h>', True),
            ("app/clips/pages/Page.cpp", '#include "../../../runtime/headless/Script.h"', True),
            ("app/clips/pages/Page.cpp", "#include <SDL2/SDL_mixer.h>", True),
            ("app/clips/pages/Page.cpp", "#include <hb.h>", True),
            ("app/main.cpp", '#include "sdl/Host.h"', False),
            ("tests/app/PagerTest.cpp", '#include "content/PackLoader.h"', False),
            ("tests/app/PagerTest.cpp", '#include "headless/Script.h"', True),
        ]
        for path, line, refused in cases:
            with self.subTest(path=path, line=line):
                faults = self.faults(path, line)
                self.assertEqual(bool(faults), refused, faults)
                if refused:
                    self.assertTrue(faults[0].startswith(path + ":1: "), faults)


if __name__ == "__main__":
    unittest.main()
