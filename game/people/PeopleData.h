// PeopleData: which person the player chose as chef, for which person the next face photo is taken,
// and the saved face photos themselves ("myHead%d.png" in the writable directory, one per people index).
// A new photo replaces the old file and drops the old texture from the cache, so the next sprite made
// from it shows the new picture.
// Depends on: FileUtils, TextureCache, Sprite, RenderTexture. Does not: take or cut the photo (the camera
// screens do), or keep anything but the two indices in memory.
#pragma once

#include <string>

namespace whisk {
class RenderTexture;
class Sprite;
}  // namespace whisk

class PeopleData {
 public:
  // The chosen chef, always a chef index 4..7.
  static void setCurrentPeople(int index);
  static int getCurrentPeople();
  // The people index the next photo is stored under.
  static void setCamerPeople(int index);
  static int getCamerPeopele();

  // The full path of a person's photo file.
  static std::string facePath(int index);
  // A new sprite of the person's photo; null when there is none.
  static whisk::Sprite* getPeopleFace(int index);
  static whisk::Sprite* getCurrentFace();

  // Stores the picture as the person's photo, replacing any older one. False (logged) when it cannot be written.
  static bool savePeople(whisk::RenderTexture* texture, int index);
  static bool saveCurrentPeople(whisk::RenderTexture* texture);

  // Deletes the person's photo and its cached texture.
  static void removePeopleFace(int index);
  static void removeCurrentFace();

 private:
  static int currentPeopleIndex;
  static int camerPeopleIndex;
};
