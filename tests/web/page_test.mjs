// The browser build in Debian's headless chromium: the page from build-web/ on a free loopback port, the
// game's main frame drawn on the canvas, the record kept in the browser's store, and no page error,
// console error or failed request on the way.
// Usage: node page_test.mjs BUILD_WEB_DIR
import { createServer } from "node:http";
import { readFile } from "node:fs/promises";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import puppeteer from "puppeteer-core";

const root = path.resolve(process.argv[2] ?? "build-web");
const types = { ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
                ".data": "application/octet-stream", ".png": "image/png" };

// A plain static server over the build folder; only its own files, nothing outside it.
const server = createServer(async (req, res) => {
  const name = decodeURIComponent(new URL(req.url, "http://x").pathname);
  const file = path.join(root, name === "/" ? "index.html" : name);
  if (!file.startsWith(root + path.sep)) { res.writeHead(403).end(); return; }
  try {
    const body = await readFile(file);
    res.writeHead(200, { "Content-Type": types[path.extname(file)] ?? "application/octet-stream" }).end(body);
  } catch {
    res.writeHead(404).end();
  }
});
await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
const url = `http://127.0.0.1:${server.address().port}/`;

const problems = [];
const profile = mkdtempSync(path.join(tmpdir(), "brimto-web-"));
const browser = await puppeteer.launch({
  executablePath: process.env.BRIMTO_CHROMIUM ?? "/usr/bin/chromium",
  headless: true,
  userDataDir: profile,
  // Chromium's sandbox refuses to start as root; a user keeps it. The software WebGL is asked for by
  // name, so chromium does not warn about falling back to it.
  args: [...(process.getuid?.() === 0 ? ["--no-sandbox"] : []), "--enable-unsafe-swiftshader"],
});
let status = 0;
try {
  const page = await browser.newPage();
  page.on("pageerror", (e) => problems.push(`page error: ${e.message}\n${e.stack ?? ""}`));
  page.on("console", (m) => {
    if (m.type() === "error") problems.push(`console error: ${m.text()}`);
    else if (process.env.BRIMTO_WEB_TEST_VERBOSE) console.log(`console ${m.type()}: ${m.text()}`);
  });
  page.on("requestfailed", (r) => problems.push(`request failed: ${r.url()} ${r.failure()?.errorText}`));
  page.on("response", (r) => { if (r.status() >= 400) problems.push(`HTTP ${r.status()}: ${r.url()}`); });
  await page.goto(url, { waitUntil: "load" });

  // The page is ours: its title, its canvas at the frame's size in CSS pixels, and nothing from elsewhere.
  const title = await page.title();
  if (title !== "Brimto! v. 1,0") problems.push(`title: "${title}"`);
  const box = await page.$eval("#canvas", (c) => { const r = c.getBoundingClientRect(); return [r.width, r.height]; });
  if (box[0] !== 640 || box[1] !== 480) problems.push(`canvas: ${box.join("x")} CSS pixels`);

  // The main frame is drawn when the canvas shows many colours (the field, the racers, the panels), not
  // the empty canvas's one. Its pixels are read from what the page shows, which holds for WebGL too.
  const colours = async () => {
    const shot = await (await page.$("#canvas")).screenshot({ encoding: "base64" });
    return page.evaluate(async (png) => {
      const img = new Image();
      img.src = "data:image/png;base64," + png;
      await img.decode();
      const c = new OffscreenCanvas(img.width, img.height);
      const g = c.getContext("2d");
      g.drawImage(img, 0, 0);
      const d = g.getImageData(0, 0, img.width, img.height).data;
      const seen = new Set();
      for (let i = 0; i < d.length; i += 4) seen.add((d[i] << 16) | (d[i + 1] << 8) | d[i + 2]);
      return seen.size;
    }, shot);
  };
  const deadline = Date.now() + 30000;
  let n = 0;
  while ((n = await colours()) < 64 && Date.now() < deadline) await new Promise((r) => setTimeout(r, 250));
  if (n < 64) problems.push(`the main frame was not drawn within 30 s (${n} colours on the canvas)`);
  // The record was created at start-up (the player's default name and 1000) and saved to the browser's
  // store: IDBFS keeps each file of the mount under its path in the database named after the mount.
  const stored = await page.evaluate(() => new Promise((resolve) => {
    const open = indexedDB.open("/home/web_user/.local/share");
    open.onerror = () => resolve(null);
    open.onsuccess = () => {
      const get = open.result.transaction("FILE_DATA").objectStore("FILE_DATA")
        .get("/home/web_user/.local/share/qumofiles/rec.jpg");
      get.onsuccess = () => resolve(get.result?.contents ? Array.from(get.result.contents) : null);
      get.onerror = () => resolve(null);
    };
  }));
  const record = stored && Buffer.from(stored).toString("latin1");
  if (!record || !/^[^\r\n]+\r\n1000\r\n$/.test(record)) problems.push(`the stored record: ${JSON.stringify(record)}`);
  // Still running a moment later: no error arrives after the first frame either.
  await new Promise((r) => setTimeout(r, 1000));
  if (await page.$eval("#status", (s) => s.textContent) !== "") problems.push("the page's status line is not empty");
} catch (e) {
  problems.push(`test: ${e.stack ?? e}`);
} finally {
  await browser.close();
  server.close();
  rmSync(profile, { recursive: true, force: true });
}
for (const p of problems) console.error(p);
if (problems.length) status = 1;
else console.log("the page loaded and drew the main frame with no error");
process.exit(status);
