// The browser build's figures, measured in headless chromium on the loopback (not a test: it asserts
// nothing and is not part of make test): the files' sizes raw and as sent, the time from navigation to the
// name dialog on the loopback and at 10 Mbit/s with 40 ms latency (chromium's network emulation), the bytes
// of a first load and of a reload, and the processor time at rest and in a race at two screen sizes (the
// renderer's main thread, and the whole browser's processes).
// Usage: node measure.mjs BUILD_WEB_DIR
import { readFileSync, readdirSync, statSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import puppeteer from "puppeteer-core";
import { serve } from "../../dist/web/serve.mjs";

const root = path.resolve(process.argv[2] ?? "build-web");
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const kb = (n) => `${(n / 1024).toFixed(0)} KB`;

for (const name of ["index.html", "brimto.js", "brimto.wasm", "brimto.data", "sw.js"]) {
  const size = (suffix) => statSync(path.join(root, name + suffix)).size;
  console.log(`${name}: ${kb(size(""))} raw, ${kb(size(".gz"))} gzip, ${kb(size(".br"))} brotli`);
}

const { server, url, sent } = await serve(root);
const profiles = [];
const launch = () => {
  const dir = mkdtempSync(path.join(tmpdir(), "brimto-measure-"));
  profiles.push(dir);
  return puppeteer.launch({
    executablePath: process.env.BRIMTO_CHROMIUM ?? "/usr/bin/chromium", headless: true, userDataDir: dir,
    args: [...(process.getuid?.() === 0 ? ["--no-sandbox"] : []), "--enable-unsafe-swiftshader", "--accept-lang=ru-RU,ru"],
  });
};
// The name dialog's face in the middle of the frame, read from the page (the canvas keeps its drawing buffer).
const dialogShown = (page) => page.evaluate(() => {
  const c = document.getElementById("canvas");
  if (!c.width) return false;
  const copy = new OffscreenCanvas(c.width, c.height);
  const g = copy.getContext("2d");
  g.drawImage(c, 0, 0);
  const [r, gr, b] = g.getImageData(Math.floor(c.width * 0.4), Math.floor(c.height * 0.52), 1, 1).data;
  return r === 192 && gr === 192 && b === 192;
});
const toDialog = async (page, go) => {
  const start = Date.now();
  await go();
  while (!(await dialogShown(page))) await sleep(20);
  return Date.now() - start;
};

// Processor time of the browser's processes (utime + stime of chromium and its children), in seconds.
const browserCpu = (pid) => {
  const ticks = 100;
  let total = 0;
  const tree = new Set([pid]);
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const fields = readFileSync(`/proc/${entry}/stat`, "utf8").replace(/^.*\) /, "").split(" ");
      const ppid = Number(fields[1]);
      if (tree.has(ppid) || Number(entry) === pid) tree.add(Number(entry));
    } catch { /* gone */ }
  }
  for (const p of tree) {
    try {
      const fields = readFileSync(`/proc/${p}/stat`, "utf8").replace(/^.*\) /, "").split(" ");
      total += (Number(fields[11]) + Number(fields[12])) / ticks;
    } catch { /* gone */ }
  }
  return total;
};
const cpuOver = async (browser, page, seconds) => {
  const cdp = await page.createCDPSession();
  await cdp.send("Performance.enable");
  const task = async () => (await cdp.send("Performance.getMetrics")).metrics.find((m) => m.name === "TaskDuration").value;
  const t0 = await task(), c0 = browserCpu(browser.process().pid);
  await sleep(seconds * 1000);
  const t1 = await task(), c1 = browserCpu(browser.process().pid);
  return `renderer ${((t1 - t0) / seconds * 100).toFixed(1)}%, browser ${((c1 - c0) / seconds * 100).toFixed(1)}% of a core`;
};

try {
  // First load and reload on the loopback.
  let browser = await launch();
  let page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 800 });
  let before = sent.bytes;
  const first = await toDialog(page, () => page.goto(url));
  await page.evaluate(() => navigator.serviceWorker.ready);
  await sleep(500);
  console.log(`loopback: first load to the name dialog ${first} ms, ${kb(sent.bytes - before)} sent`);
  before = sent.bytes;
  const again = await toDialog(page, () => page.reload());
  console.log(`loopback: reload to the name dialog ${again} ms, ${sent.bytes - before} bytes sent`);
  await browser.close();

  // 10 Mbit/s with 40 ms latency, a fresh profile.
  browser = await launch();
  page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 800 });
  await page.emulateNetworkConditions({ download: 10e6 / 8, upload: 10e6 / 8, latency: 40 });
  const slow = await toDialog(page, () => page.goto(url));
  console.log(`10 Mbit/s, 40 ms: first load to the name dialog ${slow} ms`);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await sleep(500);
  const slowAgain = await toDialog(page, () => page.reload());
  console.log(`10 Mbit/s, 40 ms: reload to the name dialog ${slowAgain} ms`);
  await browser.close();

  // Processor time at rest (the betting screen) and in a race, at a phone's and a desktop's size.
  for (const [what, viewport] of [["phone 390x844 at 3", { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true }],
                                  ["desktop 1920x1080", { width: 1920, height: 1080 }]]) {
    browser = await launch();
    page = await browser.newPage();
    await page.setViewport(viewport);
    await toDialog(page, () => page.goto(url));
    await page.keyboard.press("Enter");  // the name dialog's OK (on the phone: the page's text box's Enter)
    await sleep(1500);
    await page.evaluate(() => document.getElementById("canvas").focus());
    console.log(`${what}, at rest: ${await cpuOver(browser, page, 5)}`);
    await page.keyboard.press("Digit1");
    await sleep(200);
    await page.keyboard.press("Enter");
    await sleep(1500);
    console.log(`${what}, in a race: ${await cpuOver(browser, page, 5)}`);
    await browser.close();
  }
} finally {
  server.close();
  for (const dir of profiles) rmSync(dir, { recursive: true, force: true });
}
process.exit(0);
