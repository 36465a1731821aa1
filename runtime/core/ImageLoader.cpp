/*
 * Resolves a path, decodes the file through the process-wide decoder and shows the result as a
 * child Bitmap. load() drops the old picture first, then folds a missing decoder, a bad path, a
 * throw and an empty picture into one null `data`, which decides the event tell() sends. A
 * generation counter ties a delayed outcome to its load.
 */
#include "core/ImageLoader.h"

#include <filesystem>

#include "core/Runtime.h"

namespace rt {

namespace fs = std::filesystem;

namespace {
ImageDecoder* g_decoder = nullptr;
}

void ImageLoader::setDecoder(ImageDecoder* decoder) { g_decoder = decoder; }
ImageDecoder* ImageLoader::decoder() { return g_decoder; }

std::string ImageLoader::resolve(const std::string& path) {
    fs::path p(path);
    if (p.is_relative() && Runtime::hasCurrent()) {
        const std::string& dir = Runtime::current().pack().dir;
        if (!dir.empty()) p = fs::path(dir) / p;
    }
    return p.string();
}

void ImageLoader::unload() {
    if (!content_) return;
    // content_ still owns the bitmap during this call, so the raw pointer stays valid until the
    // reset.
    removeChild(content_.get());
    content_.reset();
}

void ImageLoader::load(const std::string& path) {
    unload();
    source = path;
    std::shared_ptr<BitmapData> data;
    std::string file = resolve(path);
    std::error_code ec;
    if (g_decoder && !path.empty() && fs::is_regular_file(file, ec)) {
        try {
            data = g_decoder->decode(file);
        } catch (...) {
            data.reset();
        }
    }
    if (data && (data->width <= 0 || data->height <= 0)) data.reset();
    if (data) {
        if (data->source.empty()) data->source = file;
        content_ = std::make_shared<Bitmap>();
        content_->data = data;
        content_->imageWidth = data->width;
        content_->imageHeight = data->height;
        addChild(content_);
    }
    tell(data ? EventType::COMPLETE : EventType::IO_ERROR);
}

void ImageLoader::tell(const char* type) {
    // Two loads before the next tick take, say, numbers 1 and 2; the first callback then finds 1
    // != 2 and stays silent.
    unsigned generation = ++generation_;
    std::string t = type;
    auto fire = [this, generation, t] {
        if (generation != generation_) return;  // a later load took over
        Event e(t);
        dispatchEvent(e);
    };
    if (Runtime::hasCurrent()) Runtime::current().setTimeout(0, fire, lifeToken());
    else fire();
}

}  // namespace rt
