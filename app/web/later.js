// The page's side of the graves that are not in the first content package (joined to the game's
// script as a pre-js). /generated/later.json, in the package, lists them in the order a player
// meets their levels, and the files each level scene needs. Once the first level shows they are
// fetched from later/ beside the page, a few at a time, into /generated (a later level's backdrop,
// listed as content/PATH, into /content); the browser's cache keeps
// them for the next visit. A level whose grave has not arrived waits: the game asks ready() each
// frame while its load is pending, which puts that level's files first, and shows that it waits.
// A failed fetch is tried again, later and later, so a dropped connection only delays the grave;
// meanwhile cannotCome() tells the game that the grave cannot be had now, which it says to the player.
// Each grave that arrives is handed to the page's offline copy (index.html), for the next visit.
Module.gcLater = {
  files: null,      // path -> {bytes, state: "queued" | "fetching" | "here", failed: its last fetch failed}
  queue: [],        // paths still to fetch, first first
  scenes: {},
  fetching: 0,
  started: false,
  waitingFor: "",   // the scene whose load waits
  doneMs: 0,        // page clock when the last of them arrived
  retryMs: 1000,
  PARALLEL: 3,

  read: function () {
    if (this.files) return;
    this.files = {};
    var list;
    try {
      list = JSON.parse(FS.readFile("/generated/later.json", { encoding: "utf8" }));
    } catch (e) {
      // A page built without later graves: every scene is in the package.
      return;
    }
    var self = this;
    (list.files || []).forEach(function (f) {
      self.files[f.path] = { bytes: f.bytes, state: "queued" };
      self.queue.push(f.path);
    });
    this.scenes = list.scenes || {};
  },
  start: function () {
    this.read();
    this.started = true;
    this.pump();
  },
  pump: function () {
    while (this.started && this.fetching < this.PARALLEL && this.queue.length) {
      var file = this.queue.shift();
      if (this.files[file].state === "queued") this.fetch(file);
    }
  },
  fetch: function (file) {
    var self = this;
    var entry = this.files[file];
    entry.state = "fetching";
    this.fetching++;
    var settle = function (problem) {
      self.fetching--;
      if (problem) {
        // Back at the front of the queue after a pause that grows (a level waiting for it puts
        // it there at once).
        entry.state = "queued";
        entry.failed = true;
        console.warn("later graves: " + file + ": " + problem + "; trying again in " + self.retryMs / 1000 + " s");
        var wait = self.retryMs;
        self.retryMs = Math.min(self.retryMs * 2, 30000);
        setTimeout(function () {
          if (entry.state === "queued" && self.queue.indexOf(file) < 0) self.queue.unshift(file);
          self.pump();
        }, wait);
        self.pump();
        return;
      }
      self.retryMs = 1000;
      self.pump();
    };
    fetch("later/" + file).then(function (response) {
      if (!response.ok) throw new Error("HTTP " + response.status);
      return response.arrayBuffer();
    }).then(function (body) {
      if (body.byteLength !== entry.bytes) throw new Error(body.byteLength + " bytes arrived of " + entry.bytes);
      // A later level's backdrop belongs to the content folder; the graves to the generated one.
      var path = file.indexOf("content/") === 0 ? "/" + file : "/generated/" + file;
      FS.mkdirTree(path.substring(0, path.lastIndexOf("/")));
      FS.writeFile(path, new Uint8Array(body));
      entry.state = "here";
      entry.failed = false;
      if (typeof gcOffline === "object" && gcOffline) gcOffline.arrived(["later/" + file]);
      if (Object.keys(self.files).every(function (f) { return self.files[f].state === "here"; })) self.doneMs = performance.now();
      settle("");
    }).catch(function (e) {
      settle(String(e && e.message || e));
    });
  },
  // Whether the scene's files are all here; if not, they are fetched first.
  ready: function (scene) {
    this.read();
    var self = this;
    var missing = (this.scenes[scene] || []).filter(function (f) { return self.files[f] && self.files[f].state !== "here"; });
    if (!missing.length) {
      if (this.waitingFor === scene) this.show("");
      return true;
    }
    if (this.waitingFor !== scene) {
      var queued = missing.filter(function (f) { return self.files[f].state === "queued"; });
      this.queue = queued.concat(this.queue.filter(function (f) { return queued.indexOf(f) < 0; }));
      this.show(scene);
      this.start();
    }
    return false;
  },
  // Whether a file the scene lacks could not be fetched the last time it was asked for (no
  // network, or the site refused it): the game then says the grave needs the internet.
  cannotCome: function (scene) {
    this.read();
    var self = this;
    return (this.scenes[scene] || []).some(function (f) { return self.files[f] && self.files[f].state !== "here" && self.files[f].failed; });
  },
  show: function (scene) {
    this.waitingFor = scene;
  },
  // How far the fetching is, for the page's test.
  state: function () {
    this.read();
    var counts = { queued: 0, fetching: 0, here: 0 };
    for (var f in this.files) counts[this.files[f].state]++;
    counts.waitingFor = this.waitingFor;
    counts.doneMs = this.doneMs;
    return counts;
  }
};
