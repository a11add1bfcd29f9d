/*
 * Checks that a failed PALVO_ASSERT passes its condition text, message and file to the installed
 * AssertHandler, and that the default handler aborts.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/platform/Assert.h"

namespace engine {
namespace {

// Throws so the test regains control from an assertion that must not return. The file path depends
// on the build, so it is reduced to "here".
void Throwing(const AssertFailure& f) {
  throw std::logic_error(std::string(f.condition) + " | " + std::string(f.message) + " | " +
                         (std::string(f.file).find("AssertTest.cpp") != std::string::npos ? "here" : f.file));
}

TEST(AssertTest, FailedAssertionGoesToTheOneHandlerWithWhatAndWhere) {
  AssertHandler previous = SetAssertHandler(&Throwing);
  int evaluated = 0;
  EXPECT_NO_THROW(PALVO_ASSERT(++evaluated == 1, "holds"));
  EXPECT_EQ(evaluated, 1) << "the condition is evaluated once";
  try {
    PALVO_ASSERT(evaluated > 5, "the count went backwards");
    ADD_FAILURE() << "a failed assertion must not return";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "evaluated > 5 | the count went backwards | here");
  }
  // The handler is shared state, and the death test below needs the default one.
  SetAssertHandler(previous);
}

TEST(AssertTest, DefaultHandlerAborts) {
  EXPECT_DEATH(PALVO_ASSERT(1 + 1 == 3, "arithmetic"), "assertion failed: 1 \\+ 1 == 3: arithmetic");
}

}  // namespace
}  // namespace engine
