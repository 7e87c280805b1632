#include "engine/render/TextureCache.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <vector>

#include "engine/base/Log.h"
#include "engine/director/Director.h"  // the frame-start hook that uploads finished loads
#include "engine/render/Renderer.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/Image.h"

namespace whisk {

// One asynchronous load. `state` and the members the worker writes are read only under the cache's mutex
// once the worker has set `decoded`.
struct TextureCache::Load {
  enum class State { queued, decoding, decoded };
  std::string key;  // the file's full path
  State state = State::queued;
  bool keep = false;       // a preload: kept through removeUnusedTextures once uploaded
  bool cancelled = false;  // removed while being decoded: the result is thrown away
  Image image;             // empty when the decode failed
  std::vector<LoadDone> done;
};

TextureCache& TextureCache::getInstance() {
  static TextureCache cache;
  return cache;
}

TextureCache::~TextureCache() { stopWorker(); }

// A name that matches no file is its own key, so pictures uploaded under a made-up key can be
// found again.
std::string TextureCache::keyFor(const std::string& name) const {
  std::string full = FileUtils::getInstance().fullPathForFilename(name);
  return full.empty() ? name : full;
}

size_t TextureCache::getDecodeCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return decodes_;
}

// --- loading now ---------------------------------------------------------------------------------

Texture2D* TextureCache::addImage(const std::string& name) {
  if (name.empty()) {
    log("TextureCache::addImage: the file name is empty");
    return nullptr;
  }
  std::string key = keyFor(name);
  auto it = textures_.find(key);
  if (it != textures_.end()) {
    preloaded_.erase(key);  // asked for: an ordinary texture from now on
    return it->second.get();
  }
  std::vector<LoadDone> waiting;
  if (std::shared_ptr<Load> load = claim(key)) {
    load->keep = false;
    if (!load->image.empty()) return upload(*load);
    // A failed load ahead was not logged: the ordinary load below tries again and says why.
    waiting = std::move(load->done);
  }

  Texture2D* texture = nullptr;
  Image image;
  if (image.loadFromFile(key)) {  // else Image has logged why
    {
      std::lock_guard<std::mutex> lock(mutex_);
      ++decodes_;
    }
    image.premultiplyAlpha();  // in place, unless the asset build did: the texture takes the pixels as they are
    texture = addImage(image, key);
  }
  for (LoadDone& call : waiting) call(texture);
  return texture;
}

Texture2D* TextureCache::addImage(const Image& source, const std::string& key) {
  const Image* image = &source;
  Image smaller;
  int maxSide = Renderer::maxTextureSize();
  if (maxSide > 0 && std::max(source.getWidth(), source.getHeight()) > maxSide) {
    // Too big for this GPU: scale down rather than show nothing.
    smaller = source.scaledDown(maxSide);
    log("TextureCache: %s is %dx%d, larger than this GPU's %d; scaled to %dx%d", key.c_str(), source.getWidth(),
        source.getHeight(), maxSide, smaller.getWidth(), smaller.getHeight());
    image = &smaller;
  }
  PixelAlpha alpha = image->hasPremultipliedAlpha() ? PixelAlpha::premultiplied : PixelAlpha::premultiply;
  RefPtr<Texture2D> texture(Texture2D::create(image->getData(), image->getWidth(), image->getHeight(), alpha));
  if (!texture) return nullptr;
  // A scaled-down picture keeps the size the layouts expect.
  texture->setContentSize({static_cast<float>(source.getWidth()), static_cast<float>(source.getHeight())});
  texture->setPath(key);
  textures_[key] = texture;
  return texture.get();
}

Texture2D* TextureCache::getTextureForKey(const std::string& name) const {
  auto it = textures_.find(keyFor(name));
  // The entry may have been stored under the bare name before a file of that name existed.
  if (it == textures_.end()) it = textures_.find(name);
  return it == textures_.end() ? nullptr : it->second.get();
}

// --- loading ahead -------------------------------------------------------------------------------

void TextureCache::loadAsync(const std::string& name, LoadDone done) { enqueue(keyFor(name), std::move(done), false); }

void TextureCache::preload(const std::string& name) { enqueue(keyFor(name), nullptr, true); }

void TextureCache::releasePreloads() { preloaded_.clear(); }

void TextureCache::enqueue(const std::string& key, LoadDone done, bool keep) {
  if (auto it = textures_.find(key); it != textures_.end()) {
    if (keep) preloaded_.insert(key);
    if (done) done(it->second.get());
    return;
  }
  // Only files that exist go to the worker, which reads by full path and never asks FileUtils (main
  // thread only); a name that resolves nowhere fails here, quietly, as a load ahead does.
  if (key.empty() || FileUtils::getInstance().fullPathForFilename(key).empty()) {
    if (done) done(nullptr);
    return;
  }
  if (!hookInstalled_) {
    Director::getInstance()->setFrameStartHook([] { TextureCache::getInstance().uploadFinished(); });
    hookInstalled_ = true;
  }
  std::unique_lock<std::mutex> lock(mutex_);
  std::shared_ptr<Load>& load = loads_[key];
  if (!load) {
    load = std::make_shared<Load>();
    load->key = key;
    queue_.push_back(load);
  }
  load->keep = load->keep || keep;
  if (done) load->done.push_back(std::move(done));
  bool startThread = workerEnabled_;
  lock.unlock();
  if (startThread) {
    startWorker();
    changed_.notify_all();
  }
}

void TextureCache::decode(Load& load) {
  std::ifstream stream(load.key, std::ios::binary | std::ios::ate);
  std::streamoff size = stream ? std::streamoff(stream.tellg()) : -1;
  if (size <= 0) return;
  std::vector<uint8_t> data(static_cast<size_t>(size));
  stream.seekg(0);
  if (!stream.read(reinterpret_cast<char*>(data.data()), size)) return;
  std::string error;  // not logged: a later addImage of the name tries again and logs why
  if (!load.image.decodeFromMemory(data.data(), data.size(), load.key, error)) return;
  load.image.premultiplyAlpha();  // does nothing for a picture the asset build premultiplied
}

void TextureCache::decodeUnlocked(std::unique_lock<std::mutex>& lock, Load& load) {
  load.state = Load::State::decoding;
  lock.unlock();
  decode(load);
  lock.lock();
  load.state = Load::State::decoded;
  if (!load.image.empty()) ++decodes_;
}

Texture2D* TextureCache::upload(Load& load) {
  Texture2D* texture = load.image.empty() ? nullptr : addImage(load.image, load.key);
  load.image = Image();  // the pixels now live in the texture
  if (texture && load.keep) preloaded_.insert(load.key);
  std::vector<LoadDone> done = std::move(load.done);
  for (LoadDone& call : done) call(texture);
  return texture;
}

std::shared_ptr<TextureCache::Load> TextureCache::claim(const std::string& key) {
  std::unique_lock<std::mutex> lock(mutex_);
  auto it = loads_.find(key);
  if (it == loads_.end()) return nullptr;
  std::shared_ptr<Load> load = it->second;
  loads_.erase(it);
  switch (load->state) {
    case Load::State::queued:
      // Not started: taken over and decoded here, now.
      queue_.erase(std::remove(queue_.begin(), queue_.end(), load), queue_.end());
      decodeUnlocked(lock, *load);
      break;
    case Load::State::decoding:
      // The worker has it: wait for this one picture, not the rest of the queue.
      changed_.wait(lock, [&] { return load->state == Load::State::decoded; });
      break;
    case Load::State::decoded:
      break;
  }
  // Claimed: nothing is left waiting to upload it at a frame's start (a finished load handed back to the
  // queue when the worker was switched off sits in the queue, decoded).
  finished_.erase(std::remove(finished_.begin(), finished_.end(), load), finished_.end());
  queue_.erase(std::remove(queue_.begin(), queue_.end(), load), queue_.end());
  return load;
}

void TextureCache::uploadFinished(double budgetSeconds) {
  auto start = std::chrono::steady_clock::now();
  for (;;) {
    std::shared_ptr<Load> load;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      if (workerEnabled_) {
        if (finished_.empty()) return;
        load = finished_.front();
        finished_.pop_front();
      } else {
        // No worker (a build without threads, or switched off): decode here, in the same budget.
        if (queue_.empty()) return;
        load = queue_.front();
        queue_.pop_front();
        // A decoded one was finished by the worker before it was switched off.
        if (load->state != Load::State::decoded) decodeUnlocked(lock, *load);
      }
      auto it = loads_.find(load->key);
      if (it != loads_.end() && it->second == load) loads_.erase(it);
    }
    bool large = int64_t(load->image.getWidth()) * load->image.getHeight() >= kLargePixels;
    upload(*load);
    double spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (large || spent >= budgetSeconds) return;
  }
}

size_t TextureCache::getPendingCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return loads_.size();
}

void TextureCache::finishAll() {
  std::vector<std::string> keys;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& load : queue_) keys.push_back(load->key);
    for (const auto& entry : loads_) {
      if (entry.second->state != Load::State::queued) keys.push_back(entry.first);
    }
  }
  for (const std::string& key : keys) {
    if (std::shared_ptr<Load> load = claim(key)) upload(*load);
  }
}

void TextureCache::setWorkerEnabled(bool enabled) {
  if (!enabled) stopWorker();
  bool start = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    workerEnabled_ = enabled && WHISK_THREADS != 0;
    if (!workerEnabled_) {
      // What the worker had finished goes first in the queue, decoded: the main thread's path uploads it
      // without decoding it again.
      for (auto it = finished_.rbegin(); it != finished_.rend(); ++it) queue_.push_front(*it);
      finished_.clear();
    } else {
      // Loads queued meanwhile are the worker's again; a decoded one left in the queue is a finished one.
      for (auto it = queue_.begin(); it != queue_.end();) {
        if ((*it)->state == Load::State::decoded) {
          finished_.push_back(*it);
          it = queue_.erase(it);
        } else {
          ++it;
        }
      }
      start = !queue_.empty();
    }
  }
  if (start) {
    startWorker();
    changed_.notify_all();
  }
}

// --- the worker ----------------------------------------------------------------------------------

void TextureCache::startWorker() {
#if WHISK_THREADS
  std::lock_guard<std::mutex> lock(mutex_);
  if (worker_.joinable() || !workerEnabled_) return;
  stopping_ = false;
  worker_ = std::thread([this] { workerLoop(); });
#endif
}

void TextureCache::stopWorker() {
#if WHISK_THREADS
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!worker_.joinable()) return;
    stopping_ = true;
  }
  changed_.notify_all();
  worker_.join();
  worker_ = std::thread();
#endif
}

void TextureCache::workerLoop() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (stopping_) return;
    std::shared_ptr<Load> load = queue_.front();
    queue_.pop_front();
    if (load->state == Load::State::decoded) {  // finished before the worker was last switched off
      finished_.push_back(load);
      continue;
    }
    decodeUnlocked(lock, *load);
    if (!load->cancelled) finished_.push_back(load);
    changed_.notify_all();
  }
}

// --- dropping ------------------------------------------------------------------------------------

void TextureCache::cancel(const std::string& key) {
  std::vector<LoadDone> done;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = loads_.find(key);
    if (it == loads_.end()) return;
    std::shared_ptr<Load> load = it->second;
    loads_.erase(it);
    load->cancelled = true;
    queue_.erase(std::remove(queue_.begin(), queue_.end(), load), queue_.end());
    finished_.erase(std::remove(finished_.begin(), finished_.end(), load), finished_.end());
    // A picture being decoded is thrown away by the worker when it is done; nobody waits for it.
    done = std::move(load->done);
  }
  for (LoadDone& call : done) call(nullptr);
}

void TextureCache::removeTextureForKey(const std::string& name) {
  std::string key = keyFor(name);
  // A file rewritten during play must not come back as the old pictures from a load still in flight.
  cancel(key);
  cancel(name);
  preloaded_.erase(key);
  preloaded_.erase(name);
  if (textures_.erase(key) == 0) textures_.erase(name);
}

void TextureCache::removeTexture(Texture2D* texture) {
  for (auto it = textures_.begin(); it != textures_.end(); ++it) {
    if (it->second.get() == texture) {
      preloaded_.erase(it->first);
      textures_.erase(it);
      return;
    }
  }
}

void TextureCache::removeUnusedTextures() {
  for (auto it = textures_.begin(); it != textures_.end();) {
    bool unused = it->second->getReferenceCount() == 1 && preloaded_.count(it->first) == 0;
    it = unused ? textures_.erase(it) : std::next(it);
  }
}

void TextureCache::removeAllTextures() {
  std::vector<std::string> keys;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& entry : loads_) keys.push_back(entry.first);
  }
  for (const std::string& key : keys) cancel(key);
  preloaded_.clear();
  textures_.clear();
}

}  // namespace whisk
