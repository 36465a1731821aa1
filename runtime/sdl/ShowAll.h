#pragma once
// Show-all scaling: the whole design canvas fits the window, scaled uniformly
// with its aspect kept and centred, with bars on the two sides that are left
// over. This is the one place where window and canvas coordinates meet; the
// drawing and the input both go through it.

namespace rt::sdl {

class ShowAll {
public:
    ShowAll(double canvasW, double canvasH, double windowW, double windowH);

    double scale() const { return scale_; }
    // The canvas's place in the window: left, top, width and height.
    double left() const { return left_; }
    double top() const { return top_; }
    double width() const { return canvasW_ * scale_; }
    double height() const { return canvasH_ * scale_; }

    // A window point in canvas units (may lie outside the canvas, in a bar).
    void toCanvas(double wx, double wy, double& cx, double& cy) const;
    // A canvas point in window units.
    void toWindow(double cx, double cy, double& wx, double& wy) const;
    // Whether a window point falls on the canvas rather than a bar.
    bool onCanvas(double wx, double wy) const;

private:
    double canvasW_, canvasH_;
    double scale_ = 1, left_ = 0, top_ = 0;
};

}  // namespace rt::sdl
