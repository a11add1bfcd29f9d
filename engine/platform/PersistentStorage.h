#pragma once
// Where a write to the data directory becomes lasting. On the desktop a committed
// write is already in the OS page cache, which outlives the process: nothing more is
// needed. In a browser the data directory is an in-memory file system (IDBFS) that
// reaches IndexedDB only when copied there, so every write that must outlive a page
// reload calls Changed(), which asks for a copy. Copies run on the page's main
// thread, one at a time; changes during a copy are taken by one more copy after it.
namespace engine::PersistentStorage {

/// Any thread. Returns at once; the copy runs later (on the desktop there is none).
void Changed();

/// True when this edition needs Changed() to keep writes (the browser's).
bool NeedsCopies();

}  // namespace engine::PersistentStorage
