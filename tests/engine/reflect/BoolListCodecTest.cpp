/*
 * Exercises the reflected field of a std::vector<bool> through reading from JSON, writing, cloning
 * and rejecting bad input. The field's functions take an Object pointer, so the component is cast
 * to its base before they are called.
 */
#include <gtest/gtest.h>

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "support/TestRuntime.h"

namespace {

using namespace engine;

class Flags : public Behaviour {
 public:
  static void Describe(TypeBuilder<Flags>& t) {
    t.Base<Behaviour>();
    t.Field("flags", &Flags::flags);
  }
  std::vector<bool> flags;
};

// Lists of bools are packed by the standard library; they still load, write and clone
// like any other list.
TEST(BoolListCodecTest, ReadsWritesAndClones) {
  palvo_test::TestRuntime t;
  auto* go = t.rt.CreateGameObject("f");
  auto* f = go->AddComponent<Flags>();
  const FieldInfo* field = f->GetType().FindField("flags");
  ASSERT_NE(field, nullptr);

  SimpleReadContext ok;
  // The numbers 0 and 1 are accepted as bools, but writing gives back true and false, so the
  // output differs from this input.
  field->read(static_cast<Object*>(f), json::array({true, 0, 1, false}), ok);
  EXPECT_EQ(ok.ErrorCount(), 0);
  EXPECT_EQ(f->flags, (std::vector<bool>{true, false, true, false}));

  WriteContext wc;
  EXPECT_EQ(field->write(static_cast<Object*>(f), wc), json::array({true, false, true, false}));

  auto* copy = t.rt.Instantiate(*go)->GetComponent<Flags>();
  EXPECT_EQ(copy->flags, f->flags);

  SimpleReadContext bad;
  field->read(static_cast<Object*>(f), json::array({true, "yes"}), bad);
  ASSERT_EQ(bad.Messages().size(), 1u);
  // The message has to name the index of the bad element, here 1 for "yes".
  EXPECT_NE(bad.Messages()[0].find("[1]"), std::string::npos) << bad.Messages()[0];
  SimpleReadContext notList;
  // A lone bool is an error; it is not taken as a list of one.
  field->read(static_cast<Object*>(f), json(true), notList);
  EXPECT_EQ(notList.ErrorCount(), 1);
}

}  // namespace
