// FilePathUtil: the number of files in an asset folder, looked up once per folder for the whole run.
#pragma once

#include <string>

class FilePathUtil {
 public:
  static int getFileNum(const std::string& folder);
  // Forgets the counts (tests that build asset folders of their own).
  static void clearCache();
};
