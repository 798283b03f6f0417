// The browser build's last step (after the link): the page with the files' sizes for its progress bar, the
// service worker with a cache named after this build's version and contents, the manifest and its icons, and
// each file compressed beside itself (.br and .gz) for a server that sends them as they are.
// Usage: node finish.mjs SOURCE_DIR ICONS_DIR BUILD_DIR VERSION
import { createHash } from "node:crypto";
import { copyFileSync, readFileSync, writeFileSync } from "node:fs";
import path from "node:path";
import { brotliCompressSync, constants, gzipSync } from "node:zlib";

const [source, icons, out, version] = process.argv.slice(2);
if (!version) {
  console.error("usage: node finish.mjs SOURCE_DIR ICONS_DIR BUILD_DIR VERSION");
  process.exit(2);
}
const read = (name) => readFileSync(path.join(out, name));
const program = ["brimto.js", "brimto.wasm", "brimto.data"];
const sizes = Object.fromEntries(program.map((name) => [name, read(name).length]));

copyFileSync(path.join(icons, "brimto-64.png"), path.join(out, "brimto.png"));
copyFileSync(path.join(icons, "brimto-192.png"), path.join(out, "brimto-192.png"));
copyFileSync(path.join(icons, "brimto-512.png"), path.join(out, "brimto-512.png"));
copyFileSync(path.join(source, "brimto.webmanifest"), path.join(out, "brimto.webmanifest"));

const fill = (template, values) =>
  template.replace(/@([A-Z_]+)@/g, (whole, key) => (key in values ? values[key] : whole));
const page = fill(readFileSync(path.join(source, "index.html"), "utf8"), {
  VERSION: version, SIZES: JSON.stringify(sizes),
});
writeFileSync(path.join(out, "index.html"), page);

// Every file the game needs offline; the worker's cache is named after all of them, so a build that
// changes any one of them is a new version, taken whole or not at all.
const offline = ["index.html", ...program, "brimto.webmanifest", "brimto.png", "brimto-192.png", "brimto-512.png"];
const hash = createHash("sha256");
for (const name of offline) hash.update(name).update("\0").update(read(name));
const worker = fill(readFileSync(path.join(source, "sw.js"), "utf8"), {
  CACHE: `brimto-${version}-${hash.digest("hex").slice(0, 12)}`, FILES: JSON.stringify(offline),
});
writeFileSync(path.join(out, "sw.js"), worker);

// PNG files are compressed already.
for (const name of ["index.html", ...program, "brimto.webmanifest", "sw.js"]) {
  const body = read(name);
  writeFileSync(path.join(out, name + ".br"), brotliCompressSync(body, {
    params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: body.length },
  }));
  writeFileSync(path.join(out, name + ".gz"), gzipSync(body, { level: 9 }));
}
