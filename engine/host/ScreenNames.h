// ScreenNames: the class names the automation log and until-scene use for screens.
// A screen registers its name once (usually beside its create function):
//     ScreenNames::registerClass<HomeLayer>("HomeLayer");
// A scene's class is the registered name of the scene itself, else of its first registered child (the
// game's scenes hold one screen layer), else the C++ type name of its first child (or of the scene when
// it has none). Lookups go by exact dynamic type, so a subclass registers its own name.
// Depends on: Node/Scene. Does not: create screens by name.
#pragma once

#include <string>
#include <typeindex>
#include <typeinfo>

namespace whisk {

class Node;
class Scene;

class ScreenNames {
 public:
  template <typename T>
  static void registerClass(const std::string& name) {
    registerType(typeid(T), name);
  }
  static void registerType(const std::type_info& type, const std::string& name);

  // The registered name of the node's dynamic type, else its demangled C++ type name.
  static std::string classOf(const Node* node);
  static std::string classOfScene(const Scene* scene);

 private:
  static const std::string* registeredName(const std::type_info& type);
};

}  // namespace whisk
