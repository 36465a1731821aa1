/*
 * Fixes one scale and one offset at construction; the conversions then only apply or undo them,
 * and onCanvas goes through toCanvas so that both agree at the edges.
 */
#include "sdl/ShowAll.h"

#include <algorithm>

namespace rt::sdl {

ShowAll::ShowAll(double canvasW, double canvasH, double windowW, double windowH)
    : canvasW_(canvasW > 0 ? canvasW : 1), canvasH_(canvasH > 0 ? canvasH : 1) {
    // A window without area keeps scale 1 and no offset, so toCanvas does not divide by zero.
    if (windowW <= 0 || windowH <= 0) {
        scale_ = 1;
        return;
    }
    // The smaller ratio wins: a 400 by 300 canvas in a 1000 by 600 window gives min(2.5, 2) = 2,
    // left 100 and top 0.
    scale_ = std::min(windowW / canvasW_, windowH / canvasH_);
    left_ = (windowW - canvasW_ * scale_) / 2;
    top_ = (windowH - canvasH_ * scale_) / 2;
}

void ShowAll::toCanvas(double wx, double wy, double& cx, double& cy) const {
    cx = (wx - left_) / scale_;
    cy = (wy - top_) / scale_;
}

void ShowAll::toWindow(double cx, double cy, double& wx, double& wy) const {
    wx = left_ + cx * scale_;
    wy = top_ + cy * scale_;
}

bool ShowAll::onCanvas(double wx, double wy) const {
    double cx, cy;
    toCanvas(wx, wy, cx, cy);
    return cx >= 0 && cy >= 0 && cx < canvasW_ && cy < canvasH_;
}

}  // namespace rt::sdl
