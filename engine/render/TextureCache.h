// TextureCache: one texture per picture file, keyed by the file's full path.
//
// addImage resolves a name through the search paths, decodes the PNG once, scales it down when it is
// larger than the GPU allows, uploads it premultiplied and keeps it. Asking again returns the same
// texture. A missing or corrupt file gives null and one log line. Textures nobody else holds are
// dropped by removeUnusedTextures (screens call it when their entry transition ends). A file rewritten
// during play (a saved photo) is loaded anew after removeTextureForKey.
//
// Asynchronous loads (loadAsync, preload): a worker thread reads and decodes the file (and premultiplies
// a picture the asset build has not), and the main thread uploads the finished ones at the start of each
// frame (the director's frame-start hook) within a small budget, a large picture alone in its frame. A
// synchronous addImage of a picture that is queued takes it over and decodes it at once; of one being
// decoded, waits for that one only. A picture is never decoded twice for one request, and the pixels are
// the same as the synchronous load's. Failures of asynchronous loads are not logged: a later addImage of
// the name tries again and logs why. Preloaded textures are kept through removeUnusedTextures until
// something asks for them with addImage or releasePreloads lets them go (docs/engine.md, "Loading
// pictures ahead").
// Configuration: WHISK_THREADS (engine/base/Threads.h: 0 in the browser build) chooses the worker; without
// it the same queue is decoded on the main thread, a frame's budget at a time.
// Depends on: FileUtils and Image (resources), Texture2D, the director (the frame-start hook); needs a
// current GL context to upload.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/base/Threads.h"
#include "engine/render/Texture2D.h"

namespace whisk {

class Image;

class TextureCache {
 public:
  static TextureCache& getInstance();
  ~TextureCache();

  // --- loading now
  Texture2D* addImage(const std::string& name);
  // Uploads an already decoded picture under `key` (replacing any texture of that key).
  Texture2D* addImage(const Image& image, const std::string& key);
  // The cached texture of a name or full path, without loading.
  Texture2D* getTextureForKey(const std::string& name) const;

  // --- loading ahead
  // Called on the main thread when the texture is uploaded (or at once when it is cached), with null
  // when the picture cannot be loaded.
  using LoadDone = std::function<void(Texture2D*)>;
  void loadAsync(const std::string& name, LoadDone done = nullptr);
  // Loads ahead and keeps the texture, even unused, until addImage asks for it or releasePreloads.
  void preload(const std::string& name);
  // Preloaded textures nobody asked for become ordinary (removeUnusedTextures may drop them).
  void releasePreloads();
  // Uploads finished pictures for at most about `budgetSeconds` (always at least one); without a worker,
  // decodes queued ones in the same budget. The director calls it at the start of every frame.
  void uploadFinished(double budgetSeconds = kFrameBudgetSeconds);
  // Loads queued or being decoded (not yet uploaded).
  size_t getPendingCount() const;
  // Finishes every asynchronous load now (tests, and a host that must have everything before it draws).
  void finishAll();
  // Runs decoding on the main thread even where a worker could (tests of the single-threaded build).
  void setWorkerEnabled(bool enabled);

  // --- dropping
  void removeTextureForKey(const std::string& name);
  void removeTexture(Texture2D* texture);
  void removeUnusedTextures();
  // Drops every texture and every load in flight.
  void removeAllTextures();
  size_t getTextureCount() const { return textures_.size(); }
  // How many pictures were decoded since start (each file once unless it was removed).
  size_t getDecodeCount() const;

  static constexpr double kFrameBudgetSeconds = 0.003;
  // A picture of at least this many pixels is uploaded alone in its frame.
  static constexpr int kLargePixels = 1024 * 1024;

 private:
  TextureCache() = default;
  struct Load;

  std::string keyFor(const std::string& name) const;
  Texture2D* upload(Load& load);
  void enqueue(const std::string& key, LoadDone done, bool keep);
  void startWorker();
  void stopWorker();
  void workerLoop();
  static void decode(Load& load);
  // Decodes a load taken from the queue, with the lock released meanwhile, and counts it.
  void decodeUnlocked(std::unique_lock<std::mutex>& lock, Load& load);
  // Takes a load out of the asynchronous path for a synchronous request; null when none is pending.
  std::shared_ptr<Load> claim(const std::string& key);
  void cancel(const std::string& key);

  std::unordered_map<std::string, RefPtr<Texture2D>> textures_;
  std::unordered_set<std::string> preloaded_;  // keys kept until asked for

  // Shared with the worker, under mutex_.
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::unordered_map<std::string, std::shared_ptr<Load>> loads_;  // every pending load by key
  std::deque<std::shared_ptr<Load>> queue_;                        // waiting for the worker, in order
  std::deque<std::shared_ptr<Load>> finished_;                     // decoded, waiting to be uploaded
  size_t decodes_ = 0;
  bool stopping_ = false;
  bool workerEnabled_ = WHISK_THREADS != 0;
#if WHISK_THREADS
  std::thread worker_;
#endif
  bool hookInstalled_ = false;
};

}  // namespace whisk
