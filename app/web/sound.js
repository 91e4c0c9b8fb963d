// The page's sound through an AudioWorklet (joined to the game's script as a pre-js). SDL2's
// browser audio asks the page's audio context (index.html makes it) for a ScriptProcessorNode,
// which browsers have deprecated: where the context has an audio worklet, it is handed a stand-in
// instead. The stand-in keeps SDL's own audio callback (its onaudioprocess) and calls it on the
// page each time the worklet, on the audio thread, has played one of the buffers handed to it, a
// few buffers ahead; so the game's mixer fills buffers as before, and the browser plays them
// without the deprecated node. Where the worklet cannot be had, or its module fails to load, the
// stand-in makes the real ScriptProcessorNode and hands it the same callback.
(function () {
  var context = Module.SDL2 && Module.SDL2.audioContext;
  if (!context || !context.audioWorklet || typeof AudioWorkletNode !== "function" || !window.Blob || !window.URL) return;
  // Buffers queued ahead of the one playing: enough to ride out a slow frame on a slow phone.
  var AHEAD = 4;
  var processor = [
    "class GcFeed extends AudioWorkletProcessor {",
    "  constructor() { super(); this.queue = []; this.at = 0; this.port.onmessage = (e) => this.queue.push(e.data); }",
    "  process(inputs, outputs) {",
    "    const out = outputs[0];",
    "    const frames = out[0].length;",
    "    let written = 0;",
    "    while (written < frames && this.queue.length) {",
    "      const buffer = this.queue[0];",
    "      const take = Math.min(frames - written, buffer[0].length - this.at);",
    "      for (let c = 0; c < out.length; c++) out[c].set(buffer[Math.min(c, buffer.length - 1)].subarray(this.at, this.at + take), written);",
    "      written += take;",
    "      this.at += take;",
    "      if (this.at >= buffer[0].length) { this.queue.shift(); this.at = 0; this.port.postMessage(1); }",
    "    }",
    "    return true;",
    "  }",
    "}",
    "registerProcessor('gc-feed', GcFeed);"
  ].join("\n");
  var url = URL.createObjectURL(new Blob([processor], { type: "text/javascript" }));
  var loaded = context.audioWorklet.addModule(url);
  var scriptProcessor = context.createScriptProcessor;
  Module.gcSound = { worklet: false, buffers: 0 };  // for the page's test

  context.createScriptProcessor = function (size, inputs, channels) {
    var standIn = { bufferSize: size, onaudioprocess: null };
    var node = null;    // the worklet's node, or the real ScriptProcessorNode
    var targets = [];   // what the stand-in was connected to (the game's output, a listener)
    // One buffer of the game's sound, filled by SDL's callback as a ScriptProcessorNode's event
    // would have it filled, then moved to the audio thread.
    var feed = function () {
      if (!standIn.onaudioprocess || !node) return;
      var data = [];
      for (var c = 0; c < channels; c++) data.push(new Float32Array(size));
      standIn.onaudioprocess({
        outputBuffer: {
          numberOfChannels: channels, length: size, sampleRate: context.sampleRate,
          getChannelData: function (c) { return data[c]; }
        }
      });
      Module.gcSound.buffers++;
      node.port.postMessage(data, data.map(function (d) { return d.buffer; }));
    };
    var fallBack = function (e) {
      console.warn("sound: the audio worklet did not start (" + (e && e.message || e) + "); playing through a ScriptProcessorNode");
      node = scriptProcessor.call(context, size, inputs, channels);
      node.onaudioprocess = function (event) { if (standIn.onaudioprocess) standIn.onaudioprocess(event); };
      targets.forEach(function (to) { node.connect(to); });
    };
    loaded.then(function () {
      node = new AudioWorkletNode(context, "gc-feed", { numberOfInputs: 0, numberOfOutputs: 1, outputChannelCount: [channels] });
      node.port.onmessage = feed;
      Module.gcSound.worklet = true;
      targets.forEach(function (to) { node.connect(to); });
      for (var i = 0; i < AHEAD; i++) feed();
    }).catch(fallBack);
    standIn.connect = function (to) {
      targets.push(to);
      if (node) node.connect(to);
      return to;
    };
    standIn.disconnect = function () {
      targets = [];
      if (node) node.disconnect();
    };
    return standIn;
  };
})();
