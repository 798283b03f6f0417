// The browser build in Debian's headless chromium, served from build-web/ by our own server (dist/web/serve.mjs)
// on a free loopback port. One game at the frame's own size: the main frame with the name dialog (compared with
// the desktop's picture of the same frame), a typed name with Cyrillic, OK, the about box, races until one is
// won, the record kept in the browser's store and shown again after a reload and in a second browser on the
// same profile, the bytes of the first load and of a reload, a reload with the network off, full screen by the
// display-mode keys and the page's button, Esc and Ctrl+Q ending the game with the page's offer of a new one
// over the last frame. Then a table of screens and languages, each in a browser of its own: the canvas's fit,
// its pixels, the pointer or a tap through the fit, the language the page chooses, and on the phone a name
// typed through the page's text box and a race by taps. No page error, console error or failed request on
// the way.
// Usage: node page_test.mjs BUILD_WEB_DIR
import { cpSync, readFileSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import puppeteer from "puppeteer-core";
import { serve } from "../../dist/web/serve.mjs";

const root = path.resolve(process.argv[2] ?? "build-web");
const problems = [];
const profiles = [];
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// A browser on a profile of the test's own, with the given languages; a second one on the same profile sees
// what the first stored.
const launch = (profile, languages) => puppeteer.launch({
  executablePath: process.env.BRIMTO_CHROMIUM ?? "/usr/bin/chromium",
  headless: true,
  userDataDir: profile,
  // Chromium's sandbox refuses to start as root; a user keeps it. The software WebGL is asked for by
  // name, so chromium does not warn about falling back to it. --accept-lang sets navigator.languages.
  args: [...(process.getuid?.() === 0 ? ["--no-sandbox"] : []), "--enable-unsafe-swiftshader", `--accept-lang=${languages}`],
});
const newProfile = () => {
  const dir = mkdtempSync(path.join(tmpdir(), "brimto-web-"));
  profiles.push(dir);
  return dir;
};
const watched = async (browser, viewport, what) => {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  page.on("pageerror", (e) => problems.push(`${what}: page error: ${e.message}\n${e.stack ?? ""}`));
  page.on("console", (m) => {
    if (m.type() === "error") problems.push(`${what}: console error: ${m.text()}`);
    else if (process.env.BRIMTO_WEB_TEST_VERBOSE) console.log(`${what}: console ${m.type()}: ${m.text()}`);
  });
  page.on("requestfailed", (r) => {
    // Offline on purpose: the worker's update check of sw.js fails, as it should.
    if (!page.offline) problems.push(`${what}: request failed: ${r.url()} ${r.failure()?.errorText}`);
  });
  page.on("response", (r) => { if (r.status() >= 400) problems.push(`${what}: HTTP ${r.status()}: ${r.url()}`); });
  return page;
};

// ---- Reading the canvas ----
const frameW = 640, frameH = 480;
// The canvas's pixels as red, green, blue triples at the frame's own size, read from what the page shows
// (sampled, not smoothed, where the canvas is larger), with the canvas's size on the screen.
const pixels = async (page) => {
  // After the game's end the page shows its last frame in a copy over the canvas.
  const shown = await page.$eval("#last", (e) => !e.hidden) ? "#last" : "#canvas";
  const shot = await (await page.$(shown)).screenshot({ encoding: "base64" });
  const p = await page.evaluate(async (png, fw, fh) => {
    const img = new Image();
    img.src = "data:image/png;base64," + png;
    await img.decode();
    const c = new OffscreenCanvas(fw, fh);
    const g = c.getContext("2d");
    g.imageSmoothingEnabled = false;
    g.drawImage(img, 0, 0, fw, fh);
    const bytes = g.getImageData(0, 0, fw, fh).data;
    let text = "";
    for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    return { w: img.width, h: img.height, d: btoa(text) };
  }, shot, frameW, frameH);
  return { w: p.w, h: p.h, d: Buffer.from(p.d, "base64") };
};
const at = (p, x, y) => { const i = 4 * (y * frameW + x); return [p.d[i], p.d[i + 1], p.d[i + 2]]; };
const near = (a, b) => a.every((v, i) => Math.abs(v - b[i]) <= 8);
// The share of a rectangle of the frame that shows a colour.
const share = (p, [l, t, r, b], colour) => {
  let n = 0;
  for (let y = t; y < b; ++y) for (let x = l; x < r; ++x) if (near(at(p, x, y), colour)) ++n;
  return n / Math.max(1, (r - l) * (b - t));
};
const until = async (page, what, test, ms = 30000) => {
  const end = Date.now() + ms;
  for (;;) {
    const p = await pixels(page);
    if (test(p)) return p;
    if (Date.now() > end) throw new Error(`${what}: not within ${ms / 1000} s`);
    await sleep(200);
  }
};
const face = [192, 192, 192], titleBlue = [0, 0, 128];
// The name dialog, 161 x 70, centred on the 640 x 480 frame: its face fills most of it.
const dialog = [239, 205, 400, 275];
const dialogUp = (p) => share(p, dialog, face) > 0.5;
// The name box inside it, and its OK.
const nameBox = [250, 224, 382, 239], dialogOk = [239 + 117, 205 + 52];
// A message box (the race's answer) has our title bar: a long run of its dark blue in the middle band.
const boxUp = (p) => share(p, [120, 120, 520, 360], titleBlue) > 1500 / (400 * 240);
// A frame drawn over the whole canvas, not into a corner of it: the game's colours reach its far corner
// (the record panel's yellow at the bottom right).
const fillsCanvas = (p) => share(p, [600, 440, 630, 470], [0, 0, 0]) < 0.5 && share(p, [0, 0, 640, 480], [0, 0, 0]) < 0.5;

// The largest 4:3 box of a viewport, in CSS pixels.
const largestFit = (vw, vh) => {
  const w = Math.min(vw, vh * 4 / 3);
  return { w, h: w * 3 / 4 };
};
// The canvas's place and backing store, and the page's width.
const layout = (page) => page.evaluate(() => {
  const c = document.getElementById("canvas"), r = c.getBoundingClientRect();
  return { x: r.x, y: r.y, w: r.width, h: r.height, pw: c.width, ph: c.height,
           scrollW: document.documentElement.scrollWidth, vw: innerWidth, vh: innerHeight };
});
const checkFit = async (page, what, viewport) => {
  const l = await layout(page);
  const want = largestFit(viewport.width, viewport.height);
  const dpr = viewport.deviceScaleFactor ?? 1;
  if (l.x < -0.01 || l.y < -0.01 || l.x + l.w > viewport.width + 0.01 || l.y + l.h > viewport.height + 0.01)
    problems.push(`${what}: the canvas at ${l.x},${l.y} ${l.w}x${l.h} is not inside the ${viewport.width}x${viewport.height} viewport`);
  if (Math.abs(l.w - want.w) > 1 || Math.abs(l.h - want.h) > 1)
    problems.push(`${what}: the canvas is ${l.w}x${l.h} CSS pixels, not the largest 4:3 fit ${want.w}x${want.h}`);
  // The backing store is the box's own pixels on the screen (to the layout's 1/64 of a CSS pixel), and 4:3
  // within a pixel.
  if (Math.abs(l.pw - l.w * dpr) > 0.1 || Math.abs(l.ph - l.h * dpr) > 0.1)
    problems.push(`${what}: the canvas holds ${l.pw}x${l.ph} pixels for ${l.w * dpr}x${l.h * dpr} of the screen's`);
  if (Math.abs(l.pw * 3 / 4 - l.ph) > 1) problems.push(`${what}: the canvas's ${l.pw}x${l.ph} pixels are not 4:3`);
  if (l.scrollW > viewport.width) problems.push(`${what}: the page is ${l.scrollW} wide in a ${viewport.width} viewport`);
  return l;
};
// A press at a point of the frame, through the canvas's fit: the mouse's click, or a finger's tap.
const pressAt = async (page, [fx, fy], touch = false) => {
  const l = await layout(page);
  const x = l.x + (fx + 0.5) * l.w / frameW, y = l.y + (fy + 0.5) * l.h / frameH;
  if (touch) await page.touchscreen.tap(x, y);
  else await page.mouse.click(x, y);
};
const texts = {
  ru: { title: "скачки", keys: ["1, 2, 3, 4", "Вверх, +", "Вниз, −", "Enter, пробел", "F1", "Alt+Enter, F11", "Esc, Ctrl+Q"],
        ended: "Игра окончена.", again: "Играть снова", other: "English" },
  en: { title: "racing", keys: ["1, 2, 3, 4", "Up, +", "Down, −", "Enter, Space", "F1", "Alt+Enter, F11", "Esc, Ctrl+Q"],
        ended: "The game has ended.", again: "Play again", other: "Русский" },
};
// The page speaks the language: <html lang>, its title line, its help with the README's keys, its switch.
const checkLanguage = async (page, what, want) => {
  const got = await page.evaluate(() => ({
    lang: document.documentElement.lang, title: document.title, help: document.getElementById("help").innerText,
    other: document.getElementById("language").textContent,
  }));
  if (got.lang !== want) problems.push(`${what}: <html lang="${got.lang}">, not ${want}`);
  if (!got.title.startsWith("Brimto! v. 1,0 — ") || !got.title.includes(texts[want].title)) problems.push(`${what}: the title "${got.title}" is not in ${want}`);
  for (const key of texts[want].keys)
    if (!got.help.includes(key)) problems.push(`${what}: the help lacks "${key}": ${JSON.stringify(got.help)}`);
  if (got.other !== texts[want].other) problems.push(`${what}: the language switch says "${got.other}"`);
};
// The program's arguments say the language too (the pictures of the game follow them).
const programLanguage = (page) => page.evaluate(() => {
  const i = Module.arguments.indexOf("--lang");
  return i >= 0 ? Module.arguments[i + 1] : null;
});

const storedRecord = (page) => page.evaluate(() => new Promise((resolve) => {
  const open = indexedDB.open("/home/web_user/.local/share");
  open.onerror = () => resolve(null);
  open.onsuccess = () => {
    const get = open.result.transaction("FILE_DATA").objectStore("FILE_DATA")
      .get("/home/web_user/.local/share/qumofiles/rec.jpg");
    get.onsuccess = () => resolve(get.result?.contents ? Array.from(get.result.contents) : null);
    get.onerror = () => resolve(null);
  };
})).then((bytes) => bytes && Buffer.from(bytes).toString("latin1"));

// Answers the race's boxes (the winner's, then any that follows it) with Enter, or as tapOk does; throws
// when they stay.
const answerBoxes = async (page, race, tapOk = null) => {
  for (let boxes = 0; boxes < 4 && boxUp(await pixels(page)); ++boxes) {
    if (tapOk) await tapOk();
    else await page.keyboard.press("Enter");
    await sleep(500);
  }
  if (boxUp(await pixels(page))) {
    await (await page.$("#canvas")).screenshot({ path: "web_test_box_stuck.png" });
    throw new Error(`the boxes of race ${race} did not close (web_test_box_stuck.png)`);
  }
};

const figures = [];
const t0 = Date.now();
const mark = (what) => { if (process.env.BRIMTO_WEB_TEST_VERBOSE) console.log(`${((Date.now() - t0) / 1000).toFixed(1)} s: ${what}`); };
// The game and the table run side by side, each with a server of its own (so the game's transfers are its
// own): most of their time is races and loads that wait.
const game = async () => {
  let { server, url, sent } = await serve(root);
  let browser = null;
  try {
  // ---- One game at the frame's own size, in Russian ----
  // 640 x 524: the largest 4:3 fit is the frame's own 640 x 480, with the page's bar below it, so the canvas
  // shows the frame pixel for pixel.
  const own = { width: 640, height: 524, deviceScaleFactor: 1 };
  const profile = newProfile();
  browser = await launch(profile, "ru-RU,ru");
  let page = await watched(browser, own, "game");
  const before0 = sent.bytes;
  const started = Date.now();
  await page.goto(url, { waitUntil: "load" });
  await checkLanguage(page, "game", "ru");
  const shown = await until(page, "the name dialog", (p) => new Set(p.d.filter((_, i) => i % 4 === 0)).size > 16 && dialogUp(p));
  if (shown.w !== frameW || shown.h !== frameH) problems.push(`game: the canvas shows ${shown.w}x${shown.h}, not the frame's own size`);
  const toDialog = Date.now() - started;
  await checkFit(page, "game", own);
  if (await programLanguage(page) !== "ru") problems.push(`game: the program runs in ${await programLanguage(page)}`);

  // The desktop's picture of the same frame (the one-surface headless test's golden picture, RGB565): the
  // game's frame and the dialog agree but for a few pixels (the pointer the page does not show, and the
  // text's hinting).
  const golden = readFileSync(path.join(path.dirname(new URL(import.meta.url).pathname),
                                        "../headless/shell/golden/one_surface_name_dialog.bmp"));
  const offset = golden.readUInt32LE(10), gw = golden.readInt32LE(18), gh = golden.readInt32LE(22);
  const rowBytes = (gw * 2 + 3) & ~3;
  // The game's arrow stood at its last place, the top-left, under the dialog: a second pointer beside the system's.
  let differing = 0, differingInDialog = 0, differingWhereTheArrowWas = 0;
  for (let y = 0; y < gh; ++y) {
    for (let x = 0; x < gw; ++x) {
      const v = golden.readUInt16LE(offset + (gh - 1 - y) * rowBytes + 2 * x);
      const want = [((v >> 11) & 31) * 255 / 31, ((v >> 5) & 63) * 255 / 63, (v & 31) * 255 / 31];
      const got = at(shown, x, y);
      if (!want.every((c, i) => Math.abs(c - got[i]) <= 12)) {
        ++differing;
        if (x >= dialog[0] && x < dialog[2] && y >= dialog[1] && y < dialog[3]) ++differingInDialog;
        if (x < 20 && y < 31) ++differingWhereTheArrowWas;
      }
    }
  }
  if (differing > 0.02 * gw * gh) problems.push(`the frame with the name dialog differs from the desktop's in ${differing} pixels`);
  if (differingInDialog > 0.1 * 161 * 70) problems.push(`the name dialog differs from the desktop's in ${differingInDialog} pixels`);
  if (differingWhereTheArrowWas > 0) problems.push(`the game's arrow shows under the name dialog (${differingWhereTheArrowWas} pixels)`);
  // A desktop browser types into the canvas: the page's text box stays out of it.
  if (await page.$eval("#entry", (e) => !e.hidden)) problems.push("game: the page's text box is up on a desktop");

  // The first load: every byte the server sent until the name dialog and the worker's offline copy.
  await page.evaluate(() => navigator.serviceWorker.ready);
  await sleep(300);
  const firstLoad = sent.bytes - before0;
  figures.push(`first load ${firstLoad} bytes, to the name dialog in ${toDialog} ms`);
  if (firstLoad > 1.8e6) problems.push(`the first load sent ${firstLoad} bytes, more than 1.8 MB`);

  mark('The edit box has the default name selected');
  // The edit box has the default name selected: typing replaces it. Cyrillic letters arrive as the text of a
  // key press, as a Russian layout sends them.
  for (const letter of "Аня") await page.keyboard.press("KeyA", { text: letter });
  await sleep(300);
  await pressAt(page, dialogOk);
  await until(page, "the name dialog to close", (p) => !dialogUp(p), 10000);
  // The about box (F1) is a window inside the canvas, 298 x 213 with our frame and title bar, centred: dragged
  // by its title bar it follows the pointer, and Esc closes it.
  const aboutTitle = [171, 124, 469, 142];
  const titleShown = (p, [l, t, r, b], dx = 0, dy = 0) => share(p, [l + dx, t + dy, r + dx, b + dy], titleBlue) > 0.6;
  await page.keyboard.press("F1");
  await until(page, "the about box", (p) => titleShown(p, aboutTitle), 10000);
  const canvasBox = await (await page.$("#canvas")).boundingBox();
  await page.mouse.move(canvasBox.x + 250, canvasBox.y + 132);
  await page.mouse.down();
  await page.mouse.move(canvasBox.x + 310, canvasBox.y + 172, { steps: 6 });
  await page.mouse.up();
  await until(page, "the about box dragged 60, 40 by its title bar",
              (p) => titleShown(p, aboutTitle, 60, 40) && share(p, aboutTitle, titleBlue) < 200 / (298 * 18), 10000);
  await page.keyboard.press("Escape");
  await until(page, "the about box closed by Esc", (p) => share(p, [120, 120, 560, 260], titleBlue) < 200 / (440 * 140), 10000);

  // The record was created at start-up (the player's default name and 1000) and saved to the browser's
  // store: IDBFS keeps each file of the mount under its path in the database named after the mount.
  const first = await storedRecord(page);
  if (!first || !/^[^\r\n]+\r\n1000\r\n$/.test(first)) problems.push(`the stored record: ${JSON.stringify(first)}`);

  mark('Races on racer 1 until');
  // Races on racer 1 until one is won (a new record with the typed name) and at least two were run, at most
  // eight: each ends in its boxes, answered with Enter.
  const recordPanel = [444, 394, 636, 476];  // inside the record panel, clear of the field around it
  let record = first, races = 0;
  while (races < 8 && (record === first || races < 2)) {
    ++races;
    await pressAt(page, [540, 95]);   // racer 1
    await sleep(200);
    await pressAt(page, [320, 455]);  // START
    await until(page, `the box of race ${races}`, boxUp, 60000);
    await answerBoxes(page, races);
    record = await storedRecord(page);
  }
  const typed = "\xC0\xED\xFF";  // "Аня" in Windows-1251
  if (record !== first && !record?.startsWith(typed + "\r\n"))
    problems.push(`the new record does not carry the typed name: ${JSON.stringify(record)}`);
  if (record === first) console.log(`no race of ${races} was won: the record stays the first one`);
  await sleep(500);
  const before = await pixels(page);
  const panelDiffers = (a, b) => {
    let n = 0, firstDiff = "";
    for (let y = recordPanel[1]; y < recordPanel[3]; ++y)
      for (let x = recordPanel[0]; x < recordPanel[2]; ++x)
        if (!near(at(a, x, y), at(b, x, y)) && n++ === 0) firstDiff = ` (first ${x},${y}: ${at(a, x, y)} before, ${at(b, x, y)} after)`;
    return n ? `${n} pixels${firstDiff}` : null;
  };

  mark('A reload reads the stored record');
  // A reload reads the stored record: the record panel shows what it showed before. The worker serves the
  // page's files: the server sends little more than the worker's own check for a new version.
  const before1 = sent.bytes;
  await page.reload({ waitUntil: "load" });
  const again = await until(page, "the name dialog after the reload", dialogUp);
  const reload = sent.bytes - before1;
  figures.push(`reload ${reload} bytes`);
  if (reload > 50e3) problems.push(`a reload sent ${reload} bytes, more than 50 KB`);
  if (await storedRecord(page) !== record) problems.push("the stored record changed with the reload");
  const diff1 = panelDiffers(before, again);
  if (diff1) problems.push(`the record panel after the reload differs in ${diff1}`);

  // With the network off the game starts all the same, from the worker's copy.
  page.offline = true;
  await page.setOfflineMode(true);
  await page.reload({ waitUntil: "load" });
  await until(page, "the name dialog with the network off", dialogUp);
  await page.setOfflineMode(false);
  page.offline = false;

  // A new build on the server: the next visit still plays the one the worker keeps, whole, while the new
  // worker takes the new one; the visit after plays the new one, and the old copy is gone.
  const newer = newProfile();
  cpSync(root, newer, { recursive: true });
  const edit = (name, change) => {
    writeFileSync(path.join(newer, name), change(readFileSync(path.join(newer, name), "utf8")));
    for (const packed of [".br", ".gz"]) rmSync(path.join(newer, name + packed), { force: true });
  };
  const oldVersion = await page.evaluate(() => document.documentElement.dataset.version);
  const oldCache = readFileSync(path.join(root, "sw.js"), "utf8").match(/const CACHE = "([^"]+)"/)[1];
  edit("index.html", (text) => text.replace(`const version = "${oldVersion}"`, 'const version = "9.9.9"'));
  edit("sw.js", (text) => text.replace(oldCache, "brimto-9.9.9-newer"));
  const port = Number(new URL(url).port);
  await new Promise((resolve) => server.close(resolve));
  server.closeAllConnections?.();
  ({ server, sent } = await serve(newer, { port }));
  const versionNow = () => page.evaluate(() => document.documentElement.dataset.version);
  const caches = () => page.evaluate(() => caches.keys());
  await page.reload({ waitUntil: "load" });
  await until(page, "the name dialog on the visit after a new build", dialogUp);
  if (await versionNow() !== oldVersion) problems.push(`the visit after a new build plays ${await versionNow()}, not the kept ${oldVersion}`);
  for (const end = Date.now() + 10000; JSON.stringify(await caches()) !== '["brimto-9.9.9-newer"]' && Date.now() < end;) await sleep(200);
  if (JSON.stringify(await caches()) !== '["brimto-9.9.9-newer"]') problems.push(`the worker's caches after a new build: ${JSON.stringify(await caches())}`);
  await page.reload({ waitUntil: "load" });
  await until(page, "the name dialog of the new build", dialogUp);
  if (await versionNow() !== "9.9.9") problems.push(`the second visit after a new build plays ${await versionNow()}`);

  mark('A second browser process');
  // A second browser process on the same profile: the record is still there, and shown.
  await browser.close();
  browser = await launch(profile, "ru-RU,ru");
  page = await watched(browser, own, "second browser");
  await page.goto(url, { waitUntil: "load" });
  const third = await until(page, "the name dialog in a second browser", dialogUp);
  if (await storedRecord(page) !== record) problems.push("the stored record is not there for a second browser");
  const diff2 = panelDiffers(before, third);
  if (diff2) problems.push(`the record panel in a second browser differs in ${diff2}`);
  // Still running a moment later: no error arrives after the first frame either.
  await sleep(1000);
  if (!await page.$eval("#loading", (s) => s.hidden)) problems.push("the page's loading bar is still shown");

  mark('The display-mode keys');
  // The display-mode keys ask the browser for full screen of the canvas and leave it again; where the
  // browser ends full screen itself (its Esc, or any exit of its own), the game follows into the window
  // mode, so the next press asks for full screen again. Esc in full screen is the browser's: the game
  // goes on. The page's full-screen button does what Alt+Enter does. In full screen the frame fills the
  // screen's canvas, and back in the page it fills the fitted one again.
  await page.keyboard.press("Enter");  // the name dialog's OK
  await until(page, "the name dialog to close in the second browser", (p) => !dialogUp(p), 10000);
  const canvasFull = () => page.evaluate(() => document.fullscreenElement?.id ?? null);
  const ended = () => page.$eval("#ended", (e) => !e.hidden);
  // A key held as a player holds it, for some frames: the program asks for full screen on its next turn,
  // and the browser grants it within the key's own events (a request made after them waits for the next).
  const hold = async (key) => {
    await page.keyboard.down(key);
    await sleep(150);
    await page.keyboard.up(key);
  };
  const altEnter = async () => {
    await page.keyboard.down("Alt");
    await hold("Enter");
    await page.keyboard.up("Alt");
  };
  const f11 = () => hold("F11");
  // The button is pressed as a finger presses it, for a moment; the browser grants full screen at its release.
  const fullButton = async () => {
    const b = await (await page.$("#full")).boundingBox();
    await page.mouse.move(b.x + b.width / 2, b.y + b.height / 2);
    await page.mouse.down();
    await sleep(150);
    await page.mouse.up();
  };
  const modeSteps = [
    ["Alt+Enter", altEnter, "canvas"],
    ["Alt+Enter", altEnter, null],
    ["F11", f11, "canvas"],
    ["the browser's own exit", () => page.evaluate(() => document.exitFullscreen()), null],
    ["the page's full-screen button", fullButton, "canvas"],
    ["Esc in full screen", () => page.keyboard.press("Escape"), null],
    ["F11 after the browser's Esc", f11, "canvas"],
    ["F11", f11, null],
  ];
  for (const [what, act, want] of modeSteps) {
    await act();
    let got;
    for (const end = Date.now() + 5000; (got = await canvasFull()) !== want && Date.now() < end;) await sleep(100);
    // A moment more: a display switched twice, or an error box, would show by then.
    await sleep(700);
    got = await canvasFull();
    if (got !== want) problems.push(`${what}: full screen of ${got ?? "nothing"}, not of ${want ?? "nothing"}`);
    if (await ended()) problems.push(`${what}: the game ended`);
    const p = await pixels(page);
    if (boxUp(p)) problems.push(`${what}: a message box came up`);
    if (!fillsCanvas(p)) problems.push(`${what}: the frame does not fill the canvas (${p.w}x${p.h})`);
    if (want === null) await checkFit(page, what, own);
  }

  mark('Esc on the betting screen ends');
  // Esc on the betting screen ends the game, and so does Ctrl+Q in full screen: the page says so, out of
  // full screen, over the game's last frame, and offers a new game, which starts with the name dialog again.
  const ctrlQ = async () => {
    await page.keyboard.down("Control");
    await page.keyboard.press("KeyQ");
    await page.keyboard.up("Control");
  };
  const endings = [
    ["Esc on the betting screen", () => page.keyboard.press("Escape")],
    ["Ctrl+Q in full screen", async () => {
      await altEnter();
      for (const end = Date.now() + 5000; await canvasFull() !== "canvas" && Date.now() < end;) await sleep(100);
      await until(page, "the frame in full screen", fillsCanvas, 5000);
      await ctrlQ();
    }],
  ];
  for (const [what, act] of endings) {
    try {
      if (await ended()) problems.push(`${what}: the notice of the game's end is shown before the game ended`);
      await act();
      await page.waitForSelector("#ended:not([hidden])", { visible: true, timeout: 10000 });
      const notice = await page.$eval("#ended", (e) => e.innerText);
      if (!notice.includes(texts.ru.ended) || !notice.includes(texts.ru.again))
        problems.push(`${what}: the end notice: ${JSON.stringify(notice)}`);
      if (await canvasFull() !== null) problems.push(`${what}: the page stays in full screen`);
      if (!await page.$eval("#again", (b) => document.activeElement === b)) problems.push(`${what}: the Play again button has no focus`);
      const last = await pixels(page);
      if (!fillsCanvas(last) || last.w !== frameW || last.h !== frameH)
      {
        await page.screenshot({ path: "web_test_last_frame.png" });
        problems.push(`${what}: the canvas lost the last frame (${last.w}x${last.h} on the screen; web_test_last_frame.png)`);
      }
      await Promise.all([page.waitForNavigation({ waitUntil: "load" }), page.click("#again")]);
      await until(page, `the name dialog of the game after ${what}`, dialogUp);
      if (await ended()) problems.push(`${what}: the new game's page still shows the end notice`);
      await page.keyboard.press("Enter");  // the name dialog's OK
      await until(page, `the name dialog to close after ${what}`, (p) => !dialogUp(p), 10000);
    } catch (e) {
      problems.push(`${what}: ${e.message}`);
    }
  }
  figures.push(`races: ${races}; record: ${JSON.stringify(record)}`);
  } catch (e) {
    problems.push(`game: ${e.stack ?? e}`);
  } finally {
    await browser?.close();
    server.close();
  }
};

const table = async () => {
  const { server, url } = await serve(root);
  let browser = null;
  // ---- Screens and languages, each in a browser of its own ----
  // languages: the browser's; query: the page's address after its folder; want: the language chosen.
  // touch: a phone, on which the name is typed through the page's text box and a race is played by taps.
  // turn: a second viewport the page must follow (a rotation).
  const screens = [
    { what: "desktop 1920x1080, de-DE", viewport: { width: 1920, height: 1080, deviceScaleFactor: 1 },
      languages: "de-DE,de", want: "en" },
    { what: "laptop 1280x800 at 1.5, en-US with ?lang=ru", viewport: { width: 1280, height: 800, deviceScaleFactor: 1.5 },
      languages: "en-US,en", query: "?lang=ru", want: "ru", keptWithout: "ru" },
    { what: "phone 390x844 at 3, en-US", viewport: { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
      languages: "en-US,en", want: "en", touch: true,
      turn: { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true } },
    { what: "tablet 820x1180 at 2, fr-FR, ru-RU, en-US", viewport: { width: 820, height: 1180, deviceScaleFactor: 2, hasTouch: true },
      languages: "fr-FR,fr,ru-RU,ru,en-US,en", want: "ru" },
    // 361 pixels wide: a width whose 3/4 rounds up, where the page's height and SDL's must still agree.
    { what: "narrow window 361x740, ru-RU with ?lang=en", viewport: { width: 361, height: 740, deviceScaleFactor: 1 },
      languages: "ru-RU,ru", query: "?lang=en", want: "en" },
  ];
  for (const s of screens) {
    try {
      mark(s.what);
      browser = await launch(newProfile(), s.languages);
      const page = await watched(browser, s.viewport, s.what);
      await page.goto(url + (s.query ?? ""), { waitUntil: "load" });
      await until(page, `${s.what}: the name dialog`, (p) => dialogUp(p) && fillsCanvas(p));
      await checkFit(page, s.what, s.viewport);
      await checkLanguage(page, s.what, s.want);
      if (await programLanguage(page) !== s.want) problems.push(`${s.what}: the program runs in ${await programLanguage(page)}`);
      if (s.keptWithout) {
        // Kept for the next visit: the page's address without the query speaks it still.
        await page.goto(url, { waitUntil: "load" });
        await until(page, `${s.what}: the name dialog on the next visit`, dialogUp);
        await checkLanguage(page, `${s.what}, next visit`, s.keptWithout);
      }
      if (s.turn) {
        await page.setViewport(s.turn);
        await sleep(500);
        await until(page, `${s.what}: the frame after the turn`, (p) => dialogUp(p) && fillsCanvas(p), 10000);
        await checkFit(page, `${s.what}, turned`, s.turn);
        await page.setViewport(s.viewport);
        await sleep(500);
        await until(page, `${s.what}: the frame after the turn back`, (p) => dialogUp(p) && fillsCanvas(p), 10000);
      }
      if (!s.touch) {
        // The pointer through the fit: OK at its place on the scaled frame.
        await pressAt(page, dialogOk);
        await until(page, `${s.what}: the name dialog closed by a click`, (p) => !dialogUp(p), 10000);
        continue;
      }
      // The page's text box has the keys, with the default name selected, over the name box.
      const entry = await page.evaluate(() => {
        const e = document.getElementById("entry");
        return { focused: document.activeElement === e, value: e.value, start: e.selectionStart, end: e.selectionEnd,
                 max: e.maxLength };
      });
      if (!entry.focused || entry.start !== 0 || entry.end !== entry.value.length || entry.value.length === 0)
        problems.push(`${s.what}: the page's text box: ${JSON.stringify(entry)}`);
      const boxBefore = await pixels(page);
      // Typed as a phone's keyboard types: the box's rules hold in the page's box too (Windows-1251 only, 10
      // characters), and the name box shows what it holds.
      const typedRows = [
        ["Ан\u{1F600}я", "Аня"],               // a character Windows-1251 lacks is left out
        ["Анастасия-Мария", "Анастасия-"],      // ten characters at most
      ];
      for (const [keys, want] of typedRows) {
        await page.evaluate(() => document.getElementById("entry").select());
        await page.keyboard.type(keys);
        await sleep(300);
        const value = await page.$eval("#entry", (e) => e.value);
        if (value !== want) problems.push(`${s.what}: "${keys}" typed: the page's box holds "${value}", not "${want}"`);
      }
      await until(page, `${s.what}: the name box showing the typed name`, (p) => {
        let n = 0;
        for (let y = nameBox[1]; y < nameBox[3]; ++y)
          for (let x = nameBox[0]; x < nameBox[2]; ++x) if (!near(at(p, x, y), at(boxBefore, x, y))) ++n;
        return n > 50;
      }, 5000);
      // Enter on the phone's keyboard presses OK.
      await page.keyboard.press("Enter");
      await until(page, `${s.what}: the name dialog closed by the keyboard's Enter`, (p) => !dialogUp(p), 10000);
      if (await page.$eval("#entry", (e) => !e.hidden)) problems.push(`${s.what}: the page's text box stays after the dialog`);
      // A race by taps, to its settled end: the racer, START, and the box's OK.
      await pressAt(page, [540, 95], true);
      await sleep(200);
      await pressAt(page, [320, 455], true);
      await until(page, `${s.what}: the race's box`, boxUp, 60000);
      // A box is centred with its OK centred at its foot, 12 pixels above its client area's last row: that
      // row is found as the lowest of the box's face beside the button.
      const tapBoxOk = async () => {
        const p = await pixels(page);
        let bottom = -1;
        for (let y = frameH - 1; y > frameH / 2 && bottom < 0; --y) if (near(at(p, 270, y), face)) bottom = y;
        await pressAt(page, [320, bottom - 12 - 11], true);
      };
      await answerBoxes(page, 1, tapBoxOk);
    } catch (e) {
      problems.push(`${s.what}: ${e.message}`);
    } finally {
      await browser?.close();
      browser = null;
    }
  }
  server.close();
};

try {
  await Promise.all([game(), table()]);
} catch (e) {
  problems.push(`test: ${e.stack ?? e}`);
} finally {
  for (const dir of profiles) rmSync(dir, { recursive: true, force: true });
}
for (const f of figures) console.log(f);
for (const p of problems) console.error(p);
if (problems.length) process.exit(1);
console.log("the page played the name dialog, the races, a reload online and offline, a second browser, full screen " +
            "and the game's end, and fitted and spoke the language on every screen of the table, with no error");
process.exit(0);
