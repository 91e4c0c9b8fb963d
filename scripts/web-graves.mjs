// Picks, from the graves the native content tool drew, those the level files name, into the
// folder the page's content package takes: a first visit downloads only the graves it can show.
//   node scripts/web-graves.mjs CONTENT_DIR GENERATED_DIR OUT_DIR
import fs from "node:fs";
import path from "node:path";

const [contentDir, generatedDir, outDir] = process.argv.slice(2);
if (!outDir) {
  console.error("usage: node scripts/web-graves.mjs CONTENT_DIR GENERATED_DIR OUT_DIR");
  process.exit(2);
}
const wanted = new Set(["art/README.md"]);
const levels = path.join(contentDir, "levels");
for (const name of fs.readdirSync(levels).filter((n) => n.endsWith(".json")).sort()) {
  let look;
  try {
    look = JSON.parse(fs.readFileSync(path.join(levels, name), "utf8")).graveLook;
  } catch (e) {
    console.error(`web-graves: ${name}: ${e.message}`);
    process.exit(1);
  }
  if (!look || !look.shape) continue;
  const stone = look.stone || "greyGranite";
  wanted.add(`models/graves/${look.shape}.obj`);
  wanted.add(`models/graves/${look.shape}.json`);
  for (const kind of ["clean", "wet"]) wanted.add(`art/graves/${look.shape}_${stone}_${kind}.png`);
}
fs.rmSync(outDir, { recursive: true, force: true });
let bytes = 0;
for (const file of wanted) {
  const from = path.join(generatedDir, file);
  if (!fs.existsSync(from)) {
    console.error(`web-graves: ${file} is named by a level but was not drawn`);
    process.exit(1);
  }
  fs.mkdirSync(path.dirname(path.join(outDir, file)), { recursive: true });
  fs.copyFileSync(from, path.join(outDir, file));
  bytes += fs.statSync(from).size;
}
console.log(`web-graves: ${wanted.size} files (${(bytes / 1048576).toFixed(1)} MB) for the page`);
