/*
 * Turns a stream of pointer, key and text events into a state that holds still for a frame. The
 * feed methods only queue; BeginFrame ages the previous state and applies events in order until
 * one would overwrite a change still on show. A press and release queued together therefore span
 * frames: Began in the first, Ended in the second, gone in the third. The mouse queries are a view
 * of one primary touch, the one that went down when no other was primary.
 */
#include "engine/platform/Input.h"

#include <algorithm>
#include <cctype>

#include <fmt/format.h>

#include "engine/platform/Log.h"

namespace engine {
namespace {

Input* g_currentInput = nullptr;

std::string KeyName(std::string_view name) {
  std::string out(name);
  // The cast matters: tolower is undefined for negative char values, which bytes above 0x7F can
  // be.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool IsDown(TouchPhase p) { return p == TouchPhase::Began || p == TouchPhase::Moved || p == TouchPhase::Stationary; }

}  // namespace

// ---- feed ----

void Input::PointerDown(int id, glm::vec2 position) {
  Push({InputEvent::Kind::PointerDown, id, position, {}});
}
void Input::PointerMove(int id, glm::vec2 position) {
  Push({InputEvent::Kind::PointerMove, id, position, {}});
}
void Input::PointerUp(int id, glm::vec2 position) {
  Push({InputEvent::Kind::PointerUp, id, position, {}});
}
void Input::PointerCancel(int id) { Push({InputEvent::Kind::PointerCancel, id, {}, {}}); }
void Input::KeyDown(std::string name) { Push({InputEvent::Kind::KeyDown, 0, {}, std::move(name)}); }
void Input::KeyUp(std::string name) { Push({InputEvent::Kind::KeyUp, 0, {}, std::move(name)}); }
void Input::FocusLost() { Push({InputEvent::Kind::FocusLost, 0, {}, {}}); }
void Input::TypeText(std::string utf8) {
  InputEvent e;
  e.kind = InputEvent::Kind::Text;
  e.key = CleanText(utf8);
  // Text that cleans down to nothing is dropped, as it would add nothing to the frame's string.
  if (!e.key.empty()) Push(std::move(e));
}
void Input::Compose(std::string utf8, int cursor) {
  InputEvent e;
  e.kind = InputEvent::Kind::Composition;
  e.key = CleanText(utf8);
  e.cursor = std::max(0, cursor);
  // Pushed even when empty, unlike typed text, because an empty composition is what clears the
  // previous one.
  Push(std::move(e));
}
void Input::Push(InputEvent event) {
  // The observer sees events as they are fed, after text cleaning but before any wait in the
  // queue, so its timing can be ahead of the frame that shows them.
  if (observer_) observer_(event);
  queue_.push_back(std::move(event));
}

std::string Input::CleanText(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The lead byte gives the sequence length; 0 marks a stray continuation byte or an invalid
    // lead.
    size_t len = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
    uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1Fu) : len == 3 ? (c & 0x0Fu) : (c & 0x07u);
    bool ok = len > 0 && i + len <= s.size();
    for (size_t k = 1; ok && k < len; ++k) {
      const auto cc = static_cast<unsigned char>(s[i + k]);
      ok = (cc & 0xC0) == 0x80;
      // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes 3 * 64 + 41 = 233,
      // which is U+00E9.
      cp = (cp << 6) | (cc & 0x3Fu);
    }
    // Overlong forms, surrogates and values past U+10FFFF are as broken as a bad byte.
    if (ok) ok = !(len == 2 && cp < 0x80) && !(len == 3 && cp < 0x800) && !(len == 4 && cp < 0x10000) &&
                 !(cp >= 0xD800 && cp <= 0xDFFF) && cp <= 0x10FFFF;
    if (!ok) {
      out += "\xEF\xBF\xBD";  // U+FFFD
      // Steps over one byte only, so a valid character right after a broken lead survives. The
      // overlong pair C0 80 gives two replacement characters.
      ++i;
      continue;
    }
    // Covers both control ranges and DEL, so tabs and line breaks are removed too; they leave no
    // replacement character.
    const bool control = cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0);
    if (!control) out.append(s.substr(i, len));
    i += len;
  }
  return out;
}

// ---- frame ----

void Input::BeginFrame() {
  // Last frame's endings have been seen; they leave now.
  if (const Touch* primary = Primary(); primary && !IsDown(primary->phase)) primaryId_.reset();
  // The primary id has to be reset before this: once the lifted touch is erased, Primary() finds
  // nothing, the id would stay set and no later pointer could become primary.
  std::erase_if(touches_, [](const Touch& t) { return !IsDown(t.phase); });
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = glm::vec2(0.f);
  }
  // Entries of released keys go here, after the one frame in which they reported up.
  std::erase_if(keys_, [](const auto& entry) { return !entry.second.held; });
  for (auto& [name, key] : keys_) key.down = key.up = false;
  inputString_.clear();

  // In order, until an event would hide a change this frame already shows; that one
  // and everything after it wait for the next frame, so the order is kept.
  size_t applied = 0;
  while (applied < queue_.size() && Apply(queue_[applied])) ++applied;
  // The queue keeps moving: the ageing above cleared every fresh press and lift, so the first
  // event in line can always be applied.
  queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(applied));
}

Touch* Input::FindTouch(int id) {
  auto it = std::find_if(touches_.begin(), touches_.end(), [id](const Touch& t) { return t.fingerId == id; });
  return it == touches_.end() ? nullptr : &*it;
}

const Touch* Input::Primary() const {
  if (!primaryId_) return nullptr;
  auto it = std::find_if(touches_.begin(), touches_.end(),
                         [this](const Touch& t) { return t.fingerId == *primaryId_; });
  return it == touches_.end() ? nullptr : &*it;
}

// Returns true when the event is used up, including when it is ignored, and false when it must
// wait. A refused event is tried again next frame, so a false return must leave the state
// untouched.
bool Input::Apply(const InputEvent& e) {
  using Kind = InputEvent::Kind;
  switch (e.kind) {
    case Kind::PointerDown: {
      Touch* t = FindTouch(e.id);
      if (t && !IsDown(t->phase)) return false;  // lifted this frame: show the lift first
      if (t) {                                    // a second down of a held pointer: a move
        return Apply({Kind::PointerMove, e.id, e.position, {}});
      }
      // While the primary's lift is on show, a new pointer waits, so it can take over.
      if (const Touch* p = Primary(); p && !IsDown(p->phase)) return false;
      touches_.push_back({e.id, e.position, glm::vec2(0.f), TouchPhase::Began});
      // A second finger is tracked but does not become primary, and it does not inherit the role
      // when the first lifts; only a new press after that does.
      if (!primaryId_) primaryId_ = e.id;
      if (primaryId_ == e.id) mousePosition_ = e.position;
      return true;
    }
    case Kind::PointerMove: {
      Touch* t = FindTouch(e.id);
      if (!t) {
        // With a primary touch held, moves of unknown pointers leave the mouse position alone.
        if (!primaryId_) mousePosition_ = e.position;  // hover
        return true;
      }
      if (!IsDown(t->phase)) return false;  // a hover after a lift: after the lift's frame
      // Adds up over the frame: moves from 10 to 14 and then to 20 leave a delta of 10.
      t->deltaPosition += e.position - t->position;
      t->position = e.position;
      // A touch that began this frame stays Began even if it moved, so the press is not lost.
      if (t->phase == TouchPhase::Stationary) t->phase = TouchPhase::Moved;
      if (primaryId_ == e.id) mousePosition_ = e.position;
      return true;
    }
    case Kind::PointerUp:
    case Kind::PointerCancel: {
      Touch* t = FindTouch(e.id);
      if (!t || !IsDown(t->phase)) return true;    // not down: nothing to lift
      if (t->phase == TouchPhase::Began) return false;  // went down this frame: lift next
      if (e.kind == Kind::PointerUp) {
        t->deltaPosition += e.position - t->position;
        t->position = e.position;
        t->phase = TouchPhase::Ended;
      } else {
        // A cancel event carries no position, so the touch keeps its last one.
        t->phase = TouchPhase::Canceled;
      }
      if (primaryId_ == e.id) mousePosition_ = t->position;
      return true;
    }
    case Kind::KeyDown: {
      KeyState& k = keys_[KeyName(e.key)];
      if (k.held) return true;  // key repeat
      // Only a release from this same frame can be found here, because BeginFrame erases older
      // ones.
      if (k.up) return false;   // released this frame: show the release first
      k.held = k.down = true;
      return true;
    }
    case Kind::KeyUp: {
      auto it = keys_.find(KeyName(e.key));
      if (it == keys_.end() || !it->second.held) return true;
      if (it->second.down) return false;  // pressed this frame: release next
      it->second.held = false;
      it->second.up = true;
      return true;
    }
    case Kind::Text:
      inputString_ += e.key;
      return true;
    case Kind::Composition:
      // Replaces the text instead of appending, and it lasts across frames until the next
      // composition or a loss of focus, whereas the typed string is emptied every frame.
      composition_ = e.key;
      compositionCursor_ = e.cursor;
      return true;
    case Kind::FocusLost: {
      const bool freshTouch = std::any_of(touches_.begin(), touches_.end(),
                                          [](const Touch& t) { return t.phase == TouchPhase::Began; });
      const bool freshKey = std::any_of(keys_.begin(), keys_.end(),
                                        [](const auto& entry) { return entry.second.down; });
      // Both checks come before any change, so the whole event waits if a single press is still
      // fresh; otherwise that press would turn into a cancel or release unseen.
      if (freshTouch || freshKey) return false;
      for (Touch& t : touches_) {
        if (IsDown(t.phase)) t.phase = TouchPhase::Canceled;
      }
      for (auto& [name, key] : keys_) {
        if (key.held) {
          key.held = false;
          key.up = true;
        }
      }
      composition_.clear();  // the input method drops its pre-edit with the focus
      compositionCursor_ = 0;
      return true;
    }
  }
  return true;
}

// ---- queries ----

bool Input::GetMouseButton(int button) const {
  const Touch* p = button == 0 ? Primary() : nullptr;
  return p && IsDown(p->phase);
}

bool Input::GetMouseButtonDown(int button) const {
  // Only button 0 is backed by a touch; other buttons read as not pressed.
  const Touch* p = button == 0 ? Primary() : nullptr;
  return p && p->phase == TouchPhase::Began;
}

bool Input::GetMouseButtonUp(int button) const {
  const Touch* p = button == 0 ? Primary() : nullptr;
  // A cancelled touch counts as a release too. It holds for one frame, since BeginFrame then drops
  // the touch.
  return p && !IsDown(p->phase);
}

Touch Input::GetTouch(int index) const {
  // A bad index is logged and answered with a default Touch; valid ones run from 0 to TouchCount()
  // - 1 and can shift between frames as ended touches are erased.
  if (index < 0 || index >= TouchCount()) {
    Log::Error(fmt::format("Input: GetTouch({}) with {} touches this frame", index, TouchCount()));
    return {};
  }
  return touches_[static_cast<size_t>(index)];
}

bool Input::GetKey(std::string_view name) const {
  auto it = keys_.find(KeyName(name));
  return it != keys_.end() && it->second.held;
}

bool Input::GetKeyDown(std::string_view name) const {
  auto it = keys_.find(KeyName(name));
  return it != keys_.end() && it->second.down;
}

bool Input::GetKeyUp(std::string_view name) const {
  auto it = keys_.find(KeyName(name));
  return it != keys_.end() && it->second.up;
}

// ---- current ----

Input& Input::Current() {
  if (g_currentInput) return *g_currentInput;
  static Input process;
  return process;
}

void Input::SetCurrent(Input* input) { g_currentInput = input; }

}  // namespace engine
