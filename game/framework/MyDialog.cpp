/*
 * Runs a question from its opening animation to its answer. The change flag inherited from
 * StudioLayer is the lock: it is set while "in" and "out" play, so buttons and the back key count
 * only between them. An answer is stored in index_, then dismiss() plays "out" and actionEnd()
 * reports it. The dialog's file needs a timeline, since playAction() drops its callback without
 * one.
 */
#include "game/framework/MyDialog.h"

#include "engine/base/RefPtr.h"
#include "engine/ui/Text.h"
#include "game/framework/KeyBackEvent.h"

using namespace whisk;

std::string MyDialog::oneBtnPath = "popLayer/pop_ok.csb";
std::string MyDialog::twoBtnPath = "popLayer/pop_yesno.csb";
std::string MyDialog::yesName = "btn_yes";
std::string MyDialog::noName = "btn_no";
std::string MyDialog::okName = "btn_ok";
std::string MyDialog::lableName = "pop_Text";
std::string MyDialog::bgName = "popup_bg";
std::string MyDialog::closeName = "btn_close";

MyDialog* MyDialog::create(const std::string& message, const std::string& file) {
  return whisk::createAutoreleased<MyDialog>(message, file);
}

bool MyDialog::init(const std::string& message, const std::string& file) {
  if (!Layer::init() || !initWithFile(file)) return false;
  message_ = message;
  if (auto* text = dynamic_cast<ui::Text*>(getNodeByName(lableName))) text->setString(message);
  background_ = dynamic_cast<ui::Widget*>(getNodeByName(bgName));
  setLocalZOrder(kZOrder);
  return true;
}

void MyDialog::onEnterTransitionDidFinish() {
  StudioLayer::onEnterTransitionDidFinish();  // registers the buttons
  // Must follow the base call, which clears the flag.
  setIsChange(true);                          // until "in" has played
  KeyBackEvent::getInstance()->addBackEvent([this] { return onBack(); }, this);
  show();
}

void MyDialog::show() {
  playNodeSound("showAudio");
  playAction("in", [this] { setIsChange(false); }, false);
}

void MyDialog::dismiss() {
  playAction(
      "out",
      [this] {
        setIsChange(false);
        actionEnd(0);
      },
      false);
}

void MyDialog::actionEnd(float) {
  // Removal may drop the last reference, yet resultCallback and index_ are still read after it.
  RefPtr<MyDialog> keep(this);
  removeFromParent();
  if (resultCallback) resultCallback(this, index_);
}

void MyDialog::clickBtn(ui::Widget* widget) {
  const std::string& name = widget->getName();
  if (name == okName || name == yesName) {
    index_ = 0;
  } else if (name == noName || name == closeName) {
    index_ = 1;
  }
  // Still -1 after a tap on another widget, such as the background, which leaves the dialog open.
  if (index_ != -1) {
    setIsChange(true);
    dismiss();
  }
}

bool MyDialog::onBack() {
  if (!getIsChange()) {
    index_ = 1;
    setIsChange(true);
    dismiss();
  }
  // Consumed even while an animation plays, so the press does not reach the screen below.
  return true;
}
