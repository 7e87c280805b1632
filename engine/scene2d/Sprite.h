// scene2d: the engine's drawing nodes. Sprite shows a texture, a rectangle of one or a sprite frame;
// LayerColor a colour rectangle; Label a line or box of TTF text. Each turns its content into quads in
// world space on the CPU and hands them to the Renderer, which batches them.
//
// Sprite: a node showing a texture rectangle (pixels, top-left origin) at the node's content size, tinted
// by its displayed colour and opacity per vertex (premultiplied), optionally flipped. A trimmed frame's
// offset places the rectangle inside the original picture's box. Render-target textures (upside down) are
// shown upright. Drawing is skipped when the sprite's world box is outside Renderer::visibleRect().
// Missing files: `create(file)` returns null and `setTexture(file)` leaves the sprite blank; either way the
// one log line is the texture cache's, naming the file.
//
// Frame animation and flip actions reach a sprite through the action library's FrameDisplay and Flippable.
// Depends on: scene (Node), render (Renderer, Texture2D, TextureCache, SpriteFrame, SpriteFrameCache), the
// two interfaces of actions.
// Does not: batch by itself (the renderer merges consecutive sprites of one texture), sort, or animate
// (frame animation is an action that calls setSpriteFrame).
#pragma once

#include <string>

#include "engine/actions/Animate.h"         // FrameDisplay
#include "engine/actions/InstantActions.h"  // Flippable
#include "engine/base/RefPtr.h"
#include "engine/render/ProgramState.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"
#include "engine/scene2d/QuadGeometry.h"

namespace whisk {

class Sprite : public Node, public FrameDisplay, public Flippable {
 public:
  // --- creation ------------------------------------------------------------------------------------
  // Empty: no texture, zero size (with setTextureRect it draws a plain colour rectangle).
  static Sprite* create();
  // Through the texture cache; null when the file cannot be loaded.
  static Sprite* create(const std::string& file);
  static Sprite* createWithTexture(Texture2D* texture);
  static Sprite* createWithTexture(Texture2D* texture, const Rect& rect);
  static Sprite* createWithSpriteFrame(SpriteFrame* frame);
  // Looks the frame up in the sprite-frame cache; null (logged) when there is none of that name.
  static Sprite* createWithSpriteFrameName(const std::string& name);

  bool init() override;
  bool init(const std::string& file);
  bool init(Texture2D* texture, const Rect& rect);
  bool init(SpriteFrame* frame);

  // --- what it shows ---------------------------------------------------------------------------------
  // The whole texture: the rectangle and the content size become the texture's. Null makes it blank.
  virtual void setTexture(Texture2D* texture);
  // Through the texture cache; a missing file leaves the sprite blank.
  void setTexture(const std::string& file);
  Texture2D* getTexture() const { return texture_.get(); }
  // In the picture's pixels, origin at its top-left corner; the content size becomes the rectangle's.
  virtual void setTextureRect(const Rect& rect);
  const Rect& getTextureRect() const { return rect_; }
  bool isTextureRectRotated() const { return rotated_; }

  // The frame's texture, rectangle, rotation, offset and original size (the content size).
  virtual void setSpriteFrame(SpriteFrame* frame);
  // From the sprite-frame cache; an unknown name logs one line and changes nothing.
  void setSpriteFrame(const std::string& name);
  // A frame for what the sprite shows now (the one it was given when nothing changed since).
  SpriteFrame* getSpriteFrame() const;
  bool isFrameDisplayed(SpriteFrame* frame) const;
  // FrameDisplay: what frame animations call.
  void setDisplayFrame(SpriteFrame* frame) override { setSpriteFrame(frame); }
  SpriteFrame* getDisplayFrame() const override { return getSpriteFrame(); }

  // Flippable.
  void setFlippedX(bool flipped) override;
  void setFlippedY(bool flipped) override;
  bool isFlippedX() const override { return flippedX_; }
  bool isFlippedY() const override { return flippedY_; }

  // --- drawing ---------------------------------------------------------------------------------------
  // Premultiplied by default; straight for textures kept with straight alpha, until set explicitly.
  void setBlendFunc(const BlendFunc& blend);
  const BlendFunc& getBlendFunc() const { return blend_; }
  // Null draws with the standard sprite program.
  void setProgramState(ProgramState* state) { programState_ = state; }
  ProgramState* getProgramState() const { return programState_.get(); }

  // The picture stretches to the content size (its original size unless set otherwise).
  void setContentSize(const Size& size) override;
  // The vertex colour follows the displayed colour and opacity: packed when they change, not per draw.
  void updateDisplayedOpacity(uint8_t parentOpacity) override;
  void updateDisplayedColor(const Color3B& parentColor) override;
  // A sprite without children is drawn by its visit directly; draw is final so that stays true.
  void visit(Renderer* renderer, const AffineTransform& parentTransform) override;
  void draw(Renderer* renderer, const AffineTransform& worldTransform) final;

  // The world-space quad the last draw would submit (also when culled); for subclasses and tests.
  Quad worldQuad(const AffineTransform& worldTransform) const;

 private:
  void showRect(const Rect& rect, bool rotated, const Vec2& offset, const Size& originalSize);
  // Recomputes the node-space rectangle and texture corners after any change of what is shown.
  void updateGeometry();
  void updateVertexColor();
  void drawQuad(Renderer* renderer, const AffineTransform& worldTransform);

  // What drawing reads, together: the texture and program, the drawn rectangle in node space, its
  // texture corners, the vertex colour and the blend function.
  RefPtr<Texture2D> texture_;
  RefPtr<ProgramState> programState_;
  Rect localRect_;
  QuadTexCoords texCoords_;
  Color4B vertexColor_;
  BlendFunc blend_ = BlendFunc::premultiplied();
  bool blendSet_ = false;
  bool rotated_ = false;
  bool flippedX_ = false;
  bool flippedY_ = false;

  // What is shown, from which the above is made.
  Rect rect_;
  Vec2 offset_;
  Size originalSize_;
  // The frame last given or handed out, replaced when it no longer matches what is shown.
  mutable RefPtr<SpriteFrame> frame_;
};

}  // namespace whisk
