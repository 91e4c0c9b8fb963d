// Splits the graves the native content tool drew, as far as the level files name them, between
// the page's first content package and the files the page fetches once the first level shows:
// a first visit downloads only the grave of the first level a player meets (and the small menu
// pictures of the levels' graves, which the catalogue reads at start).
//   node scripts/web-graves.mjs CONTENT_DIR GENERATED_DIR FIRST_DIR LATER_DIR
// FIRST_DIR is packaged at /generated with later.json, the list of the later files (in the order
// a player meets their levels) and of the files each level scene needs; LATER_DIR is served as
// later/ beside the page. A later level's own backdrop (one the first levels do not show) comes
// later too, from the page's content folder: it is listed as content/PATH and the page writes it
// to /content/PATH.
//   node scripts/web-graves.mjs CONTENT_DIR GENERATED_DIR FIRST_DIR LATER_DIR PAGE_CONTENT_DIR ASSET_TOOL
// also writes the page's copy of the content folder into PAGE_CONTENT_DIR, packaged at /content.
// Every picture and sound of the page (content and graves) goes through ASSET_TOOL (gc_webassets),
// which writes lighter forms of them under their own names: a fraction of the bytes to download.
// The page's fonts are cut by fonttools' pyftsubset to the characters the game can write: those of
// its content's texts and of its own sources (the interface's words, the engravings, the
// publisher's screens) and printable ASCII, for the numbers and anything a record holds.
import fs from "node:fs";
import path from "node:path";
import { spawnSync } from "node:child_process";

// A player meets normal level n at player level n, and special level i (0-based) first at player
// level 2(i + 1): the bonus bar opens one special level for every second level.
// The levels met up to this player level come with the first package: the first level only, as the
// next graves arrive long before its grave is clean, and every grave more delays the first frame.
const FIRST_UP_TO = 1;
const meetsNormal = (index) => index + 1;
const meetsSpecial = (index) => 2 * (index + 1);

const [contentDir, generatedDir, firstDir, laterDir, pageContentDir, assetTool] = process.argv.slice(2);
const repo = path.resolve(path.dirname(new URL(import.meta.url).pathname), "..");
if (!laterDir || (pageContentDir && !assetTool)) {
  console.error("usage: node scripts/web-graves.mjs CONTENT_DIR GENERATED_DIR FIRST_DIR LATER_DIR [PAGE_CONTENT_DIR ASSET_TOOL]");
  process.exit(2);
}
// The WebP quality of the page's pictures: the stones' grain and the cemeteries keep their look
// on a phone's screen at a fifth of the bytes or less.
const PICTURE_QUALITY = 70;
// The menu's small grave pictures (a button's face, a few centimetres on a phone) look the same at
// a lower quality, and the first visit brings all of them.
const THUMBNAIL_QUALITY = 50;
const qualityOf = (file) => (file.startsWith("art/levels/graves/") ? THUMBNAIL_QUALITY : PICTURE_QUALITY);
const fail = (message) => {
  console.error(`web-graves: ${message}`);
  process.exit(1);
};
const readJson = (file) => {
  try {
    return JSON.parse(fs.readFileSync(file, "utf8"));
  } catch (e) {
    return fail(`${path.relative(contentDir, file) || file}: ${e.message}`);
  }
};

// When each level scene of the build list is met; a scene the catalogue does not name comes last.
const catalogue = readJson(path.join(contentDir, "catalogs/levels.json"));
const met = new Map();
(catalogue.normalLevels || []).forEach((l, i) => l && l.scene && met.set(l.scene, meetsNormal(i)));
(catalogue.bonusLevels || []).forEach((l, i) => l && l.scene && !met.has(l.scene) && met.set(l.scene, meetsSpecial(i)));
const scenes = (readJson(path.join(contentDir, "build.json")).scenes || [])
  .filter((name) => typeof name === "string" && /^(Level|Special)/.test(name))
  .map((name, order) => ({ name, order, at: met.has(name) ? met.get(name) : Infinity }))
  .sort((a, b) => a.at - b.at || a.order - b.order);

// The files of each scene's grave look (the game's FilesOfLook: the model, its atlas notes, the
// clean and the wet picture).
const filesOf = (scene) => {
  const file = path.join(contentDir, "levels", scene.toLowerCase() + ".json");
  if (!fs.existsSync(file)) return [];
  const look = readJson(file).graveLook;
  if (!look || !look.shape) return [];
  const picture = `art/graves/${look.shape}_${look.stone || "greyGranite"}`;
  return [`models/graves/${look.shape}.obj`, `models/graves/${look.shape}.json`,
          `${picture}_clean.png`, `${picture}_wet.png`];
};

// The backdrops a level without one of its own shows (the game's BackdropPictures, LevelUi.cpp):
// the first level shows them, so they always come with the first package.
const DEFAULT_BACKDROPS = ["art/backgrounds/cemetery_day.png", "art/backgrounds/cemetery_dusk.png",
                           "art/backgrounds/cemetery_night.png"];
const backdropOf = (scene) => {
  const file = path.join(contentDir, "levels", scene.toLowerCase() + ".json");
  const look = fs.existsSync(file) ? readJson(file).graveLook : null;
  return look && typeof look.backdrop === "string" && look.backdrop ? look.backdrop : null;
};

// The catalogue's pictures the build draws (each normal level's menu picture of its grave): the
// first scene reads every one with the catalogue, so they come with the first package.
const cataloguePictures = [...(catalogue.normalLevels || []), ...(catalogue.bonusLevels || [])]
  .flatMap((l) => (l ? [l.unlockedSprite, l.lockedSprite] : []))
  .filter((f) => typeof f === "string" && f && !fs.existsSync(path.join(contentDir, f)));

const first = new Set(cataloguePictures);
const firstBackdrops = new Set(DEFAULT_BACKDROPS);
const later = [];  // in the order they are fetched
const laterContent = [];  // the content files among them, without their content/ prefix
const laterScenes = {};
for (const scene of scenes) {
  const files = filesOf(scene.name);
  const backdrop = backdropOf(scene.name);
  if (scene.at <= FIRST_UP_TO) {
    files.forEach((f) => first.add(f));
    if (backdrop) firstBackdrops.add(backdrop);
  }
}
for (const scene of scenes) {
  if (scene.at <= FIRST_UP_TO) continue;
  const needed = filesOf(scene.name).filter((f) => !first.has(f));
  const backdrop = backdropOf(scene.name);
  if (pageContentDir && backdrop && !firstBackdrops.has(backdrop) && fs.existsSync(path.join(contentDir, backdrop))) {
    needed.push(`content/${backdrop}`);
    if (!laterContent.includes(backdrop)) laterContent.push(backdrop);
  }
  if (needed.length) laterScenes[scene.name] = needed;
  for (const f of needed) if (!later.includes(f)) later.push(f);
}

// Each folder is brought to its files without touching those already right, so that their times
// change (and the page is packaged again) only when a grave was drawn anew or moved.
// A picture or sound is written by the asset tool and carries its source's time, so it is written again
// only when its source changed (or the tool or its quality did: then the folder's stamp differs).
// The characters the game can write, for the fonts' cut.
const textOf = (dir, ends) => {
  let text = "";
  if (!fs.existsSync(dir)) return text;
  for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
    const full = path.join(dir, entry.name);
    if (entry.isDirectory()) text += textOf(full, ends);
    else if (ends.some((e) => entry.name.endsWith(e))) text += fs.readFileSync(full, "utf8");
  }
  return text;
};
let characters = "";
if (assetTool) {
  const seen = new Set();
  for (let c = 0x20; c < 0x7f; c++) seen.add(String.fromCodePoint(c));
  const texts = textOf(contentDir, [".json", ".txt"]) +
    ["game", "app", "engine", "publisher"].map((d) => textOf(path.join(repo, d), [".cpp", ".h", ".js"])).join("");
  for (const c of texts) if (c.codePointAt(0) > 0x7f) seen.add(c);
  characters = [...seen].sort().join("");
}
const toolStamp = assetTool ? `${fs.statSync(assetTool).mtimeMs} ${PICTURE_QUALITY} ${THUMBNAIL_QUALITY}\n` : "";
const charactersFile = path.join(firstDir, "..", "page-characters.txt");
const cutFont = (from, to) => {
  fs.writeFileSync(charactersFile, characters);
  const run = spawnSync("pyftsubset", [from, `--text-file=${charactersFile}`, `--output-file=${to}`, "--no-hinting",
                                       "--layout-features=*", "--name-IDs=*"], { stdio: "inherit" });
  if (run.status !== 0) fail(`pyftsubset ${from} failed (${run.error ? run.error.message : "exit " + run.status}): scripts/setup.sh web installs it`);
};
const STAMP = ".webassets";
const FONT_STAMP = ".webfonts";  // the characters the fonts were cut to
const sync = (toDir, files, own = [], fromDir = generatedDir) => {
  fs.mkdirSync(toDir, { recursive: true });
  const keep = new Set([...files, ...own, STAMP, FONT_STAMP]);
  const stampFile = path.join(toDir, STAMP);
  const stampRight = !assetTool || (fs.existsSync(stampFile) && fs.readFileSync(stampFile, "utf8") === toolStamp);
  const fontStampFile = path.join(toDir, FONT_STAMP);
  const fontStampRight = fs.existsSync(fontStampFile) && fs.readFileSync(fontStampFile, "utf8") === characters;
  let fonts = 0;
  const walk = (dir) => {
    for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
      const full = path.join(dir, entry.name);
      if (entry.isDirectory()) walk(full);
      else if (!keep.has(path.relative(toDir, full).split(path.sep).join("/"))) fs.rmSync(full);
    }
  };
  walk(toDir);
  const pictures = [];  // [from, to, quality] of the pictures and sounds to write
  for (const file of files) {
    const from = path.join(fromDir, file);
    if (!fs.existsSync(from)) fail(`${file} is named by a level but was not drawn`);
    const to = path.join(toDir, file);
    const st = fs.statSync(from);
    const had = fs.existsSync(to) ? fs.statSync(to) : null;
    const font = assetTool && file.endsWith(".ttf");
    const picture = assetTool && (file.endsWith(".png") || file.endsWith(".wav") || font);
    if (picture && had && had.mtimeMs === st.mtimeMs && (font ? fontStampRight : stampRight)) continue;
    if (!picture && had && had.size === st.size && had.mtimeMs === st.mtimeMs) continue;
    fs.mkdirSync(path.dirname(to), { recursive: true });
    if (font) {
      cutFont(from, to);
      fonts++;
    }
    else if (picture) pictures.push([from, to, qualityOf(file)]);
    else fs.copyFileSync(from, to);
  }
  for (const quality of new Set(pictures.map(([, , q]) => q))) {
    const pairs = pictures.filter(([, , q]) => q === quality).map(([from, to]) => [from, to]);
    const run = spawnSync(assetTool, ["--quality", String(quality), ...pairs.flat()], { stdio: "inherit" });
    if (run.status !== 0) fail(`${assetTool} failed (${run.error ? run.error.message : "exit " + run.status})`);
  }
  for (const file of files) {
    const st = fs.statSync(path.join(fromDir, file));
    fs.utimesSync(path.join(toDir, file), st.atime, st.mtime);
  }
  if (assetTool && !stampRight) fs.writeFileSync(stampFile, toolStamp);
  if (fonts) fs.writeFileSync(fontStampFile, characters);
  let bytes = 0;
  const sizes = new Map();
  for (const file of files) {
    const size = fs.statSync(path.join(toDir, file)).size;
    sizes.set(file, size);
    bytes += size;
  }
  return { bytes, sizes, written: pictures.length };
};
// The page's content folder: everything the game reads from it (not the notes for people).
const contentFiles = [];
if (pageContentDir) {
  const walk = (dir) => {
    for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
      const full = path.join(dir, entry.name);
      if (entry.isDirectory()) walk(full);
      else if (!entry.name.endsWith(".md")) {
        const file = path.relative(contentDir, full).split(path.sep).join("/");
        if (!laterContent.includes(file)) contentFiles.push(file);
      }
    }
  };
  walk(contentDir);
}
const pageContent = pageContentDir ? sync(pageContentDir, contentFiles, [], contentDir) : null;
const firstFiles = sync(firstDir, [...first], ["later.json"]);
const laterGraves = later.filter((f) => !f.startsWith("content/"));
const laterFiles = sync(laterDir, laterGraves, laterContent.flatMap((f) => [`content/${f}`]).concat(["content/" + STAMP, "content/" + FONT_STAMP]));
const laterContentFiles = sync(path.join(laterDir, "content"), laterContent, [], contentDir);
const laterSize = (f) => (f.startsWith("content/") ? laterContentFiles.sizes.get(f.slice(8)) : laterFiles.sizes.get(f));
const manifest = { files: later.map((f) => ({ path: f, bytes: laterSize(f) })), scenes: laterScenes };
const list = path.join(firstDir, "later.json");
const text = JSON.stringify(manifest, null, 1) + "\n";
if (!fs.existsSync(list) || fs.readFileSync(list, "utf8") !== text) fs.writeFileSync(list, text);
const mb = (n) => (n / 1048576).toFixed(1);
if (pageContent)
  console.log(`web-graves: the page's content folder holds ${contentFiles.length} files (${mb(pageContent.bytes)} MB)`);
console.log(`web-graves: ${first.size} files (${mb(firstFiles.bytes)} MB) in the first package, ` +
            `${later.length} (${mb(laterFiles.bytes + laterContentFiles.bytes)} MB) fetched later for ${Object.keys(laterScenes).length} scenes`);
