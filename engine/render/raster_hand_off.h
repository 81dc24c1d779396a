// Vaulter render — handing queued drawing over to a software renderer's worker threads in pieces.
//
// Mesa's llvmpipe shades vertices and sorts triangles into screen tiles on the thread that makes the GL calls, and
// its workers start filling pixels only once that queue is flushed. A flush does not wait for them, so a frame that
// is handed over in pieces has its pixels filled while this thread goes on queueing the rest; a frame handed over
// only at its end (the swap) does the two one after the other. A GPU gains nothing from this, so it stays off there.
#pragma once

namespace engine::render_detail {

class RasterHandOff {
 public:
  /// Triangles queued between two hand-offs: enough that a flush's fixed cost stays small beside the work it hands
  /// over, few enough that the workers start early.
  static constexpr int kTrianglesPerHandOff = 12000;

  /// `flush` hands the queued work over (glFlush in the renderer, a counter in tests).
  explicit RasterHandOff(void (*flush)()) : flush_(flush) {}

  /// On for a software renderer only.
  void SetEnabled(bool on) { enabled_ = on; }
  bool enabled() const { return enabled_; }

  /// `triangles` more were queued; hands over once kTrianglesPerHandOff have piled up.
  void Queued(int triangles) {
    if (!enabled_) return;
    pending_ += triangles;
    if (pending_ >= kTrianglesPerHandOff) Now();
  }

  /// Hands over whatever was queued since the last hand-off (at the end of a pass, before work that queues nothing
  /// for a while).
  void Now() {
    if (!enabled_ || pending_ == 0) return;
    pending_ = 0;
    ++handOffs_;
    flush_();
  }

  /// Hand-offs since the last ResetCount (one frame's, in the renderer's figures).
  int handOffs() const { return handOffs_; }
  void ResetCount() { handOffs_ = 0; }

 private:
  void (*flush_)();
  bool enabled_ = false;
  int pending_ = 0;
  int handOffs_ = 0;
};

}  // namespace engine::render_detail
