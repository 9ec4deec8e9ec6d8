/*
 * Turns immediate-mode drawing calls into a list of draw operations. The colour set last stays in
 * force and is stamped on each primitive as it is emitted, so vertices carry none of their own.
 * Vertices gather between Begin and End: quads leave as soon as four are in, other modes as one
 * operation at End. Calls out of order become faults.
 */
#include "canvas.h"

#include <GL/gl.h>

#include "diagnostics.h"

namespace simhost {

// The current colour is kept, so drawing after a clear starts in the last colour set.
void Canvas::Clear() {
    ops_.clear();
    window_ = nullptr;
    inPrimitive_ = false;
    vertices_.clear();
}

void Canvas::SetColor(float red, float green, float blue, float alpha) {
    color_[0] = red;
    color_[1] = green;
    color_[2] = blue;
    color_[3] = alpha;
    DrawOp op;
    op.Kind = "color";
    op.Floats.assign(color_, color_ + 4);
    Add(std::move(op));
}

void Canvas::Begin(unsigned mode, Diagnostics &diagnostics) {
    if (inPrimitive_) diagnostics.Fault("glBegin: called again before glEnd");
    inPrimitive_ = true;
    mode_ = mode;
    vertices_.clear();
}

void Canvas::Vertex(int x, int y, Diagnostics &diagnostics) {
    if (!inPrimitive_) {
        diagnostics.Fault("glVertex2i: called outside glBegin/glEnd");
        return;
    }
    vertices_.push_back(x);
    vertices_.push_back(y);
    // Eight ints are four x, y pairs; emitting empties the list, so eight vertices make two quads.
    if (mode_ == GL_QUADS && vertices_.size() == 8) EmitPrimitive();
}

void Canvas::End(Diagnostics &diagnostics) {
    if (!inPrimitive_) {
        diagnostics.Fault("glEnd: called without glBegin");
        return;
    }
    // Quads are emitted as they complete; a quad left incomplete draws nothing.
    if (mode_ != GL_QUADS && !vertices_.empty()) EmitPrimitive();
    inPrimitive_ = false;
    vertices_.clear();
}

void Canvas::EmitPrimitive() {
    DrawOp op;
    if (mode_ == GL_QUADS) {
        op.Kind = "quad";
    } else {
        op.Kind = "primitive";
        op.Ints.push_back(static_cast<int>(mode_));
    }
    op.Ints.insert(op.Ints.end(), vertices_.begin(), vertices_.end());
    op.Floats.assign(color_, color_ + 4);
    Add(std::move(op));
    vertices_.clear();
}

}  // namespace simhost
