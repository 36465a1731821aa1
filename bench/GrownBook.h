#pragma once
// The built book grown by synthetic copies, for benchmarks of how start-up
// grows with the book: copy k of every symbol, sound and image is named
// "<id>~k" and refers only to copy k, so the copies are whole books beside
// the first that nothing on screen reaches. The pack is written into a
// folder of its own (its audio and images linked from the built pack) and
// indexed, as the content build indexes the built one.
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include <nlohmann/json.hpp>

#include "content/PackLoader.h"

namespace bench {

namespace fs = std::filesystem;

class GrownBook {
public:
    // The pack in `builtPack` with `copies` copies in all (1: the book as built);
    // without its index when `indexed` is false, so that it is checked whole.
    GrownBook(const fs::path& builtPack, int copies, bool indexed = true) {
        std::random_device rd;
        dir_ = fs::temp_directory_path() / ("tiravel-grown-" + std::to_string(copies) + "-" + std::to_string(rd()));
        fs::create_directories(dir_);
        for (const char* sub : {"audio", "images", "fonts"})
            if (fs::exists(builtPack / sub)) fs::create_directory_symlink(fs::absolute(builtPack / sub), dir_ / sub);
        std::ifstream in(builtPack / "book.json");
        nlohmann::ordered_json book = nlohmann::ordered_json::parse(in);
        const nlohmann::ordered_json sounds = book["sounds"], images = book["images"], symbols = book["symbols"];
        for (int k = 1; k < copies; ++k) {
            const std::string tag = "~" + std::to_string(k);
            for (auto& [key, s] : sounds.items()) book["sounds"][key + tag] = s;
            for (auto& [key, im] : images.items()) book["images"][key + tag] = im;
            for (auto& [id, s] : symbols.items()) {
                nlohmann::ordered_json c = s;
                if (c.contains("children"))
                    for (auto& p : c["children"]) p["symbol"] = p["symbol"].get<std::string>() + tag;
                if (c.contains("audio"))
                    for (auto& a : c["audio"]) a["sound"] = a["sound"].get<std::string>() + tag;
                if (c.contains("image")) c["image"] = c["image"].get<std::string>() + tag;
                book["symbols"][id + tag] = std::move(c);
            }
        }
        std::ofstream(dir_ / "book.json", std::ios::binary) << book.dump();
        bytes_ = fs::file_size(dir_ / "book.json");
        if (indexed) rt::writePackIndex(dir_.string());
    }
    GrownBook(const GrownBook&) = delete;
    GrownBook& operator=(const GrownBook&) = delete;
    ~GrownBook() {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    const fs::path& dir() const { return dir_; }
    size_t bookBytes() const { return bytes_; }

private:
    fs::path dir_;
    size_t bytes_ = 0;
};

}  // namespace bench
