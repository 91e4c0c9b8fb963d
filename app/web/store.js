// The page's side of the player's store (joined to the game's script as a pre-js): the IndexedDB
// database "gravecare", object store "entries", one record per key. Before the game starts it
// reads every record (the game's store then answers from memory); each change is written in a
// transaction of its own with strict durability, and its outcome is told to the game, which
// counts the change as saved only on success and tries a failed one again.
Module.gcStore = {
  db: null,
  loaded: [],
  openError: "",
  open: function (done) {
    var self = this;
    var request;
    try {
      request = indexedDB.open("gravecare", 1);
    } catch (e) {
      self.openError = String(e && e.name || e);
      done();
      return;
    }
    request.onupgradeneeded = function () { request.result.createObjectStore("entries"); };
    request.onsuccess = function () {
      self.db = request.result;
      self.openError = "";
      // Another tab upgrading the database closes this one; the next write opens it again.
      self.db.onversionchange = function () { self.db.close(); self.db = null; };
      self.db.onclose = function () { self.db = null; };
      done();
    };
    request.onerror = function () {
      self.openError = String(request.error && request.error.name || "the database did not open");
      done();
    };
    // Another tab of the game holds an older database open. The game waits rather than start
    // from a new record that would later overwrite the saved one.
    request.onblocked = function () {
      self.openError = "blocked by another tab";
      if (Module.setStatus) Module.setStatus("Close the other Gravecare tabs to go on");
    };
  },
  readAll: function (done) {
    var self = this;
    if (!self.db) { done(); return; }
    try {
      var tx = self.db.transaction("entries", "readonly");
      var store = tx.objectStore("entries");
      var keys = store.getAllKeys();
      var values = store.getAll();
      tx.oncomplete = function () {
        for (var i = 0; i < keys.result.length; i++) self.loaded.push([String(keys.result[i]), String(values.result[i])]);
        done();
      };
      tx.onabort = tx.onerror = function () {
        self.openError = String(tx.error && tx.error.name || "the records could not be read");
        done();
      };
    } catch (e) {
      self.openError = String(e && e.name || e);
      done();
    }
  },
  answer: function (id, ok, why) {
    if (Module.calledRun) Module.ccall("gc_store_finished", null, ["number", "number", "string"], [id, ok ? 1 : 0, why]);
  },
  write: function (id, key, value) {
    var self = this;
    var fail = function (e) { self.answer(id, false, String(e && (e.name || e.message) || e || "unknown error")); };
    var start = function () {
      if (!self.db) { fail(self.openError || "the database is not open"); return; }
      try {
        var tx = self.db.transaction("entries", "readwrite", { durability: "strict" });
        var store = tx.objectStore("entries");
        if (value === null) store.delete(key); else store.put(value, key);
        tx.oncomplete = function () { self.answer(id, true, ""); };
        tx.onabort = function () { fail(tx.error || "aborted"); };
      } catch (e) {
        fail(e);
      }
    };
    if (self.db) start(); else self.open(start);
  }
};

Module.preRun = [].concat(Module.preRun || []);
Module.preRun.push(function () {
  addRunDependency("gravecare-store");
  Module.gcStore.open(function () {
    Module.gcStore.readAll(function () { removeRunDependency("gravecare-store"); });
  });
});
