/*
 * Checks how queued pointer, key and text events become the state a game reads frame by frame.
 * Events enter an Input at once but show only after BeginFrame, and one that would hide an earlier
 * change to the same pointer or key waits for a later frame, along with what is queued behind it.
 * The tests therefore queue events, call BeginFrame, then read mouse, touches, keys or text. The
 * script test takes the same path, with Feed called before BeginFrame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Input.h"
#include "engine/platform/InputScript.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {

// One frame of the primary pointer, as the game's code reads it.
struct Mouse {
  bool held, down, up;
  bool operator==(const Mouse&) const = default;
};
// Lets a failed EXPECT_EQ print the three flags; gtest finds it by argument lookup because it
// shares a namespace with Mouse.
std::ostream& operator<<(std::ostream& os, const Mouse& m) {
  return os << "{held " << m.held << ", down " << m.down << ", up " << m.up << "}";
}
Mouse ReadMouse(const Input& in) {
  return {in.GetMouseButton(0), in.GetMouseButtonDown(0), in.GetMouseButtonUp(0)};
}

// The frame of a press already counts as held, while the frame of a release does not, so kWentDown
// has two flags set and kWentUp one.
const Mouse kIdle{false, false, false};
const Mouse kWentDown{true, true, false};
const Mouse kHeld{true, false, false};
const Mouse kWentUp{false, false, true};

TEST(InputTest, ATapWithinOneFrameIsDownThatFrameAndUpTheNext) {
  Input in;
  in.PointerDown(0, {10, 20});
  in.PointerUp(0, {12, 22});
  // Takes the press and leaves the lift queued with its own position, so the mouse reads (10, 20)
  // now and (12, 22) one frame later.
  in.BeginFrame();
  EXPECT_EQ(ReadMouse(in), kWentDown);
  EXPECT_EQ(in.MousePosition(), glm::vec2(10, 20));
  ASSERT_EQ(in.TouchCount(), 1);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);

  in.BeginFrame();
  EXPECT_EQ(ReadMouse(in), kWentUp);
  EXPECT_EQ(in.MousePosition(), glm::vec2(12, 22));
  ASSERT_EQ(in.TouchCount(), 1);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);

  in.BeginFrame();
  EXPECT_EQ(ReadMouse(in), kIdle);
  EXPECT_EQ(in.TouchCount(), 0);
  EXPECT_EQ(in.MousePosition(), glm::vec2(12, 22));  // where it was last seen

  // Two taps of the same pointer in one frame: both are seen, one frame each.
  in.PointerDown(0, {1, 1});
  in.PointerUp(0, {1, 1});
  in.PointerDown(0, {2, 2});
  in.PointerUp(0, {2, 2});
  // Four events need four frames, since a press also waits until the lift before it has been seen;
  // the fifth frame shows that nothing is left over.
  const std::vector<Mouse> expected = {kWentDown, kWentUp, kWentDown, kWentUp, kIdle};
  for (const Mouse& m : expected) {
    in.BeginFrame();
    EXPECT_EQ(ReadMouse(in), m);
  }
}

TEST(InputTest, HoldAndDragGoThroughTheirPhases) {
  // One row is one frame: the events queued before it, then the state expected after its
  // BeginFrame.
  struct Frame {
    std::vector<InputEvent> events;
    TouchPhase phase;
    glm::vec2 position, delta;
    Mouse mouse;
  };
  using K = InputEvent::Kind;
  // The delta runs from the previous frame's position, however many moves came between: (100, 100)
  // to (120, 95) by way of (110, 100) gives (20, -5). A move to the same place still reads as
  // Moved, with a zero delta, while a frame without events is Stationary. In the last row a move
  // and the lift share a frame, and Ended wins with the lift's position.
  const std::vector<Frame> frames = {
      {{{K::PointerDown, 3, {100, 100}, {}}}, TouchPhase::Began, {100, 100}, {0, 0}, kWentDown},
      {{}, TouchPhase::Stationary, {100, 100}, {0, 0}, kHeld},
      {{{K::PointerMove, 3, {110, 100}, {}}, {K::PointerMove, 3, {120, 95}, {}}},
       TouchPhase::Moved, {120, 95}, {20, -5}, kHeld},
      {{{K::PointerMove, 3, {120, 95}, {}}}, TouchPhase::Moved, {120, 95}, {0, 0}, kHeld},
      {{}, TouchPhase::Stationary, {120, 95}, {0, 0}, kHeld},
      {{{K::PointerMove, 3, {130, 90}, {}}, {K::PointerUp, 3, {140, 90}, {}}},
       TouchPhase::Ended, {140, 90}, {20, -5}, kWentUp},
  };
  Input in;
  for (size_t i = 0; i < frames.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "frame " << i);
    for (const InputEvent& e : frames[i].events) in.Push(e);
    in.BeginFrame();
    ASSERT_EQ(in.TouchCount(), 1);
    const Touch t = in.GetTouch(0);
    EXPECT_EQ(t.fingerId, 3);
    EXPECT_EQ(t.phase, frames[i].phase);
    EXPECT_EQ(t.position, frames[i].position);
    EXPECT_EQ(t.deltaPosition, frames[i].delta);
    EXPECT_EQ(ReadMouse(in), frames[i].mouse);
    EXPECT_EQ(in.MousePosition(), frames[i].position);
  }
}

TEST(InputTest, TheFirstFingerIsTheMouseAndOthersAreTouchesOnly) {
  Input in;
  in.PointerDown(1, {10, 10});
  in.BeginFrame();
  in.PointerDown(2, {50, 50});
  in.BeginFrame();
  ASSERT_EQ(in.TouchCount(), 2);
  EXPECT_EQ(in.GetTouch(0).fingerId, 1);
  EXPECT_EQ(in.GetTouch(1).fingerId, 2);
  EXPECT_EQ(in.GetTouch(1).phase, TouchPhase::Began);
  EXPECT_EQ(ReadMouse(in), kHeld);  // the second finger is no new click

  in.PointerMove(2, {60, 60});
  in.PointerUp(1, {11, 11});
  in.BeginFrame();
  EXPECT_EQ(ReadMouse(in), kWentUp);
  EXPECT_EQ(in.MousePosition(), glm::vec2(11, 11));
  // The ended finger 1 keeps index 0 for this frame, so finger 2 is still at index 1; it slides to
  // index 0 in the next. An index does not identify a finger across frames, fingerId does.
  EXPECT_EQ(in.GetTouch(1).phase, TouchPhase::Moved);

  // The second finger stays a touch; the mouse does not jump to it.
  in.PointerMove(2, {70, 70});
  in.BeginFrame();
  ASSERT_EQ(in.TouchCount(), 1);
  EXPECT_EQ(in.GetTouch(0).fingerId, 2);
  EXPECT_EQ(ReadMouse(in), kIdle);
  EXPECT_EQ(in.MousePosition(), glm::vec2(11, 11));

  // A new finger with no primary down becomes the mouse.
  in.PointerDown(5, {30, 40});
  in.BeginFrame();
  EXPECT_EQ(ReadMouse(in), kWentDown);
  EXPECT_EQ(in.MousePosition(), glm::vec2(30, 40));
  EXPECT_EQ(in.TouchCount(), 2);
}

TEST(InputTest, HoverMovesTheMouseOnlyWhileNothingIsDown) {
  Input in;
  // A move without a press has no touch to belong to, yet it still places the mouse.
  in.PointerMove(0, {5, 6});
  in.BeginFrame();
  EXPECT_EQ(in.MousePosition(), glm::vec2(5, 6));
  EXPECT_EQ(in.TouchCount(), 0);
  EXPECT_EQ(ReadMouse(in), kIdle);
}

TEST(InputTest, LosingFocusCancelsTouchesAndReleasesKeys) {
  Input in;
  in.PointerDown(0, {1, 1});
  in.PointerDown(1, {2, 2});
  in.KeyDown("Space");
  in.BeginFrame();
  // One call ends both fingers and the held key. The mouse gets an ordinary up frame, so code
  // waiting for a release still sees one.
  in.FocusLost();
  in.BeginFrame();
  ASSERT_EQ(in.TouchCount(), 2);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Canceled);
  EXPECT_EQ(in.GetTouch(1).phase, TouchPhase::Canceled);
  EXPECT_EQ(ReadMouse(in), kWentUp);
  EXPECT_TRUE(in.GetKeyUp("space"));
  EXPECT_FALSE(in.GetKey("space"));
  in.BeginFrame();
  EXPECT_EQ(in.TouchCount(), 0);
  EXPECT_FALSE(in.GetKeyUp("space"));

  // A press in the same frame as the focus loss is still seen first.
  in.PointerDown(0, {3, 3});
  // The cancel waits behind the press just as a lift would, and arrives as Canceled one frame
  // later.
  in.PointerCancel(0);
  in.FocusLost();
  in.BeginFrame();
  EXPECT_EQ(ReadMouse(in), kWentDown);
  in.BeginFrame();
  EXPECT_EQ(ReadMouse(in), kWentUp);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Canceled);
}

TEST(InputTest, KeysAreHeldPressedAndReleasedByCaseFreeName) {
  Input in;
  in.KeyDown("Escape");
  in.KeyUp("ESCAPE");
  in.KeyDown("a");
  // The queue is Escape down, Escape up, a down. A release cannot share a frame with its own
  // press, so this frame stops after the first event.
  in.BeginFrame();
  EXPECT_TRUE(in.GetKeyDown("escape"));
  EXPECT_TRUE(in.GetKey("Escape"));
  EXPECT_FALSE(in.GetKeyUp("escape"));
  EXPECT_FALSE(in.GetKey("a"));  // waits behind the release, which must come first

  in.KeyDown("Escape");  // a key repeat while held changes nothing
  in.BeginFrame();
  EXPECT_FALSE(in.GetKeyDown("escape"));
  EXPECT_FALSE(in.GetKey("escape"));
  EXPECT_TRUE(in.GetKeyUp("escape"));
  EXPECT_TRUE(in.GetKeyDown("a"));

  in.BeginFrame();
  EXPECT_FALSE(in.GetKeyUp("escape"));
  EXPECT_TRUE(in.GetKey("A"));
  EXPECT_FALSE(in.GetKeyDown("a"));
  EXPECT_FALSE(in.GetKey("b"));
}

TEST(InputTest, TypedTextIsAStreamInTypingOrderWithItsCaseAndComposition) {
  Input in;
  in.TypeText("Te");
  in.TypeText("st");
  in.KeyDown("Backspace");
  in.KeyUp("Backspace");  // pressed this frame: released next, and what follows waits
  in.TypeText("!");
  // Takes both pieces of text and the Backspace press; the release and "!" stay queued, which
  // keeps the key between the two texts.
  in.BeginFrame();
  EXPECT_EQ(in.InputString(), "Test") << "case is the typist's, not the key name's";
  EXPECT_TRUE(in.GetKeyDown("backspace"));
  in.BeginFrame();
  EXPECT_EQ(in.InputString(), "!") << "text after the key stays after it";
  in.BeginFrame();
  EXPECT_EQ(in.InputString(), "");

  in.Compose("にほ", 2);
  in.BeginFrame();
  EXPECT_EQ(in.CompositionString(), "にほ");
  EXPECT_EQ(in.CompositionCursor(), 2);
  EXPECT_EQ(in.InputString(), "");
  // Clearing the pre-edit and typing the result land in one frame, so the finished text appears
  // without the composition beside it.
  in.Compose("");
  in.TypeText("日本");
  in.BeginFrame();
  EXPECT_EQ(in.CompositionString(), "");
  EXPECT_EQ(in.InputString(), "日本");

  in.Compose("ab");
  in.FocusLost();
  in.BeginFrame();
  EXPECT_EQ(in.CompositionString(), "") << "the input method drops its pre-edit with the focus";
}

TEST(InputTest, TypedTextIsCleanedToPrintableUtf8) {
  // Bad input is replaced byte by byte: the three bytes of the encoded surrogate give three
  // U+FFFD, and a character cut off after two bytes gives two.
  const struct {
    std::string in, out;
  } cases[] = {
      {"plain", "plain"},
      {"a\nb\tc\x7f", "abc"},                          // control characters dropped
      {"\xff" "ok", "\xEF\xBF\xBD" "ok"},              // a bad byte is U+FFFD
      {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},     // overlong '/'
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate
      {"\xE6\x97", "\xEF\xBF\xBD\xEF\xBF\xBD"},     // cut short
      {"Привет 你好 😀", "Привет 你好 😀"},
  };
  for (const auto& c : cases) EXPECT_EQ(Input::CleanText(c.in), c.out) << c.in;
  Input in;
  in.TypeText("\n");
  in.BeginFrame();
  EXPECT_EQ(in.InputString(), "") << "nothing printable: nothing typed";
}

TEST(InputTest, GetTouchOutOfRangeIsAnEmptyTouchAndAnError) {
  Log log;
  // Raises the console's threshold above Error, so the expected message stays out of the test
  // output while the memory log still records it.
  log.Console().SetMinimum(LogLevel::Exception);
  Log::SetCurrent(&log);
  Input in;
  in.BeginFrame();
  EXPECT_EQ(in.GetTouch(0).fingerId, -1);
  EXPECT_TRUE(log.Memory().Contains(LogLevel::Error, "GetTouch(0)"));
  // The log is a local, so the global pointer to it has to be cleared before the test returns; the
  // same goes for the current Input below.
  Log::SetCurrent(nullptr);

  Input::SetCurrent(&in);
  EXPECT_EQ(&Input::Current(), &in);
  Input::SetCurrent(nullptr);
  EXPECT_NE(&Input::Current(), &in);
}

TEST(InputTest, AScriptFeedsEventsAsItsClockPassesThem) {
  InputScript script;
  // The drag is added first but starts last: the script plays by time, and by order of adding
  // where times are equal. EndTime is the latest event's time, not that of the last one added.
  script.Drag(0.5, 1.0, {0, 0}, {100, 0}, 5, 7);
  script.Tap(0.1, {40, 50});
  script.KeyDown(0.1, "space");  // same time as the tap: after it
  EXPECT_EQ(script.EndTime(), 1.0);

  Input in;
  const double dt = 1.0 / 60.0;
  // A value of -1 survives if the event never shows, so a missing event fails the checks after the
  // loop.
  int tapDownFrame = -1, tapUpFrame = -1, dragDownFrame = -1, dragUpFrame = -1, keyFrame = -1;
  glm::vec2 dragEnd(0.f);
  for (int frame = 0; frame < 90; ++frame) {
    // Feed takes the script's clock, not a time step. At 60 frames a second 0.1 s falls on frame
    // 6, 0.5 s on frame 30 and 1.0 s on frame 60.
    script.Feed(in, frame * dt);
    in.BeginFrame();
    for (int i = 0; i < in.TouchCount(); ++i) {
      const Touch t = in.GetTouch(i);
      if (t.fingerId == 0 && t.phase == TouchPhase::Began) tapDownFrame = frame;
      if (t.fingerId == 0 && t.phase == TouchPhase::Ended) tapUpFrame = frame;
      if (t.fingerId == 7 && t.phase == TouchPhase::Began) dragDownFrame = frame;
      if (t.fingerId == 7 && t.phase == TouchPhase::Ended) {
        dragUpFrame = frame;
        dragEnd = t.position;
      }
    }
    if (in.GetKeyDown("space")) keyFrame = frame;
  }
  EXPECT_EQ(tapDownFrame, 6);  // the first frame at or past 0.1 s
  EXPECT_EQ(tapUpFrame, 7);
  EXPECT_EQ(keyFrame, 7);      // queued behind the tap's lift
  EXPECT_EQ(dragDownFrame, 30);
  EXPECT_EQ(dragUpFrame, 60);
  EXPECT_EQ(dragEnd, glm::vec2(100, 0));
  EXPECT_TRUE(script.Done());

  // Rewound, it plays again; an event added in the past goes with the next feed.
  script.Rewind();
  // Feed returns how many events it passed on; tap down, tap up and key down are due by 0.2 s.
  EXPECT_EQ(script.Feed(in, 0.2), 3u);
  script.KeyUp(0.0, "space");
  EXPECT_EQ(script.Feed(in, 0.2), 1u);
  EXPECT_FALSE(script.Done());
  // The seven events left all belong to the drag, and a clock far past the end hands them over in
  // one call.
  EXPECT_EQ(script.Feed(in, 10.0), 7u);
  EXPECT_TRUE(script.Done());
}

}  // namespace
}  // namespace engine
