#pragma once
// A container that loads a picture from a file and shows it as its one child
// bitmap. Decoding goes through the ImageDecoder set for the process (the SDL
// back end gives one; tests a fake). The outcome is told by COMPLETE or
// IO_ERROR, dispatched on the next tick, so listeners added right after
// load() still hear it (without a current runtime it is dispatched at once).
// Nothing throws.
#include <memory>
#include <string>

#include "core/DisplayObject.h"

namespace rt {

class ImageDecoder {
public:
    virtual ~ImageDecoder() = default;
    // The decoded picture, or null (or a throw) when the file is no picture.
    virtual std::shared_ptr<BitmapData> decode(const std::string& path) = 0;
};

class ImageLoader : public Container {
public:
    // The decoder every loader uses; null makes every load fail.
    static void setDecoder(ImageDecoder* decoder);
    static ImageDecoder* decoder();

    // The path last given to load(), as given.
    std::string source;

    // Drops any picture shown, then loads `path` (relative paths resolve
    // against the content pack's folder). On success the picture is added as
    // a child Bitmap at once and COMPLETE follows; on failure nothing is
    // added and IO_ERROR follows. Only the outcome of the latest load is told.
    void load(const std::string& path);
    // Loads `source`.
    void load() { load(source); }
    // Drops the picture shown, if any; an outcome still to be told is not.
    void unload();

    // The loaded picture, or null.
    Bitmap* content() const { return content_.get(); }

    // The file a path given to load() is read from.
    static std::string resolve(const std::string& path);

private:
    void tell(const char* type);

    std::shared_ptr<Bitmap> content_;
    unsigned generation_ = 0;
};

}  // namespace rt
