// The face photos on disk: a photo is found once saved, a new one replaces the old file and the old
// cached picture, and a deleted one is gone for good.
#include "engine/render/TextureCache.h"
#include "engine/scene2d/Sprite.h"
#include "tests/game/people/PeopleTest.h"

namespace frosting::test {
namespace {

using namespace whisk;

using PeopleDataTest = PeopleTest;

TEST_F(PeopleDataTest, APersonWithoutAPhotoFileHasNoFace) {
  EXPECT_EQ(PeopleData::getPeopleFace(5), nullptr);
  EXPECT_EQ(PeopleData::getCurrentFace(), nullptr);
  EXPECT_FALSE(FileUtils::getInstance().isFileExist(FileUtils::getInstance().getWritablePath() + "myHead5.png"));
}

TEST_F(PeopleDataTest, ASavedPhotoIsTheFileMyHeadOfThatPeopleIndex) {
  ASSERT_TRUE(savePhoto(6, 32, 1.0f));
  EXPECT_TRUE(FileUtils::getInstance().isFileExist(FileUtils::getInstance().getWritablePath() + "myHead6.png"));
  Sprite* face = PeopleData::getPeopleFace(6);
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(face->getContentSize().width, 32);
  EXPECT_EQ(PeopleData::getPeopleFace(2), nullptr) << "the chef photo is not the plain form's";
}

TEST_F(PeopleDataTest, SavingAgainReplacesTheFileAndTheCachedPicture) {
  ASSERT_TRUE(savePhoto(5, 32, 1.0f));
  Sprite* first = PeopleData::getPeopleFace(5);
  ASSERT_NE(first, nullptr);
  RefPtr<Sprite> keepFirst(first);  // a screen still shows the old photo while the new one is taken
  ASSERT_TRUE(savePhoto(5, 48, 0.0f));
  Sprite* second = PeopleData::getPeopleFace(5);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->getContentSize().width, 48) << "the new photo, not the cached old one";
  EXPECT_NE(second->getTexture(), first->getTexture());
}

TEST_F(PeopleDataTest, TheCurrentChefsPhotoIsSavedFoundAndRemovedUnderItsIndex) {
  PeopleData::setCurrentPeople(7);
  RenderTexture* texture = RenderTexture::create(16, 16);
  ASSERT_NE(texture, nullptr);
  texture->clear(0.5f, 0.5f, 0.5f, 1);
  ASSERT_TRUE(PeopleData::saveCurrentPeople(texture));
  ASSERT_NE(PeopleData::getPeopleFace(7), nullptr);
  ASSERT_NE(PeopleData::getCurrentFace(), nullptr);
  PeopleData::removeCurrentFace();
  EXPECT_EQ(PeopleData::getCurrentFace(), nullptr);
  EXPECT_EQ(TextureCache::getInstance().getTextureForKey(PeopleData::facePath(7)), nullptr);
  PeopleData::removePeopleFace(7);  // removing a photo that is not there is harmless
}

}  // namespace
}  // namespace frosting::test
