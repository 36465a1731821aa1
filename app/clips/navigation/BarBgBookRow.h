#pragma once
// One row of the bookmark list: the page number in txtPageNumber, the buttons
// btnOpen and btnDeleteBook, and the page it stands for in `num`.
#include "core/Clip.h"

class BarBgBookRow : public rt::MovieClip {
public:
    explicit BarBgBookRow(const rt::ClipInit& init);

    int num = 0;
};
