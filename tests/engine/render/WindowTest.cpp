// The SDL window's event translation: pushes SDL events and reads what PollEvents makes
// of them. Needs a display (run under xvfb-run); skipped without one.
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/Log.h"
#include "engine/platform/SdlLibrary.h"
#include "engine/render/gl/Window.h"
#include "support/HiddenWindow.h"

namespace engine {
namespace {

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetCurrent(&log_);
    window_ = palvo_test::HiddenWindow(200, 400);
    if (!window_) GTEST_SKIP() << "no display, or no window with a GL 3.3 context";
    Poll();  // whatever the window system sent on creation
  }
  void TearDown() override {
    window_.reset();
    Log::SetCurrent(nullptr);
  }

  std::vector<WindowEvent> Poll() {
    std::vector<WindowEvent> out;
    window_->PollEvents([&](const WindowEvent& e) { out.push_back(e); });
    return out;
  }

  static void PushMouse(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.which = which;
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.which = which;
      e.button.button = button;
      e.button.x = x;
      e.button.y = y;
    }
    engine::sdl::Opened().SDL_PushEvent(&e);
  }

  static void PushFinger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    engine::sdl::Opened().SDL_PushEvent(&e);
  }

  Log log_;
  std::unique_ptr<Window> window_;
};

TEST_F(WindowTest, MouseIsThePrimaryPointerAndFingersTakeTheNextIds) {
  EXPECT_EQ(window_->Size(), glm::ivec2(200, 400));
  PushMouse(SDL_MOUSEBUTTONDOWN, 10, 20);
  PushMouse(SDL_MOUSEMOTION, 15, 25);
  PushMouse(SDL_MOUSEBUTTONDOWN, 15, 25, 0, SDL_BUTTON_RIGHT);   // not a touch
  PushMouse(SDL_MOUSEBUTTONDOWN, 15, 25, SDL_TOUCH_MOUSEID);     // SDL's copy of a touch
  PushFinger(SDL_FINGERDOWN, 77, 0.5f, 0.25f);                   // mouse held: id 1
  PushMouse(SDL_MOUSEBUTTONUP, 15, 25);
  PushFinger(SDL_FINGERUP, 77, 0.5f, 0.25f);
  PushFinger(SDL_FINGERDOWN, 88, 0.1f, 0.1f);                    // mouse up: the primary, id 0
  PushFinger(SDL_FINGERDOWN, 99, 0.2f, 0.2f);
  PushFinger(SDL_FINGERMOTION, 99, 0.3f, 0.2f);
  auto events = Poll();

  struct Want {
    WindowEventType type;
    int id;
    glm::vec2 position;
  };
  const Want want[] = {
      {WindowEventType::PointerDown, 0, {10, 20}}, {WindowEventType::PointerMove, 0, {15, 25}},
      {WindowEventType::PointerDown, 1, {100, 100}}, {WindowEventType::PointerUp, 0, {15, 25}},
      {WindowEventType::PointerUp, 1, {100, 100}}, {WindowEventType::PointerDown, 0, {20, 40}},
      {WindowEventType::PointerDown, 1, {40, 80}}, {WindowEventType::PointerMove, 1, {60, 80}},
  };
  ASSERT_EQ(events.size(), std::size(want));
  for (size_t i = 0; i < events.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(events[i].type, want[i].type);
    EXPECT_EQ(events[i].pointerId, want[i].id);
    EXPECT_NEAR(events[i].position.x, want[i].position.x, 0.01f);
    EXPECT_NEAR(events[i].position.y, want[i].position.y, 0.01f);
  }
}

TEST_F(WindowTest, KeysQuitAndResizeArriveAsNeutralEvents) {
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_ESCAPE;
  engine::sdl::Opened().SDL_PushEvent(&key);
  key.type = SDL_KEYUP;
  key.key.keysym.sym = SDLK_SPACE;
  engine::sdl::Opened().SDL_PushEvent(&key);
  SDL_Event resize{};
  resize.type = SDL_WINDOWEVENT;
  resize.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  resize.window.windowID = 0;  // another window's: ignored
  engine::sdl::Opened().SDL_PushEvent(&resize);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  engine::sdl::Opened().SDL_PushEvent(&quit);
  auto events = Poll();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].type, WindowEventType::KeyDown);
  EXPECT_EQ(events[0].key, "escape");
  EXPECT_EQ(events[1].type, WindowEventType::KeyUp);
  EXPECT_EQ(events[1].key, "space");
  EXPECT_EQ(events[2].type, WindowEventType::Quit);
}

}  // namespace
}  // namespace engine

// The language list is read from the environment as SDL reads it on Linux, so a headless
// run need not open SDL to ask. Each row: SDL_PREFERRED_LOCALES, LANG, LANGUAGE, and
// what SDL 2.26's SDL_GetPreferredLocales answers for them.
TEST(PreferredLocalesTest, ReadsTheEnvironmentAsSdlDoes) {
  struct Case {
    const char* hint;
    const char* lang;
    const char* language;
    std::vector<std::string> want;
  };
  const Case cases[] = {
      {nullptr, nullptr, nullptr, {}},
      {nullptr, "de_DE.UTF-8", nullptr, {"de_DE"}},
      {nullptr, "C.UTF-8", "fr_CA:fr:en", {"fr_CA", "fr", "en"}},                  // "C" is no language
      {nullptr, "sr_RS.UTF-8@latin", "pt_BR.ISO-8859-1:C", {"sr_RS", "pt_BR"}},  // codeset and modifier cut
      {nullptr, "", "::ja", {"ja"}},                                               // empty entries skipped
      {nullptr, "POSIX", nullptr, {"POSIX"}},                                      // only "C" is left out
      {"ko_KR, en_US ,de", "fr_FR", "it", {"ko_KR", "en_US", "de"}},               // the hint wins; spaces trimmed
      {"", "fr_FR", nullptr, {}},                                                  // an empty hint says nothing
      {"x_y_z,es_", nullptr, nullptr, {"x_z", "es_"}},                             // the last part is the country
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.hint ? c.hint : "-") + " | " + (c.lang ? c.lang : "-") + " | " +
                 (c.language ? c.language : "-"));
    EXPECT_EQ(engine::Window::PreferredLocalesFrom(c.hint, c.lang, c.language), c.want);
  }
  // SDL's buffer keeps 127 characters: the list is cut there, mid-entry if need be.
  std::string many;
  for (int i = 0; i < 30; ++i) many += "ab_CD:";
  const std::vector<std::string> cut = engine::Window::PreferredLocalesFrom(nullptr, many.c_str(), nullptr);
  ASSERT_EQ(cut.size(), 22u);  // 21 whole "ab_CD," and "a"
  EXPECT_EQ(cut.back(), "a");
}
