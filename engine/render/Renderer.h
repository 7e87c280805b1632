// Renderer: the engine's only user of OpenGL ES 2.0. Nodes describe what to draw by submitting quads,
// indexed triangles and custom commands; the renderer owns the GL state, the programs and the batching.
//
// Model: submissions execute in order. Consecutive draws that share texture, program state and blend
// function are merged into one pending batch, sent as one glDrawElements when something different
// arrives, when a command, target or stencil change needs the GL state, or at flush()/endFrame().
// Vertices are copied at submission, so callers may reuse their buffers at once: where the context can
// map buffers (GL_EXT_map_buffer_range; not WebGL), straight into the vertex buffer the batch is drawn
// from, otherwise into the renderer's own storage, sent with glBufferData when the batch is drawn. A
// vertex buffer is mapped from its second batch on, at a size rounded up from the largest it has held; a
// batch that outgrows it is drawn in two calls, that once. A batch of quads only
// (the usual one) writes no indices: it is drawn with one index buffer made at start-up for every batch;
// a batch that also holds triangles carries its own indices.
// On top of that: a stack of render targets (projection and viewport follow the top one), stencil layers
// for clipping (up to 8 nested, one stencil bit each, normal or inverted), read-back, statistics.
//
// Depends on: GL ES 2 (a context must be current on the calling thread), base, math.
// Does not: create GL contexts or windows (the hosts and tests do), know about nodes, sort by depth, or
// scissor (clipping is stencil-only so rotated clips work).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/ProgramState.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Texture2D.h"

namespace whisk {

namespace gl {
struct BufferMapping;
}  // namespace gl

struct RenderStatistics {
  int drawCalls = 0;
  int quads = 0;
  int vertices = 0;
};

// What a submission is drawn with. A null program state picks the standard sprite program when there is
// a texture, else the standard colour program.
struct DrawState {
  Texture2D* texture = nullptr;
  ProgramState* programState = nullptr;
  BlendFunc blend = BlendFunc::premultiplied();
};

// RGBA8888 pixels, top row first.
struct PixelImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;
};

enum ClearFlags : uint8_t { kClearColor = 1, kClearDepth = 2, kClearStencil = 4, kClearAll = 7 };

class Renderer {
 public:
  // Needs a current GL context; null (logged) without one or when a standard program fails.
  // The framebuffer bound now is taken as the screen, with the current viewport as its size.
  static std::unique_ptr<Renderer> create();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // The largest texture side the context accepts (0 without a context), or the test limit when lower.
  static int maxTextureSize();
  // Test hook: pretends the GPU takes no texture side above `limit` (0 lifts it), so the scale-down path
  // of large pictures can be tested on a GPU that takes them all.
  static void setMaxTextureSizeLimitForTesting(int limit);
  // Test hook: renderers created from now on copy every batch's vertices instead of mapping buffers.
  static void setBufferMappingAllowedForTesting(bool allowed);
  // Whether batches are written straight into mapped vertex buffers (see the top of this file).
  bool mapsVertexBuffers() const { return mapping_ != nullptr; }

  // --- frame
  // Resets the statistics and starts drawing to the screen.
  void beginFrame();
  // Sends everything pending to GL (no glFinish: the host swaps or reads back).
  void endFrame() { flush(); }
  // Draws the pending batch now ("render at once").
  void flush();
  const RenderStatistics& statistics() const { return statistics_; }

  // --- view
  // The screen's size in pixels and the world area it shows (the orthographic projection).
  void setScreenView(int pixelsWide, int pixelsHigh, const Rect& visibleArea);
  // The same for a frame placed at (x, y) pixels (origin bottom left) of a larger surface: drawing,
  // clears and read-backs stay inside it (viewport and scissor).
  void setScreenView(int x, int y, int pixelsWide, int pixelsHigh, const Rect& visibleArea);
  // The world area visible in the current target, for culling.
  Rect visibleRect() const { return targets_.back().area; }

  // --- drawing
  void drawQuads(const Quad* quads, size_t count, const DrawState& state);
  // `indices` refer to `vertices` (0-based); at most 65536 vertices per call.
  void drawTriangles(const V2F_C4B_T2F* vertices, size_t vertexCount, const uint16_t* indices,
                     size_t indexCount, const DrawState& state);
  // One quad written in place (the sprite's path, no copy): room for its four vertices for `state`, in
  // Quad order (bottom left, bottom right, top left, top right), which the caller fills at once.
  V2F_C4B_T2F* appendQuad(const DrawState& state) {
    if (!continuesQuadBatch(state)) startQuads(state);
    if (!quadsOnly_) writeQuadIndices(vertexCount_, 1);
    V2F_C4B_T2F* quad = batchVertices_ + vertexCount_;
    vertexCount_ += 4;
    ++statistics_.quads;
    statistics_.vertices += 4;
    return quad;
  }
  // Flushes, runs `command` (which may call GL directly), then restores the renderer's GL state.
  void runCustomCommand(const std::function<void()>& command);
  // Clears the current target; colour is premultiplied like everything else.
  void clear(const Color4F& color, uint8_t flags = kClearAll, float depth = 1.0f, int stencil = 0);

  // --- render targets
  // Draws into `target` until the matching pop; its world area (0, 0)–size becomes the projection.
  // Each target has its own stencil layers; those open outside it continue after the pop.
  void pushRenderTarget(RenderTarget* target);
  void popRenderTarget();
  RenderTarget* currentRenderTarget() const { return targets_.back().target.get(); }
  // Reads the whole current target (or the screen) after drawing what is pending.
  PixelImage readPixels();
  // The same into `image`, reusing its storage: a read repeated at one size allocates nothing.
  void readPixels(PixelImage& image);
  // The same a strip at a time, top strip first, each upright in one reused buffer of at most
  // `stripRows` rows: for a caller that only passes the pixels on (a screenshot file) and needs no
  // whole copy. `take` may change the rows in place; it answers false to stop the reading.
  using StripReader = std::function<bool(int width, int height, int firstRow, int rows, uint8_t* pixels)>;
  bool readPixelsInStrips(int stripRows, const StripReader& take);

  // --- stencil clipping
  // 1. beginStencilLayer(): what is drawn next marks the layer (colour writes off; use the alpha-test
  //    program to mark only where a stencil picture is opaque enough).
  // 2. beginStencilContent(inverted): what is drawn next shows only where the mark is (or, inverted,
  //    is not), and where every outer layer passes.
  // 3. endStencilLayer(): back to the outer layer's clipping.
  // Returns false (logged) when 8 layers are open or the target has no stencil buffer; then the caller
  // draws its content unclipped and must not call the other two.
  bool beginStencilLayer();
  void beginStencilContent(bool inverted);
  void endStencilLayer();
  int stencilDepth() const { return int(targets_.back().stencil.size()); }

  ProgramCache& programCache() { return programCache_; }

 private:
  struct StencilLayer {
    uint8_t bit;   // this layer's own stencil bit
    uint8_t mask;  // the bits every content fragment is tested on: this layer's and the outer ones'
    uint8_t ref;   // their required values
    bool marking;
  };
  struct Target {
    RefPtr<RenderTarget> target;  // null for the screen
    uint32_t framebuffer = 0;
    int originX = 0;  // the screen's placed frame; render targets start at 0
    int originY = 0;
    int pixelsWide = 0;
    int pixelsHigh = 0;
    Rect area;
    int stencilBits = 0;
    std::vector<StencilLayer> stencil;
  };

  Renderer() = default;
  bool init();
  // Makes room for a submission, flushing when its state differs from the pending batch or it would not fit.
  void prepareBatch(const DrawState& state, size_t vertexCount);
  // Whether a quad for `state` joins the pending batch as it is, with room for its vertices.
  bool continuesQuadBatch(const DrawState& state) const {
    ProgramState* programState = state.programState ? state.programState
                                 : state.texture    ? spriteState_.get()
                                                    : colorState_.get();
    return vertexCount_ > 0 && batchState_.get() == programState && batchTexture_.get() == state.texture &&
           batchBlend_ == state.blend && vertexCount_ + 4 <= batchCapacity_;
  }
  // The slow half of appendQuad: a new batch or more room.
  void startQuads(const DrawState& state);
  // The indices of `count` quads whose first vertex is `firstVertex`, appended to the pending ones.
  void writeQuadIndices(size_t firstVertex, size_t count);
  void applyTargetState();
  void applyStencilState();
  // The stencil bits of the current target that may be set (see RenderTarget::dirtyStencilBits).
  uint8_t dirtyStencilBits() const;
  void setDirtyStencilBits(uint8_t bits);

  ProgramCache programCache_;
  RefPtr<ProgramState> spriteState_;
  RefPtr<ProgramState> colorState_;
  // The vertex buffers the batches of a frame go through in turn, the vertices each one's storage holds
  // (0 before its first batch) and the size it is to have the next time it is mapped.
  std::array<uint32_t, 16> vertexBuffers_{};
  std::array<size_t, 16> bufferCapacity_{};
  std::array<size_t, 16> bufferWanted_{};
  size_t nextVertexBuffer_ = 0;
  size_t batchBuffer_ = 0;  // the one the pending batch is drawn from
  // A batch split because it outgrew its mapped buffer: that buffer, and the vertices drawn so far.
  struct SplitRun {
    bool active = false;
    size_t firstBuffer = 0;
    size_t vertices = 0;
  } splitRun_;
  bool splitting_ = false;  // flushing the part that did not fit
  std::unique_ptr<gl::BufferMapping> mapping_;  // null: the context cannot map buffers
  // Chooses the pending batch's vertex buffer and where its vertices are written: that buffer mapped, or
  // the storage below; room for at least `vertexCount`.
  void openBatch(size_t vertexCount);
  // Makes the pending vertices the contents of the batch's vertex buffer (unmaps it, or copies them).
  bool finishVertices();
  uint32_t indexBuffer_ = 0;
  uint32_t quadIndexBuffer_ = 0;  // the indices of the largest batch of quads, written once

  // Room for `count` more pending vertices or indices, written in place by the caller. The storage only
  // grows (to the largest batch seen), so a steady frame neither allocates nor clears it.
  V2F_C4B_T2F* appendVertices(size_t count);
  void reserveVertices(size_t count);
  uint16_t* appendIndices(size_t count);

  // The pending batch: the first vertexCount_ and indexCount_ entries of the storage. While it holds
  // quads only, it writes no indices (indexCount_ stays 0) and is drawn with quadIndexBuffer_.
  std::vector<V2F_C4B_T2F> vertices_;
  std::vector<uint16_t> indices_;
  V2F_C4B_T2F* batchVertices_ = nullptr;  // the mapped buffer or vertices_.data()
  size_t batchCapacity_ = 0;              // how many vertices fit there
  bool batchMapped_ = false;
  size_t vertexCount_ = 0;
  size_t indexCount_ = 0;
  bool quadsOnly_ = true;
  RefPtr<Texture2D> batchTexture_;
  RefPtr<ProgramState> batchState_;
  BlendFunc batchBlend_;

  std::vector<Target> targets_;
  uint8_t screenDirtyStencilBits_ = 0xff;  // the screen's, as a RenderTarget keeps its own
  RenderStatistics statistics_;
};

}  // namespace whisk
