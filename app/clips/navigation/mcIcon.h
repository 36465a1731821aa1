#pragma once
// A picture loaded from a file named by the content (the symbol's "source"
// property), shown at 120 by 120 and smoothed. A picture that cannot be
// loaded leaves the clip empty and is not reported.
//
// The loader is made here and added as the child `pic`; a child the content
// places under that name only marks where it stands and is replaced.
#include <memory>
#include <string>

#include "core/Clip.h"
#include "core/Event.h"
#include "core/ImageLoader.h"

class mcIcon : public rt::MovieClip {
public:
    explicit mcIcon(const rt::ClipInit& init);

    static constexpr double kSize = 120;

    void loadComplete(rt::Event& e);
    void ioComplete(rt::Event& e);

    std::shared_ptr<rt::ImageLoader> pic;
    std::string source;

private:
    void frame1();
};
