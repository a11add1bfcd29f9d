// Runs inside palvo.js before the program starts: the data directory on IndexedDB,
// and the handles the page's script uses to reach the game.

// Saved progress and the play record live in /data, a file system kept in memory and
// copied to IndexedDB. It is read back before main runs, so the stores open on the
// last copy; every write that must last asks for a new copy (PersistentStorage).
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('palvo-storage');
  FS.syncfs(true, function (err) {
    if (err) console.error('palvo: the saved progress could not be read from IndexedDB: ' + err);
    removeRunDependency('palvo-storage');
  });
});

// One copy at a time; changes during a copy are taken by one more copy after it.
Module.palvoStorage = {
  copying: false,
  again: false,
  copies: 0,
  failures: 0,
  waiters: [],
  changed: function () {
    if (this.copying) { this.again = true; return; }
    this.copy();
  },
  copy: function () {
    var self = this;
    self.copying = true;
    self.again = false;
    FS.syncfs(false, function (err) {
      if (err) {
        self.failures++;
        console.error('palvo: the saved progress could not be written to IndexedDB: ' + err);
      } else {
        self.copies++;
      }
      if (self.again) { self.copy(); return; }
      self.copying = false;
      var waiters = self.waiters;
      self.waiters = [];
      waiters.forEach(function (w) { w(!err); });
    });
  },
  // Resolves once everything written so far is in IndexedDB.
  settled: function () {
    var self = this;
    return self.copying ? new Promise(function (r) { self.waiters.push(r); }) : Promise.resolve(true);
  },
};

// The drive protocol, the level bot and frame statistics, for the page's script and
// the browser test. Commands are objects, answers parsed objects, as on stdin/stdout.
Module.palvo = {
  drive: function (command) {
    return JSON.parse(Module.ccall('palvo_drive', 'string', ['string'], [JSON.stringify(command)]));
  },
  bot: function (on) { Module.ccall('palvo_bot', null, ['number'], [on ? 1 : 0]); },
  plainButton: function () { return JSON.parse(Module.ccall('palvo_plain_button', 'string', [], [])); },
  frameStats: function () { return JSON.parse(Module.ccall('palvo_frame_stats', 'string', [], [])); },
  settled: function () { return Module.palvoStorage.settled(); },
};

// A page's audio may start only from a user gesture. SDL resumes its context on the first
// touchstart, which is no gesture in the browser's eyes (the tap's touchend is), and its
// touch handling prevents the mouse events a tap would also send: a phone's player heard
// nothing. Every gesture retries while the context is still held.
if (typeof document !== 'undefined') {
  ['touchend', 'pointerup', 'click', 'keydown'].forEach(function (type) {
    document.addEventListener(type, function () {
      var context = Module.SDL2 && Module.SDL2.audioContext;
      if (context && context.state === 'suspended') context.resume();
    }, true);
  });
}
