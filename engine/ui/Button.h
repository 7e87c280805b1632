// ui::Button: a widget with a normal, a pressed and a disabled picture (files or sprite frames) and an
// optional title. The pressed picture shows while a finger holds the button inside it; the disabled one
// while the button is disabled (falling back to the normal picture when either is missing). The button
// takes the normal picture's size unless a size was set, and stretches its pictures over that size.
// Touch is on from creation.
#pragma once

#include <string>

#include "engine/ui/Widget.h"

namespace whisk {
class Sprite;
}

namespace whisk::ui {

class Text;

class Button : public Widget {
 public:
  static Button* create();
  static Button* create(const std::string& normal, const std::string& pressed = "", const std::string& disabled = "",
                        bool fromFrame = false);
  bool init() override;

  // Each returns false (the picture stays as it was) when its picture cannot be found; an empty name
  // removes the pressed or disabled picture.
  bool loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                    bool fromFrame = false);
  bool loadTextureNormal(const std::string& name, bool fromFrame = false);
  bool loadTexturePressed(const std::string& name, bool fromFrame = false);
  bool loadTextureDisabled(const std::string& name, bool fromFrame = false);
  // The file or frame names last loaded (empty when none).
  const std::string& getNormalFile() const { return names_[kNormal]; }
  const std::string& getPressedFile() const { return names_[kPressed]; }
  const std::string& getDisabledFile() const { return names_[kDisabled]; }
  Sprite* getRendererNormal() const { return sprites_[kNormal]; }
  Sprite* getRendererClicked() const { return sprites_[kPressed]; }
  Sprite* getRendererDisabled() const { return sprites_[kDisabled]; }
  // Which picture shows now.
  Sprite* getShownRenderer() const;

  // --- title --------------------------------------------------------------------------------------
  void setTitleText(const std::string& text);
  std::string getTitleText() const;
  void setTitleFontName(const std::string& font);
  void setTitleFontSize(float size);
  void setTitleColor(const Color3B& color);
  Text* getTitleRenderer() const { return title_; }

  void setCustomSize(const Size& size);
  void setContentSize(const Size& size) override;
  void setEnabled(bool enabled) override;
  void setFlippedX(bool flipped);
  void setFlippedY(bool flipped);

 protected:
  void onPressStateChanged() override;

 private:
  enum { kNormal, kPressed, kDisabled, kCount };
  bool loadPicture(int which, const std::string& name, bool fromFrame);
  void refreshShown();
  void fitPictures();
  Text* ensureTitle();

  Sprite* sprites_[kCount] = {};  // children
  std::string names_[kCount];
  bool has_[kCount] = {};
  Text* title_ = nullptr;  // a child, made on first use
  bool customSize_ = false;
};

}  // namespace whisk::ui
