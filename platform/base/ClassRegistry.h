// Creation of objects by class name (pages, views, figures, frames): one registry for the
// whole program, filled by the classes that can be created this way.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace plat {

class ClassRegistry {
 public:
  // Registers T under name as a kind of Base; create<Base>(name) then makes a T. A class may be
  // registered under several bases. A second registration of the same name and base replaces
  // the first.
  template <class Base, class T>
  static void add(const std::string& name) {
    static_assert(std::is_base_of_v<Base, T>, "T must derive from Base");
    addFactory(name, typeid(Base), [] { return static_cast<void*>(static_cast<Base*>(new T)); },
               [](void* p) { delete static_cast<Base*>(p); });
  }
  // A new object of the class registered under name as a Base; null when there is none.
  template <class Base>
  static std::unique_ptr<Base> create(const std::string& name) {
    void* p = make(name, typeid(Base));
    return std::unique_ptr<Base>(static_cast<Base*>(p));
  }
  template <class Base>
  static bool contains(const std::string& name) {
    return has(name, typeid(Base));
  }
  // Every name registered as a Base, sorted.
  template <class Base>
  static std::vector<std::string> names() {
    return namesOf(typeid(Base));
  }
  static bool remove(const std::string& name);

 private:
  static void addFactory(const std::string& name, std::type_index base, std::function<void*()> make,
                         void (*free)(void*));
  static void* make(const std::string& name, std::type_index base);
  static bool has(const std::string& name, std::type_index base);
  static std::vector<std::string> namesOf(std::type_index base);
};

// Registers a class when the program starts: `static plat::ClassRegistration<plat::View, CMyView>
// reg("CMyView");` next to the class.
template <class Base, class T>
struct ClassRegistration {
  explicit ClassRegistration(const std::string& name) { ClassRegistry::add<Base, T>(name); }
};

}  // namespace plat
