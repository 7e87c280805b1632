// SingleInstance (and its other name SingleTon): the game's one-instance holder. getInstance() makes the
// instance on first use and keeps it for the life of the process.
#pragma once

template <typename T>
class SingleInstance {
 public:
  static T* getInstance() {
    static T* instance = new T();  // never destroyed: nodes torn down at exit may still reach it
    return instance;
  }

 protected:
  SingleInstance() = default;
};

template <typename T>
using SingleTon = SingleInstance<T>;
