// The browser build in Debian's headless chromium: the page from build-web/ on a free loopback port, the
// game's main frame drawn on the canvas with the name dialog inside it (compared with the desktop's picture
// of the same frame), a typed name with Cyrillic, OK, racer 1, START and the race's box answered, the
// record kept in the browser's store and shown again after a reload and in a second browser on the same
// profile, full screen asked and left by the display-mode keys and followed when the browser ends it, Esc
// ending the game with the page's offer of a new one, and no page error, console error or failed request
// on the way.
// Usage: node page_test.mjs BUILD_WEB_DIR
import { createServer } from "node:http";
import { readFile } from "node:fs/promises";
import { readFileSync } from "node:fs";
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
// A browser on the test's own profile; a second one on the same profile sees what the first stored.
const launch = () => puppeteer.launch({
  executablePath: process.env.BRIMTO_CHROMIUM ?? "/usr/bin/chromium",
  headless: true,
  userDataDir: profile,
  // Chromium's sandbox refuses to start as root; a user keeps it. The software WebGL is asked for by
  // name, so chromium does not warn about falling back to it.
  args: [...(process.getuid?.() === 0 ? ["--no-sandbox"] : []), "--enable-unsafe-swiftshader"],
});
let browser = await launch();
let status = 0;
try {
  const watched = async () => {
    const page = await browser.newPage();
    page.on("pageerror", (e) => problems.push(`page error: ${e.message}\n${e.stack ?? ""}`));
    page.on("console", (m) => {
      if (m.type() === "error") problems.push(`console error: ${m.text()}`);
      else if (process.env.BRIMTO_WEB_TEST_VERBOSE) console.log(`console ${m.type()}: ${m.text()}`);
    });
    page.on("requestfailed", (r) => problems.push(`request failed: ${r.url()} ${r.failure()?.errorText}`));
    page.on("response", (r) => { if (r.status() >= 400) problems.push(`HTTP ${r.status()}: ${r.url()}`); });
    return page;
  };
  let page = await watched();
  const started = Date.now();
  await page.goto(url, { waitUntil: "load" });

  // The page is ours: its title, its canvas at the frame's size in CSS pixels, and nothing from elsewhere.
  const title = await page.title();
  if (title !== "Brimto! v. 1,0") problems.push(`title: "${title}"`);
  const box = await page.$eval("#canvas", (c) => { const r = c.getBoundingClientRect(); return [r.width, r.height]; });
  if (box[0] !== 640 || box[1] !== 480) problems.push(`canvas: ${box.join("x")} CSS pixels`);

  // The canvas's pixels as red, green, blue triples, read from what the page shows.
  const pixels = async () => {
    const shot = await (await page.$("#canvas")).screenshot({ encoding: "base64" });
    return page.evaluate(async (png) => {
      const img = new Image();
      img.src = "data:image/png;base64," + png;
      await img.decode();
      const c = new OffscreenCanvas(img.width, img.height);
      const g = c.getContext("2d");
      g.drawImage(img, 0, 0);
      return { w: img.width, h: img.height, d: Array.from(g.getImageData(0, 0, img.width, img.height).data) };
    }, shot);
  };
  const at = (p, x, y) => { const i = 4 * (y * p.w + x); return [p.d[i], p.d[i + 1], p.d[i + 2]]; };
  const near = (a, b) => a.every((v, i) => Math.abs(v - b[i]) <= 8);
  // How many pixels of a rectangle show a colour.
  const count = (p, [l, t, r, b], colour) => {
    let n = 0;
    for (let y = t; y < b; ++y) for (let x = l; x < r; ++x) if (near(at(p, x, y), colour)) ++n;
    return n;
  };
  const until = async (what, test, ms = 30000) => {
    const end = Date.now() + ms;
    for (;;) {
      const p = await pixels();
      if (test(p)) return p;
      if (Date.now() > end) throw new Error(`${what}: not within ${ms / 1000} s`);
      await new Promise((r) => setTimeout(r, 200));
    }
  };
  const face = [192, 192, 192], titleBlue = [0, 0, 128];
  // The name dialog, 161 x 70, centred on the 640 x 480 frame: its face fills most of it.
  const dialog = [239, 205, 400, 275];
  const dialogUp = (p) => count(p, dialog, face) > 0.5 * 161 * 70;
  // A message box (the race's answer) has our title bar: a long run of its dark blue in the middle band.
  const boxUp = (p) => count(p, [120, 120, 520, 360], titleBlue) > 1500;
  const shown = await until("the name dialog", (p) => new Set(p.d.filter((_, i) => i % 4 === 0)).size > 16 && dialogUp(p));
  const toDialog = Date.now() - started;

  // The desktop's picture of the same frame (the one-surface headless test's golden picture, RGB565): the
  // game's frame and the dialog agree but for a few pixels (the pointer the page does not show, and the
  // text's hinting).
  const golden = readFileSync(path.join(path.dirname(new URL(import.meta.url).pathname),
                                        "../headless/shell/golden/one_surface_name_dialog.bmp"));
  const offset = golden.readUInt32LE(10), gw = golden.readInt32LE(18), gh = golden.readInt32LE(22);
  const rowBytes = (gw * 2 + 3) & ~3;
  let differing = 0, differingInDialog = 0;
  for (let y = 0; y < gh; ++y) {
    for (let x = 0; x < gw; ++x) {
      const v = golden.readUInt16LE(offset + (gh - 1 - y) * rowBytes + 2 * x);
      const want = [((v >> 11) & 31) * 255 / 31, ((v >> 5) & 63) * 255 / 63, (v & 31) * 255 / 31];
      const got = at(shown, x, y);
      if (!want.every((c, i) => Math.abs(c - got[i]) <= 12)) {
        ++differing;
        if (x >= dialog[0] && x < dialog[2] && y >= dialog[1] && y < dialog[3]) ++differingInDialog;
      }
    }
  }
  if (differing > 0.02 * gw * gh) problems.push(`the frame with the name dialog differs from the desktop's in ${differing} pixels`);
  if (differingInDialog > 0.1 * 161 * 70) problems.push(`the name dialog differs from the desktop's in ${differingInDialog} pixels`);

  // The edit box has the default name selected: typing replaces it. Cyrillic letters arrive as the text of a
  // key press, as a Russian layout sends them.
  const canvasBox = await (await page.$("#canvas")).boundingBox();
  const click = async (x, y) => page.mouse.click(canvasBox.x + x, canvasBox.y + y);
  for (const letter of "Аня") await page.keyboard.press("KeyA", { text: letter });
  await new Promise((r) => setTimeout(r, 300));
  await click(239 + 117, 205 + 52);  // OK
  await until("the name dialog to close", (p) => !dialogUp(p), 10000);
  // The about box (F1) is a window inside the canvas, 298 x 213 with our frame and title bar, centred: dragged
  // by its title bar it follows the pointer, and Esc closes it.
  const aboutTitle = [171, 124, 469, 142];
  const titleShown = (p, [l, t, r, b], dx = 0, dy = 0) => count(p, [l + dx, t + dy, r + dx, b + dy], titleBlue) > 0.6 * (r - l) * (b - t);
  await page.keyboard.press("F1");
  await until("the about box", (p) => titleShown(p, aboutTitle), 10000);
  await page.mouse.move(canvasBox.x + 250, canvasBox.y + 132);
  await page.mouse.down();
  await page.mouse.move(canvasBox.x + 310, canvasBox.y + 172, { steps: 6 });
  await page.mouse.up();
  await until("the about box dragged 60, 40 by its title bar",
              (p) => titleShown(p, aboutTitle, 60, 40) && count(p, aboutTitle, titleBlue) < 200, 10000);
  await page.keyboard.press("Escape");
  await until("the about box closed by Esc", (p) => count(p, [120, 120, 560, 260], titleBlue) < 200, 10000);

  const storedRecord = () => page.evaluate(() => new Promise((resolve) => {
    const open = indexedDB.open("/home/web_user/.local/share");
    open.onerror = () => resolve(null);
    open.onsuccess = () => {
      const get = open.result.transaction("FILE_DATA").objectStore("FILE_DATA")
        .get("/home/web_user/.local/share/qumofiles/rec.jpg");
      get.onsuccess = () => resolve(get.result?.contents ? Array.from(get.result.contents) : null);
      get.onerror = () => resolve(null);
    };
  })).then((bytes) => bytes && Buffer.from(bytes).toString("latin1"));
  // The record was created at start-up (the player's default name and 1000) and saved to the browser's
  // store: IDBFS keeps each file of the mount under its path in the database named after the mount.
  const first = await storedRecord();
  if (!first || !/^[^\r\n]+\r\n1000\r\n$/.test(first)) problems.push(`the stored record: ${JSON.stringify(first)}`);

  // Races on racer 1 until one is won (a new record with the typed name) and at least two were run, at most
  // eight: each ends in its boxes, answered with Enter.
  const recordPanel = [444, 394, 636, 476];  // inside the record panel, clear of the field around it
  let record = first, races = 0;
  while (races < 8 && (record === first || races < 2)) {
    ++races;
    await click(540, 95);   // racer 1
    await new Promise((r) => setTimeout(r, 200));
    await click(320, 455);  // START
    await until(`the box of race ${races}`, boxUp, 60000);
    // The winner's box, then any that follows it (a new record): Enter presses each one's OK.
    let boxes = 0;
    for (; boxes < 4 && boxUp(await pixels()); ++boxes) {
      await page.keyboard.press("Enter");
      await new Promise((r) => setTimeout(r, 500));
    }
    if (boxUp(await pixels())) {
      await (await page.$("#canvas")).screenshot({ path: "web_test_box_stuck.png" });
      throw new Error(`Enter did not close the boxes of race ${races} (web_test_box_stuck.png)`);
    }
    record = await storedRecord();
  }
  const typed = "\xC0\xED\xFF";  // "Аня" in Windows-1251
  if (record !== first && !record?.startsWith(typed + "\r\n"))
    problems.push(`the new record does not carry the typed name: ${JSON.stringify(record)}`);
  if (record === first) console.log(`no race of ${races} was won: the record stays the first one`);
  await new Promise((r) => setTimeout(r, 500));
  const before = await pixels();

  // A reload reads the stored record: the record panel shows what it showed before.
  await page.reload({ waitUntil: "load" });
  const again = await until("the name dialog after the reload", dialogUp);
  if (await storedRecord() !== record) problems.push("the stored record changed with the reload");
  let panelDiff = 0, firstDiff = "";
  for (let y = recordPanel[1]; y < recordPanel[3]; ++y)
    for (let x = recordPanel[0]; x < recordPanel[2]; ++x)
      if (!near(at(before, x, y), at(again, x, y)) && panelDiff++ === 0)
        firstDiff = `${x},${y}: ${at(before, x, y)} before, ${at(again, x, y)} after`;
  if (panelDiff > 0) problems.push(`the record panel after the reload differs in ${panelDiff} pixels (first ${firstDiff})`);
  // A second browser process on the same profile: the record is still there, and shown.
  await browser.close();
  browser = await launch();
  page = await watched();
  await page.goto(url, { waitUntil: "load" });
  const third = await until("the name dialog in a second browser", dialogUp);
  if (await storedRecord() !== record) problems.push("the stored record is not there for a second browser");
  let panelDiff2 = 0;
  for (let y = recordPanel[1]; y < recordPanel[3]; ++y)
    for (let x = recordPanel[0]; x < recordPanel[2]; ++x) if (!near(at(before, x, y), at(third, x, y))) ++panelDiff2;
  if (panelDiff2 > 0) problems.push(`the record panel in a second browser differs in ${panelDiff2} pixels`);
  // Still running a moment later: no error arrives after the first frame either.
  await new Promise((r) => setTimeout(r, 1000));
  if (await page.$eval("#status", (s) => s.textContent) !== "") problems.push("the page's status line is not empty");

  // The display-mode keys ask the browser for full screen of the canvas and leave it again; where the
  // browser ends full screen itself (its Esc, or any exit of its own), the game follows into the window
  // mode, so the next press asks for full screen again. Esc in full screen is the browser's: the game
  // goes on.
  await page.keyboard.press("Enter");  // the name dialog's OK
  await until("the name dialog to close in the second browser", (p) => !dialogUp(p), 10000);
  const canvasFull = () => page.evaluate(() => document.fullscreenElement?.id ?? null);
  const ended = () => page.$eval("#ended", (e) => !e.hidden);
  // A key held as a player holds it, for some frames: the program asks for full screen on its next turn,
  // and the browser grants it within the key's own events (a request made after them waits for the next).
  const hold = async (key) => {
    await page.keyboard.down(key);
    await new Promise((r) => setTimeout(r, 150));
    await page.keyboard.up(key);
  };
  const altEnter = async () => {
    await page.keyboard.down("Alt");
    await hold("Enter");
    await page.keyboard.up("Alt");
  };
  const f11 = () => hold("F11");
  const modeSteps = [
    ["Alt+Enter", altEnter, "canvas"],
    ["Alt+Enter", altEnter, null],
    ["F11", f11, "canvas"],
    ["the browser's own exit", () => page.evaluate(() => document.exitFullscreen()), null],
    ["Alt+Enter after the browser's exit", altEnter, "canvas"],
    ["Esc in full screen", () => page.keyboard.press("Escape"), null],
    ["F11 after the browser's Esc", f11, "canvas"],
    ["F11", f11, null],
  ];
  for (const [what, act, want] of modeSteps) {
    await act();
    let got;
    for (const end = Date.now() + 5000; (got = await canvasFull()) !== want && Date.now() < end;)
      await new Promise((r) => setTimeout(r, 100));
    // A moment more: a display switched twice, or an error box, would show by then.
    await new Promise((r) => setTimeout(r, 700));
    got = await canvasFull();
    if (got !== want) problems.push(`${what}: full screen of ${got ?? "nothing"}, not of ${want ?? "nothing"}`);
    if (await ended()) problems.push(`${what}: the game ended`);
    if (boxUp(await pixels())) problems.push(`${what}: a message box came up`);
  }

  // Esc on the betting screen ends the game, and so does Ctrl+Q in full screen: the page says so, out of
  // full screen, and offers a new game, which starts with the name dialog again.
  const ctrlQ = async () => {
    await page.keyboard.down("Control");
    await page.keyboard.press("KeyQ");
    await page.keyboard.up("Control");
  };
  const endings = [
    ["Esc on the betting screen", () => page.keyboard.press("Escape")],
    ["Ctrl+Q in full screen", async () => {
      await altEnter();
      for (const end = Date.now() + 5000; await canvasFull() !== "canvas" && Date.now() < end;)
        await new Promise((r) => setTimeout(r, 100));
      await ctrlQ();
    }],
  ];
  for (const [what, act] of endings) {
    try {
      if (await ended()) problems.push(`${what}: the notice of the game's end is shown before the game ended`);
      await act();
      await page.waitForSelector("#ended:not([hidden])", { visible: true, timeout: 10000 });
      const notice = await page.$eval("#ended", (e) => e.innerText);
      if (!/The game has ended/.test(notice) || !/Play again/.test(notice))
        problems.push(`${what}: the end notice: ${JSON.stringify(notice)}`);
      if (await canvasFull() !== null) problems.push(`${what}: the page stays in full screen`);
      if (!await page.$eval("#again", (b) => document.activeElement === b)) problems.push(`${what}: the Play again button has no focus`);
      await Promise.all([page.waitForNavigation({ waitUntil: "load" }), page.click("#again")]);
      await until(`the name dialog of the game after ${what}`, dialogUp);
      if (await ended()) problems.push(`${what}: the new game's page still shows the end notice`);
      await page.keyboard.press("Enter");  // the name dialog's OK
      await until(`the name dialog to close after ${what}`, (p) => !dialogUp(p), 10000);
    } catch (e) {
      problems.push(`${what}: ${e.message}`);
    }
  }
  console.log(`page load to the name dialog: ${toDialog} ms; races: ${races}; record: ${JSON.stringify(record)}`);
} catch (e) {
  problems.push(`test: ${e.stack ?? e}`);
} finally {
  await browser.close();
  server.close();
  rmSync(profile, { recursive: true, force: true });
}
for (const p of problems) console.error(p);
if (problems.length) status = 1;
else console.log("the page played the name dialog, the races, a reload, a second browser, full screen and the game's end with no error");
process.exit(status);
