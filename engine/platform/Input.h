#pragma once
// Pointer, touches and keys, as the game reads them each frame. A backend (SDL, the
// drive protocol, an InputScript) feeds events at any time; BeginFrame, called once at
// the top of the frame, folds the queued events into this frame's state, which every
// query then reads. Main thread only.
//
// The mouse is the first finger: the primary pointer is the touch that went down when
// no primary was down, and it stays primary until it lifts. GetMouseButton* and
// MousePosition follow it; other fingers are touches only.
//
// No change is lost between frames: a touch that goes down and up within one frame
// shows Began (mouse button down) in that frame and Ended (button up) in the next, and
// the same holds for keys. Events that would hide a change are kept for the next frame.
//
// Positions are window pixels, origin top left.
//
// Typed text is a stream of its own, apart from the keys: what a keyboard or an input
// method commits (UTF-8, so "Test" arrives as "Test", and a composed "日本" as one
// piece) reaches InputString() in the frame it is folded in, in the order it was
// typed. Text being composed but not yet committed (an input method's pre-edit) is
// CompositionString(). Key polling stays for keys (Backspace, arrows, Return).
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = -1;                  // the backend's pointer id
  glm::vec2 position{0.f};            // where it is this frame
  glm::vec2 deltaPosition{0.f};       // how far it moved since the last frame
  TouchPhase phase = TouchPhase::Canceled;
};

/// One thing a backend reports; see Input's feed methods.
struct InputEvent {
  enum class Kind { PointerDown, PointerMove, PointerUp, PointerCancel, KeyDown, KeyUp, FocusLost, Text, Composition };
  Kind kind = Kind::PointerMove;
  int id = 0;                         // pointer events
  glm::vec2 position{0.f};            // pointer events (not PointerCancel)
  std::string key;                    // key events; Text and Composition: the UTF-8 text
  int cursor = 0;                     // Composition: the caret within the pre-edit, in characters
};

class Input {
 public:
  // ---- feed: a backend reports what happened; seen from the next BeginFrame ----

  void PointerDown(int id, glm::vec2 position);
  /// A move of a pointer that is not down is a hover: it moves MousePosition while no
  /// primary pointer is down.
  void PointerMove(int id, glm::vec2 position);
  void PointerUp(int id, glm::vec2 position);
  /// The system took the pointer away (a gesture, a dialog): the touch ends Canceled.
  void PointerCancel(int id);
  /// Key names are compared without regard to case ("Escape" is "escape").
  /// A repeated down of a held key is ignored.
  void KeyDown(std::string name);
  void KeyUp(std::string name);
  /// The window lost focus: every touch is canceled and every held key released.
  void FocusLost();
  /// Committed typed text. Malformed UTF-8 becomes U+FFFD per bad byte and control
  /// characters are dropped, so the stream is always printable UTF-8.
  void TypeText(std::string utf8);
  /// The input method's pre-edit text (empty when composition ends) and its caret.
  void Compose(std::string utf8, int cursor = 0);
  void Push(InputEvent event);
  /// Sees every event as it is fed, before it is queued (a recording writes them down).
  /// One observer; an empty function removes it.
  void SetObserver(std::function<void(const InputEvent&)> observer) { observer_ = std::move(observer); }

  /// Folds the queued events into this frame's state. Once per frame, before any query.
  void BeginFrame();

  // ---- queries: this frame's state ----

  /// Only button 0, the primary pointer, exists; other buttons read false.
  bool GetMouseButton(int button) const;       // held this frame
  bool GetMouseButtonDown(int button) const;   // went down this frame
  bool GetMouseButtonUp(int button) const;     // went up (or was canceled) this frame
  /// The primary pointer's position; with none down, where the pointer was last seen.
  glm::vec2 MousePosition() const { return mousePosition_; }

  /// Touches of this frame in the order they went down, including those that ended in
  /// this frame (they leave at the next BeginFrame).
  int TouchCount() const { return static_cast<int>(touches_.size()); }
  /// A copy of touch `index`; out of range gives an empty Touch (fingerId -1) and a
  /// logged error.
  Touch GetTouch(int index) const;

  bool GetKey(std::string_view name) const;      // held this frame
  bool GetKeyDown(std::string_view name) const;  // went down this frame
  bool GetKeyUp(std::string_view name) const;    // went up this frame

  /// The text committed this frame, in typing order; empty when none.
  const std::string& InputString() const { return inputString_; }
  /// The pre-edit text an input method is composing (empty when none) and its caret.
  const std::string& CompositionString() const { return composition_; }
  int CompositionCursor() const { return compositionCursor_; }

  /// Whether something (a focused input field) wants typed text; a window backend
  /// starts or stops the platform's text input (the on-screen keyboard) to match.
  bool TextInputWanted() const { return textInputWanted_; }
  void SetTextInputWanted(bool wanted) { textInputWanted_ = wanted; }

  /// `utf8` made valid and printable: as TypeText keeps it.
  static std::string CleanText(std::string_view utf8);

  // The current runtime's input, else a process-wide one.
  static Input& Current();
  /// The runtime installs its Input here for its lifetime; nullptr restores the
  /// process-wide one.
  static void SetCurrent(Input* input);

 private:
  struct KeyState {
    bool held = false;
    bool down = false;  // went down this frame
    bool up = false;    // went up this frame
  };

  // Applies one event to this frame's state; false when it must wait for the next frame.
  bool Apply(const InputEvent& event);
  Touch* FindTouch(int id);
  const Touch* Primary() const;

  std::vector<InputEvent> queue_;     // fed since the last BeginFrame (or held back)
  std::vector<Touch> touches_;
  std::optional<int> primaryId_;      // fingerId of the primary pointer, if one is down
  glm::vec2 mousePosition_{0.f};
  std::unordered_map<std::string, KeyState> keys_;  // by lower-case name
  std::function<void(const InputEvent&)> observer_;
  std::string inputString_;           // committed this frame
  std::string composition_;
  int compositionCursor_ = 0;
  bool textInputWanted_ = false;
};

}  // namespace engine
