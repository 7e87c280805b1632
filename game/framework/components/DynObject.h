// DynObject: the framework's reflection base. Every component class carries a static class-info record
// (`_classInfo`: its class name and a factory) so that it can be named and made by name, and so that a
// component's name on its node is always its class name.
// Depends on: engine/base (Ref, createAutoreleased). Does not: keep a global registry of classes.
#pragma once

#include <string>

#include "engine/base/Ref.h"

class DynObject;

// What a reflected class says about itself.
struct DynClassInfo {
  std::string className;
  DynObject* (*createObject)();
};

class DynObject {
 public:
  virtual ~DynObject() = default;
  virtual const DynClassInfo& getClassInfo() const = 0;
};

// Declares the reflection record, its factory and the usual autoreleasing create() of a component class.
#define DYN_DECLARE_CLASS(ClassName)                                          \
 public:                                                                      \
  static DynClassInfo _classInfo;                                             \
  static DynObject* createObject();                                           \
  static ClassName* create();                                                 \
  const DynClassInfo& getClassInfo() const override { return _classInfo; }

// Defines what DYN_DECLARE_CLASS declared; the class needs a public default constructor and init().
#define DYN_IMPLEMENT_CLASS(ClassName)                                                       \
  DynClassInfo ClassName::_classInfo{#ClassName, &ClassName::createObject};                  \
  DynObject* ClassName::createObject() { return ClassName::create(); }                       \
  ClassName* ClassName::create() { return whisk::createAutoreleased<ClassName>(); }
