// The settings store on any file: reading it never crashes (a bad file is
// kept aside and the store reads as empty), and what it read is written and
// read back unchanged.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "core/SharedObject.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fs::path dir = fs::temp_directory_path() / ("tiravel-fuzz-store-" + std::to_string(::getpid()));
    static const bool made = [] {
        rt::SharedObject::setDirectory(dir.string());
        return fs::create_directories(dir) || fs::is_directory(dir);
    }();
    if (!made) return 0;
    std::error_code ec;
    for (auto& e : fs::directory_iterator(dir, ec)) fs::remove_all(e.path(), ec);
    if (FILE* f = std::fopen((dir / "fuzz.json").c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    rt::SharedObject::resetCache();
    auto so = rt::SharedObject::getLocal("fuzz");
    if (!so->data.is_object()) std::abort();
    const nlohmann::json read = so->data;
    const size_t bytes = read.dump().size();
    bool flushed = so->flush();
    // Only a file too large to read back is refused (numbers may be written
    // longer than they were given).
    if (!flushed && bytes <= rt::SharedObject::kMaxFileBytes) {
        std::fprintf(stderr, "a store read from the file could not be written back\n");
        std::abort();
    }
    rt::SharedObject::resetCache();
    if (flushed && rt::SharedObject::getLocal("fuzz")->data != read) {
        std::fprintf(stderr, "the store read back differs from what was written\n");
        std::abort();
    }
    return 0;
}
