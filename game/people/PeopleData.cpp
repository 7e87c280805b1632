/*
 * Maps a people index to a photo file and loads, replaces or deletes that file. Saving runs the
 * deletion first, which also clears the texture cached under the same path. The two static indices
 * are shared by all callers and stored unchecked; the calls for the current person pass the first
 * one on.
 */
#include "game/people/PeopleData.h"

#include "engine/base/Log.h"
#include "engine/effects/RenderTexture.h"
#include "engine/render/TextureCache.h"
#include "engine/resources/FileUtils.h"
#include "engine/scene2d/Sprite.h"

using namespace whisk;

int PeopleData::currentPeopleIndex = 4;
int PeopleData::camerPeopleIndex = 0;

namespace {
// Index 4 gives "myHead4.png". Saving passes this bare name, while loading and deleting use the
// full path from facePath.
std::string faceName(int index) { return formatString("myHead%d.png", index); }
}  // namespace

void PeopleData::setCurrentPeople(int index) { currentPeopleIndex = index; }
int PeopleData::getCurrentPeople() { return currentPeopleIndex; }
void PeopleData::setCamerPeople(int index) { camerPeopleIndex = index; }
int PeopleData::getCamerPeopele() { return camerPeopleIndex; }

std::string PeopleData::facePath(int index) { return FileUtils::getInstance().getWritablePath() + faceName(index); }

Sprite* PeopleData::getPeopleFace(int index) {
  std::string path = facePath(index);
  // Absolute paths skip the search-path cache, so a photo written a moment ago is seen at once.
  if (!FileUtils::getInstance().isFileExist(path)) return nullptr;
  return Sprite::create(path);
}

Sprite* PeopleData::getCurrentFace() { return getPeopleFace(currentPeopleIndex); }

bool PeopleData::savePeople(RenderTexture* texture, int index) {
  WHISK_ASSERT(texture, "savePeople needs a picture");
  if (!texture) return false;
  // Comes after the null check, so a missing picture leaves the old photo alone; from here on, a
  // failed save does not bring the old one back.
  removePeopleFace(index);
  // The engine writes the file before saveToFile returns, so no extra frame is needed before the caller reads it.
  if (!texture->saveToFile(faceName(index), true)) {
    log("PeopleData: the face photo %s could not be saved", faceName(index).c_str());
    return false;
  }
  log("PeopleData: the face photo %s was kept", faceName(index).c_str());
  return true;
}

bool PeopleData::saveCurrentPeople(RenderTexture* texture) { return savePeople(texture, currentPeopleIndex); }

void PeopleData::removePeopleFace(int index) {
  std::string path = facePath(index);
  // Done before the existence check, so a texture cached for a file that is already gone is
  // dropped too.
  TextureCache::getInstance().removeTextureForKey(path);
  if (!FileUtils::getInstance().isFileExist(path)) return;
  if (FileUtils::getInstance().removeFile(path)) {
    log("PeopleData: the face photo %s was deleted", faceName(index).c_str());
  } else {
    log("PeopleData: the face photo %s could not be deleted", faceName(index).c_str());
  }
}

void PeopleData::removeCurrentFace() { removePeopleFace(currentPeopleIndex); }
