// Type names as data and messages use them: the C++ name without its qualifiers.
#include <map>
#include <string>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {
namespace {

// Being in the anonymous namespace gives this type a qualifier to strip, and Inner adds a second
// level.
struct LocalRecord {
  struct Inner {};
};

TEST(ReflectedNameTest, QualifiersAndTheAnonymousNamespaceGoEverywhereInTheName) {
  struct Case {
    // A reference, because std::type_info cannot be copied; the objects typeid names last until
    // the program ends.
    const std::type_info& type;
    const char* name;
  };
  const Case cases[] = {
      {typeid(int), "int"},
      {typeid(GameObject), "GameObject"},
      {typeid(LocalRecord), "LocalRecord"},
      {typeid(LocalRecord::Inner), "Inner"},
      {typeid(Ref<GameObject>), "Ref<GameObject>"},
      {typeid(std::vector<Ref<LocalRecord>>), "vector<Ref<LocalRecord>, allocator<Ref<LocalRecord> > >"},
      {typeid(std::map<int, LocalRecord::Inner>),
       "map<int, Inner, less<int>, allocator<pair<int const, Inner> > >"},
  };
  // Qualifiers must go inside template arguments too: in the map, Inner appears twice, once as an
  // argument and once within the pair. Spacing such as "> >" is part of the compared text.
  for (const Case& c : cases) EXPECT_EQ(ReflectedNameOf(c.type), c.name);
}

}  // namespace
}  // namespace engine
