/*
 * Forwards each call to the JavaScript half through C linkage and turns its integer answers into
 * bools; no state is kept here.
 */
#include "engine/host/web/WebStorage.h"

// The JavaScript half (WebStorage.js).
extern "C" {
void whisk_storage_mount(const char* directory);
int whisk_storage_ready();
int whisk_storage_saving();
}

namespace whisk {

void WebStorage::mount(const std::string& directory) { whisk_storage_mount(directory.c_str()); }

bool WebStorage::isReady() { return whisk_storage_ready() != 0; }

bool WebStorage::isSaving() { return whisk_storage_saving() != 0; }

}  // namespace whisk
