#include "engine/render/Renderer.h"

#include <algorithm>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/render/GL.h"
#include "engine/resources/Image.h"

namespace whisk {

namespace {

// 16-bit indices address at most this many vertices in one batch.
constexpr size_t kMaxBatchVertices = 65536;
// The smallest mapped vertex buffer (20 KB): a frame of small batches keeps sixteen of these.
constexpr size_t kMinMappedVertices = 1024;

// The size a vertex buffer is given to hold `count` vertices: the next power of two, within the bounds.
size_t mappedSizeFor(size_t count) {
  size_t size = kMinMappedVertices;
  while (size < count && size < kMaxBatchVertices) size *= 2;
  return size;
}

bool bufferMappingAllowed = true;
// Each open layer takes one bit, and the masks are eight bits wide.
constexpr int kMaxStencilLayers = 8;

GLenum toGL(BlendFactor factor) {
  switch (factor) {
    case BlendFactor::zero: return GL_ZERO;
    case BlendFactor::one: return GL_ONE;
    case BlendFactor::sourceColor: return GL_SRC_COLOR;
    case BlendFactor::oneMinusSourceColor: return GL_ONE_MINUS_SRC_COLOR;
    case BlendFactor::sourceAlpha: return GL_SRC_ALPHA;
    case BlendFactor::oneMinusSourceAlpha: return GL_ONE_MINUS_SRC_ALPHA;
    case BlendFactor::destinationColor: return GL_DST_COLOR;
    case BlendFactor::oneMinusDestinationColor: return GL_ONE_MINUS_DST_COLOR;
    case BlendFactor::destinationAlpha: return GL_DST_ALPHA;
    case BlendFactor::oneMinusDestinationAlpha: return GL_ONE_MINUS_DST_ALPHA;
  }
  return GL_ONE;
}

// The two triangles of `count` quads whose first vertex is `firstVertex`, as Quad describes them.
void fillQuadIndices(uint16_t* index, size_t firstVertex, size_t count) {
  for (size_t i = 0; i < count; ++i, index += 6) {
    auto base = uint16_t(firstVertex + i * 4);
    index[0] = base;
    index[1] = index[4] = uint16_t(base + 1);
    index[2] = index[3] = uint16_t(base + 2);
    index[5] = uint16_t(base + 3);
  }
}

// Column-major orthographic projection of `area` onto clip space (near -1, far 1).
void orthographic(const Rect& area, float (&m)[16]) {
  // Both sides of the area must be non-zero because they are divisors. For an origin x of 100 and
  // a width of 200, m[0] is 0.01 and m[12] is -2, so x = 100 lands on -1 and x = 300 on 1.
  std::fill(std::begin(m), std::end(m), 0.0f);
  float w = area.size.width, h = area.size.height;
  m[0] = 2.0f / w;
  m[5] = 2.0f / h;
  m[10] = -1.0f;
  m[12] = -(2.0f * area.origin.x + w) / w;
  m[13] = -(2.0f * area.origin.y + h) / h;
  m[15] = 1.0f;
}

}  // namespace

std::unique_ptr<Renderer> Renderer::create() {
  if (!gl::hasCurrentContext()) {
    log("Renderer: no current GL context");
    return nullptr;
  }
  std::unique_ptr<Renderer> renderer(new Renderer());
  if (!renderer->init()) return nullptr;
  return renderer;
}

bool Renderer::init() {
  if (!programCache_.loadStandardPrograms()) return false;
  spriteState_ = ProgramState::create(programCache_.get(ProgramCache::kPositionTextureColor));
  colorState_ = ProgramState::create(programCache_.get(ProgramCache::kPositionColor));
  glGenBuffers(GLsizei(vertexBuffers_.size()), vertexBuffers_.data());
  if (gl::BufferMapping mapping = gl::bufferMapping(); mapping && bufferMappingAllowed)
    mapping_ = std::make_unique<gl::BufferMapping>(mapping);
  glGenBuffers(1, &indexBuffer_);
  glGenBuffers(1, &quadIndexBuffer_);
  // Every batch of quads is drawn with the same indices (0 1 2, 2 1 3, then 4 5 6, ...): written once here.
  {
    constexpr size_t kQuads = kMaxBatchVertices / 4;
    std::vector<uint16_t> quadIndices(kQuads * 6);
    fillQuadIndices(quadIndices.data(), 0, kQuads);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(quadIndices.size() * sizeof(uint16_t)), quadIndices.data(),
                 GL_STATIC_DRAW);
  }

  Target screen;
  GLint framebuffer = 0, viewport[4] = {0, 0, 0, 0}, stencilBits = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
  glGetIntegerv(GL_VIEWPORT, viewport);
  glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
  screen.framebuffer = GLuint(framebuffer);
  screen.pixelsWide = viewport[2];
  screen.pixelsHigh = viewport[3];
  screen.area = Rect(0, 0, float(viewport[2]), float(viewport[3]));
  screen.stencilBits = stencilBits;
  targets_.push_back(std::move(screen));
  vertices_.resize(4096);
  indices_.resize(6144);
  batchVertices_ = vertices_.data();
  batchCapacity_ = vertices_.size();
  applyTargetState();
  return true;
}

Renderer::~Renderer() {
  if (batchState_) batchState_->pendingIn_ = nullptr;
  if (batchMapped_) {
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffers_[batchBuffer_]);
    mapping_->unmap(GL_ARRAY_BUFFER);
  }
  if (vertexBuffers_[0]) glDeleteBuffers(GLsizei(vertexBuffers_.size()), vertexBuffers_.data());
  if (indexBuffer_) glDeleteBuffers(1, &indexBuffer_);
  if (quadIndexBuffer_) glDeleteBuffers(1, &quadIndexBuffer_);
}

namespace {
int testTextureSizeLimit = 0;
}  // namespace

int Renderer::maxTextureSize() {
  GLint size = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
  // The test limit can only lower the real value, and a size of 0, as without a context, passes
  // through unchanged.
  return testTextureSizeLimit > 0 && size > 0 ? std::min(int(size), testTextureSizeLimit) : size;
}

void Renderer::setMaxTextureSizeLimitForTesting(int limit) { testTextureSizeLimit = limit; }

void Renderer::setBufferMappingAllowedForTesting(bool allowed) { bufferMappingAllowed = allowed; }

// --- frame

void Renderer::beginFrame() {
  flush();
  WHISK_ASSERT(targets_.size() == 1, "a render target was pushed and not popped in the last frame");
  targets_.resize(1);
  targets_[0].stencil.clear();
  nextVertexBuffer_ = 0;
  screenDirtyStencilBits_ = 0xff;  // a swapped buffer's contents are undefined until cleared
  statistics_ = {};
  applyTargetState();
}

void Renderer::flush() {
  if (vertexCount_ == 0) return;
  Program* program = batchState_->program();
  glUseProgram(program->glName());
  float projection[16];
  orthographic(targets_.back().area, projection);
  if (program->projectionLocation() >= 0)
    glUniformMatrix4fv(program->projectionLocation(), 1, GL_FALSE, projection);
  batchState_->apply();
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, batchTexture_ ? batchTexture_->glName() : 0);
  glBlendFunc(toGL(batchBlend_.source), toGL(batchBlend_.destination));

  bool drawable = finishVertices();
  size_t drawnIndices = indexCount_;
  if (quadsOnly_) {
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndexBuffer_);
    drawnIndices = vertexCount_ / 4 * 6;
  } else {
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indexCount_ * sizeof(uint16_t)), indices_.data(),
                 GL_STREAM_DRAW);
  }
  constexpr GLsizei stride = sizeof(V2F_C4B_T2F);
  glVertexAttribPointer(Program::kPosition, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(V2F_C4B_T2F, position)));
  glVertexAttribPointer(Program::kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<const void*>(offsetof(V2F_C4B_T2F, color)));
  glVertexAttribPointer(Program::kTexCoord, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(V2F_C4B_T2F, texCoord)));
  if (drawable) {
    glDrawElements(GL_TRIANGLES, GLsizei(drawnIndices), GL_UNSIGNED_SHORT, nullptr);
    ++statistics_.drawCalls;
  }

  vertexCount_ = 0;
  indexCount_ = 0;
  batchState_->pendingIn_ = nullptr;
  batchState_ = nullptr;
  batchTexture_ = nullptr;
}

void Renderer::openBatch(size_t vertexCount) {
  // Each batch of a frame goes through a vertex buffer of its own: the frame's first batch the first
  // buffer, and so on round the ring. A steady scene's batch k then finds the buffer batch k had a frame
  // ago, already of the size it needs: the driver makes no new storage (one buffer for every batch was
  // remade at each change of size, twice a frame or more).
  batchBuffer_ = nextVertexBuffer_;
  nextVertexBuffer_ = (nextVertexBuffer_ + 1) % vertexBuffers_.size();
  batchMapped_ = false;
  // A buffer that has held a batch is mapped and written in place: no copy of ours, none of the driver's.
  // Its first batch is copied (as every batch is without mapping), which sizes it to what it holds.
  if (mapping_ && bufferCapacity_[batchBuffer_] > 0) {
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffers_[batchBuffer_]);
    size_t& capacity = bufferCapacity_[batchBuffer_];
    size_t wanted = mappedSizeFor(std::max(bufferWanted_[batchBuffer_], vertexCount));
    if (capacity < wanted) {
      capacity = wanted;
      glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(capacity * sizeof(V2F_C4B_T2F)), nullptr, GL_STREAM_DRAW);
    }
    void* storage = mapping_->map(GL_ARRAY_BUFFER, 0, GLsizeiptr(capacity * sizeof(V2F_C4B_T2F)),
                                  GL_MAP_WRITE_BIT_EXT | GL_MAP_INVALIDATE_BUFFER_BIT_EXT | GL_MAP_FLUSH_EXPLICIT_BIT_EXT);
    if (storage) {
      batchVertices_ = static_cast<V2F_C4B_T2F*>(storage);
      batchCapacity_ = capacity;
      batchMapped_ = true;
      return;
    }
    log("Renderer: a vertex buffer of %zu vertices could not be mapped; batches are copied from now on", capacity);
    mapping_.reset();
  }
  if (vertices_.size() < vertexCount) vertices_.resize(vertexCount);
  batchVertices_ = vertices_.data();
  batchCapacity_ = vertices_.size();
}

bool Renderer::finishVertices() {
  const size_t bytes = vertexCount_ * sizeof(V2F_C4B_T2F);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffers_[batchBuffer_]);
  bufferWanted_[batchBuffer_] = std::max(bufferWanted_[batchBuffer_], vertexCount_);
  if (splitRun_.active && !splitting_) {  // the last part of a batch that was split
    size_t& wanted = bufferWanted_[splitRun_.firstBuffer];
    wanted = std::max(wanted, std::min(splitRun_.vertices + vertexCount_, kMaxBatchVertices));
    splitRun_ = {};
  }
  if (!batchMapped_) {
    // Contents of the size the buffer already has are the driver's cheap case (no new storage).
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(bytes), vertices_.data(), GL_STREAM_DRAW);
    bufferCapacity_[batchBuffer_] = vertexCount_;
    return true;
  }
  batchMapped_ = false;
  batchVertices_ = vertices_.data();
  batchCapacity_ = vertices_.size();
  mapping_->flushRange(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes));
  if (mapping_->unmap(GL_ARRAY_BUFFER)) return true;
  // GL's way of saying the storage was lost while mapped (a display mode change, say): nothing to draw.
  log("Renderer: a mapped vertex buffer lost its contents; a batch of %zu vertices is not drawn", vertexCount_);
  return false;
}

// --- view

void Renderer::setScreenView(int pixelsWide, int pixelsHigh, const Rect& visibleArea) {
  setScreenView(0, 0, pixelsWide, pixelsHigh, visibleArea);
}

void Renderer::setScreenView(int x, int y, int pixelsWide, int pixelsHigh, const Rect& visibleArea) {
  flush();
  Target& screen = targets_.front();
  screen.originX = x;
  screen.originY = y;
  screen.pixelsWide = pixelsWide;
  screen.pixelsHigh = pixelsHigh;
  screen.area = visibleArea;
  if (targets_.size() == 1) applyTargetState();
}

// --- drawing

void Renderer::prepareBatch(const DrawState& state, size_t vertexCount) {
  ProgramState* programState = state.programState ? state.programState
                               : state.texture    ? spriteState_.get()
                                                  : colorState_.get();
  bool sameState = batchState_.get() == programState && batchTexture_.get() == state.texture &&
                   batchBlend_ == state.blend;
  size_t room = vertexCount;
  if (vertexCount_ > 0 && sameState && vertexCount_ + vertexCount > kMaxBatchVertices) {
    flush();
  } else if (vertexCount_ > 0 && sameState && batchMapped_ && vertexCount_ + vertexCount > batchCapacity_) {
    // The batch outgrew its mapped buffer: what it holds is drawn now and the rest goes on in the next
    // buffer, given at least twice the room; the first buffer is made large enough for all of it (see
    // finishVertices), so the next frame draws it in one call again.
    if (!splitRun_.active) splitRun_ = {true, batchBuffer_, 0};
    splitRun_.vertices += vertexCount_;
    room = std::max(vertexCount, std::min(batchCapacity_ * 2, kMaxBatchVertices));
    splitting_ = true;
    flush();
    splitting_ = false;
  } else if (vertexCount_ > 0 && !sameState) {
    flush();
  }
  if (vertexCount_ == 0) {
    openBatch(room);
    batchState_ = programState;
    batchTexture_ = state.texture;
    batchBlend_ = state.blend;
    programState->pendingIn_ = this;
    quadsOnly_ = true;
  }
}

void Renderer::startQuads(const DrawState& state) {
  prepareBatch(state, 4);
  reserveVertices(4);
}

void Renderer::reserveVertices(size_t count) {
  if (vertexCount_ + count <= batchCapacity_) return;
  // Only our own storage grows (prepareBatch keeps a mapped batch within its buffer): to the largest
  // batch seen and no further than a batch can address.
  WHISK_ASSERT(!batchMapped_, "a mapped batch has no room for its vertices");
  vertices_.resize(std::min(std::max(vertexCount_ + count, vertices_.size() * 2), kMaxBatchVertices));
  batchVertices_ = vertices_.data();
  batchCapacity_ = vertices_.size();
}

V2F_C4B_T2F* Renderer::appendVertices(size_t count) {
  reserveVertices(count);
  V2F_C4B_T2F* first = batchVertices_ + vertexCount_;
  vertexCount_ += count;
  return first;
}

void Renderer::writeQuadIndices(size_t firstVertex, size_t count) {
  fillQuadIndices(appendIndices(count * 6), firstVertex, count);
}

uint16_t* Renderer::appendIndices(size_t count) {
  if (indexCount_ + count > indices_.size()) indices_.resize(std::max(indexCount_ + count, indices_.size() * 2));
  uint16_t* first = indices_.data() + indexCount_;
  indexCount_ += count;
  return first;
}

void Renderer::drawQuads(const Quad* quads, size_t count, const DrawState& state) {
  statistics_.quads += int(count);
  statistics_.vertices += int(count * 4);
  // Large submissions are split so each batch stays addressable by 16-bit indices.
  constexpr size_t kQuadsPerBatch = kMaxBatchVertices / 4;
  while (count > 0) {
    size_t chunk = std::min(count, kQuadsPerBatch);
    prepareBatch(state, chunk * 4);
    size_t firstVertex = vertexCount_;
    std::memcpy(static_cast<void*>(appendVertices(chunk * 4)), quads, chunk * sizeof(Quad));
    if (!quadsOnly_) writeQuadIndices(firstVertex, chunk);
    quads += chunk;
    count -= chunk;
  }
}

void Renderer::drawTriangles(const V2F_C4B_T2F* vertices, size_t vertexCount, const uint16_t* indices,
                             size_t indexCount, const DrawState& state) {
  if (vertexCount > kMaxBatchVertices) {
    log("Renderer: %zu vertices in one triangle submission; at most %zu are drawn in one call", vertexCount,
        kMaxBatchVertices);
    return;
  }
  if (vertexCount == 0 || indexCount == 0) return;
  statistics_.vertices += int(vertexCount);
  prepareBatch(state, vertexCount);
  if (quadsOnly_) {
    // The quads before these triangles now need indices of their own.
    writeQuadIndices(0, vertexCount_ / 4);
    quadsOnly_ = false;
  }
  size_t base = vertexCount_;
  std::copy(vertices, vertices + vertexCount, appendVertices(vertexCount));
  uint16_t* index = appendIndices(indexCount);
  for (size_t i = 0; i < indexCount; ++i) {
    WHISK_ASSERT(indices[i] < vertexCount, "triangle index outside its vertices");
    index[i] = uint16_t(base + indices[i]);
  }
}

void Renderer::runCustomCommand(const std::function<void()>& command) {
  // Earlier geometry must appear beneath what the command draws.
  flush();
  command();
  // Rebinds the current target and resets its viewport, vertex arrays, tests and masks, whatever
  // the command did to them. flush sets program, buffers, textures and blend factors itself; a
  // command that changes other state, such as the blend equation, has to restore it.
  applyTargetState();
}

void Renderer::clear(const Color4F& color, uint8_t flags, float depth, int stencil) {
  flush();
  GLbitfield mask = 0;
  if (flags & kClearColor) {
    // glClear obeys the write masks, and a marking layer turns colour writes off, so each
    // requested buffer has its mask opened first.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(color.r, color.g, color.b, color.a);
    mask |= GL_COLOR_BUFFER_BIT;
  }
  if (flags & kClearDepth) {
    glDepthMask(GL_TRUE);
    glClearDepthf(depth);
    mask |= GL_DEPTH_BUFFER_BIT;
  }
  if (flags & kClearStencil) {
    glStencilMask(0xff);
    glClearStencil(stencil);
    mask |= GL_STENCIL_BUFFER_BIT;
    // Clearing to zero makes every bit clean again; any other value may leave bits set, so all are
    // treated as dirty.
    setDirtyStencilBits(uint8_t(stencil == 0 ? 0 : 0xff));
  }
  glClear(mask);
  // Puts back the colour and stencil masks of the innermost open layer.
  applyStencilState();
}

// --- render targets

void Renderer::pushRenderTarget(RenderTarget* target) {
  WHISK_ASSERT(target != nullptr, "pushRenderTarget needs a target");
  flush();
  Target entry;
  entry.target = target;
  entry.framebuffer = target->framebuffer();
  entry.pixelsWide = target->pixelsWide();
  entry.pixelsHigh = target->pixelsHigh();
  entry.area = Rect(Vec2(), target->size());
  entry.stencilBits = target->stencilBits();
  targets_.push_back(std::move(entry));
  applyTargetState();
}

void Renderer::popRenderTarget() {
  WHISK_ASSERT(targets_.size() > 1, "popRenderTarget without a pushed target");
  if (targets_.size() <= 1) return;
  // Drawn while the target is still on top; after the pop the same geometry would land in the one
  // below.
  flush();
  targets_.pop_back();
  applyTargetState();
}

PixelImage Renderer::readPixels() {
  PixelImage image;
  readPixels(image);
  return image;
}

void Renderer::readPixels(PixelImage& image) {
  flush();
  const Target& current = targets_.back();
  image.width = current.pixelsWide;
  image.height = current.pixelsHigh;
  size_t rowBytes = size_t(image.width) * 4;
  image.pixels.resize(rowBytes * size_t(image.height));
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(current.originX, current.originY, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
  // GL reads the bottom row first; pictures are stored top row first.
  flipRows(image.pixels.data(), rowBytes, image.height);
}

bool Renderer::readPixelsInStrips(int stripRows, const StripReader& take) {
  flush();
  const Target& current = targets_.back();
  const int width = current.pixelsWide, height = current.pixelsHigh;
  const size_t rowBytes = size_t(width) * 4;
  stripRows = std::clamp(stripRows, 1, std::max(height, 1));
  std::vector<uint8_t> strip(rowBytes * size_t(stripRows));
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  for (int first = 0; first < height; first += stripRows) {
    const int rows = std::min(stripRows, height - first);
    // GL counts rows from the bottom: the picture's rows first .. first + rows - 1 are GL's rows
    // height - first - rows .. height - first - 1.
    glReadPixels(current.originX, current.originY + height - first - rows, width, rows, GL_RGBA, GL_UNSIGNED_BYTE,
                 strip.data());
    flipRows(strip.data(), rowBytes, rows);
    if (!take(width, height, first, rows, strip.data())) return false;
  }
  return true;
}

// --- stencil clipping

bool Renderer::beginStencilLayer() {
  Target& current = targets_.back();
  int level = int(current.stencil.size());
  // Refused before anything changes, so after a false result the caller must not call
  // endStencilLayer for this layer. A target without stencil bits refuses even the first.
  if (level >= std::min(kMaxStencilLayers, current.stencilBits)) {
    log("Renderer: cannot open stencil layer %d (the target has %d stencil bits, at most %d layers)", level + 1,
        current.stencilBits, kMaxStencilLayers);
    return false;
  }
  // Must precede the masked clear and the new state, since waiting quads belong to the enclosing
  // layer.
  flush();
  uint8_t outerMask = level > 0 ? current.stencil.back().mask : 0;
  uint8_t outerRef = level > 0 ? current.stencil.back().ref : 0;
  // A bit no outer layer uses; a clean one when there is one, so that sibling clips after a clear cost no
  // clear of their own (a masked clear touches every pixel). Otherwise that bit alone is cleared: the outer
  // layers' marks stay valid.
  auto usable = uint8_t(~outerMask & ((1u << std::min(current.stencilBits, 8)) - 1));
  auto clean = uint8_t(usable & ~dirtyStencilBits());
  uint8_t candidates = clean ? clean : usable;
  // Isolates the lowest set bit. On a cleared 8-bit target the first layer gets 1 and a layer
  // nested in it 2, with mask and ref both 3. After both end, bits 1 and 2 are dirty, so the next
  // layer takes 4. Once all eight are dirty and no layer is open, bit 1 is cleared and used again.
  auto bit = uint8_t(candidates & -candidates);
  if (!clean) {
    glStencilMask(bit);
    glClearStencil(0);
    glClear(GL_STENCIL_BUFFER_BIT);
  }
  // Counted as dirty from now on, even after the layer ends, because its marks remain in the
  // buffer.
  setDirtyStencilBits(dirtyStencilBits() | bit);
  current.stencil.push_back({bit, uint8_t(outerMask | bit), uint8_t(outerRef | bit), true});
  applyStencilState();
  return true;
}

void Renderer::beginStencilContent(bool inverted) {
  Target& current = targets_.back();
  WHISK_ASSERT(!current.stencil.empty() && current.stencil.back().marking, "beginStencilContent without a layer");
  if (current.stencil.empty()) return;
  // The shapes drawn so far are still waiting and must be written as marks before colour output
  // returns.
  flush();
  StencilLayer& layer = current.stencil.back();
  // Content then shows where this layer is unmarked but the outer ones are marked: with mask 3,
  // ref goes from 3 to 1.
  if (inverted) layer.ref = uint8_t(layer.ref & ~layer.bit);
  layer.marking = false;
  applyStencilState();
}

void Renderer::endStencilLayer() {
  Target& current = targets_.back();
  WHISK_ASSERT(!current.stencil.empty(), "endStencilLayer without a layer");
  if (current.stencil.empty()) return;
  flush();
  // The marks are left in the buffer; the layer below tests only the bits in its own mask and so
  // ignores them.
  current.stencil.pop_back();
  applyStencilState();
}

void Renderer::applyStencilState() {
  const Target& current = targets_.back();
  if (current.stencil.empty()) {
    glDisable(GL_STENCIL_TEST);
    // Stencil writes are opened again here because the content state closes them with a mask of 0.
    glStencilMask(0xff);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    return;
  }
  const StencilLayer& layer = current.stencil.back();
  glEnable(GL_STENCIL_TEST);
  if (layer.marking) {
    // Every fragment that survives the program (alpha test) fails the test and writes this layer's bit.
    glStencilFunc(GL_NEVER, layer.bit, layer.bit);
    glStencilOp(GL_REPLACE, GL_KEEP, GL_KEEP);
    // Limits the write to this layer's bit, so marking cannot disturb the marks of outer layers.
    glStencilMask(layer.bit);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  } else {
    // A pixel passes only if all open layers agree. Marking ignores the outer layers, so nested
    // clips are combined here, through the accumulated mask and ref.
    glStencilFunc(GL_EQUAL, layer.ref, layer.mask);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glStencilMask(0);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  }
}

// The bits live with the target: what was marked in it stays there between two pushes.
uint8_t Renderer::dirtyStencilBits() const {
  const Target& current = targets_.back();
  return current.target ? current.target->dirtyStencilBits() : screenDirtyStencilBits_;
}

void Renderer::setDirtyStencilBits(uint8_t bits) {
  // Screen bits are held by the renderer and reset each frame; an off-screen target keeps its own,
  // as its contents persist.
  Target& current = targets_.back();
  if (current.target) {
    current.target->setDirtyStencilBits(bits);
  } else {
    screenDirtyStencilBits_ = bits;
  }
}

void Renderer::applyTargetState() {
  const Target& current = targets_.back();
  glBindFramebuffer(GL_FRAMEBUFFER, current.framebuffer);
  glViewport(current.originX, current.originY, current.pixelsWide, current.pixelsHigh);
  glDisable(GL_DEPTH_TEST);
  // The scissor keeps the clears of a placed frame off the backdrop around it.
  glEnable(GL_SCISSOR_TEST);
  glScissor(current.originX, current.originY, current.pixelsWide, current.pixelsHigh);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glEnableVertexAttribArray(Program::kPosition);
  glEnableVertexAttribArray(Program::kTexCoord);
  glEnableVertexAttribArray(Program::kColor);
  applyStencilState();
}

}  // namespace whisk
