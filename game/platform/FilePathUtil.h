// FilePathUtil: the number of files in an asset folder, looked up once per folder for the whole run.
// The count comes from the platform's asset listing (SSCInternalLibManager::listAssetFiles: on a phone
// the assets are packed and only the platform can list them); without a host (unit tests, tools) it is
// counted straight from the asset search paths.
#pragma once

#include <string>

class FilePathUtil {
 public:
  static int getFileNum(const std::string& folder);
  // Forgets the counts (tests that build asset folders of their own).
  static void clearCache();
};
