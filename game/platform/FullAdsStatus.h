// FullAdsStatus: whether the platform allows full-screen ads at all (a store or parental setting).
// Depends on: PlatformHost. Does not: count ads on screen (AdsManager does).
#pragma once

class FullAdsStatus {
 public:
  // True when the platform allows them, and also when it cannot answer: the ad loading layer copes
  // with an ad that never comes.
  static bool isEnable();
};
