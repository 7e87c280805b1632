/*
 * Maps dynamic C++ types to readable names through one registry, and falls back to the demangled
 * type name when a type was not registered. Nothing here locks the registry, so registration must
 * not overlap with lookups on another thread.
 */
#include "engine/host/ScreenNames.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <unordered_map>

#include "engine/scene/Scene.h"

namespace whisk {

namespace {

// A function-local static is built on first use, so types can be registered from static
// initialisers in other files, whatever order those run in.
std::unordered_map<std::type_index, std::string>& registry() {
  static std::unordered_map<std::type_index, std::string> names;
  return names;
}

std::string demangle(const char* mangled) {
  int status = 0;
  // __cxa_demangle returns memory from malloc, hence std::free as the deleter.
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(mangled);
}

}  // namespace

void ScreenNames::registerType(const std::type_info& type, const std::string& name) {
  registry()[std::type_index(type)] = name;
}

const std::string* ScreenNames::registeredName(const std::type_info& type) {
  auto it = registry().find(std::type_index(type));
  return it == registry().end() ? nullptr : &it->second;
}

std::string ScreenNames::classOf(const Node* node) {
  if (!node) return "";
  if (const std::string* name = registeredName(typeid(*node))) return *name;
  return demangle(typeid(*node).name());
}

std::string ScreenNames::classOfScene(const Scene* scene) {
  if (!scene) return "";
  if (const std::string* name = registeredName(typeid(*scene))) return *name;
  // Children are tried in order and the first registered one wins, even behind unregistered
  // siblings.
  for (const Node* child : scene->getChildren()) {
    if (const std::string* name = registeredName(typeid(*child))) return *name;
  }
  return classOf(scene->getChildren().empty() ? static_cast<const Node*>(scene) : scene->getChildren().front());
}

}  // namespace whisk
