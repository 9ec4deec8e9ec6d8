#pragma once
// The simulated screen: every primitive drawn, in order, with the colour it
// was drawn in.
#include <utility>
#include <vector>

#include "simhost/driver.h"

namespace simhost {

class Diagnostics;

class Canvas {
public:
    void Clear();
    void Add(DrawOp op) {
        op.Window = window_;
        ops_.push_back(std::move(op));
    }
    // The root window whose drawing follows.
    void DrawingWindow(XPWidgetID root) { window_ = root; }
    const std::vector<DrawOp> &Ops() const { return ops_; }

    void SetColor(float red, float green, float blue, float alpha);
    void Begin(unsigned mode, Diagnostics &diagnostics);
    void Vertex(int x, int y, Diagnostics &diagnostics);
    void End(Diagnostics &diagnostics);

private:
    void EmitPrimitive();

    std::vector<DrawOp> ops_;
    XPWidgetID window_ = nullptr;
    float color_[4] = {1, 1, 1, 1};
    bool inPrimitive_ = false;
    unsigned mode_ = 0;
    std::vector<int> vertices_;
};

}  // namespace simhost
