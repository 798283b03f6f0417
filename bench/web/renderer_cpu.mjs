// Measures the CPU time of headless chromium's renderer processes for the browser build, at rest and in a race.
// Usage: node bench/web/renderer_cpu.mjs (after make web-test has installed puppeteer-core under tests/web).
import { createServer } from "node:http";
import { readFile, readdir } from "node:fs/promises";
import { readFileSync, mkdtempSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { createRequire } from "node:module";
const require = createRequire(new URL("../../tests/web/package.json", import.meta.url).pathname);
const puppeteer = require("puppeteer-core");
const root = path.resolve(process.argv[2] ?? "build-web");
const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm" };
const server = createServer(async (req, res) => {
  const name = new URL(req.url, "http://x").pathname;
  try { res.writeHead(200, { "Content-Type": types[path.extname(name === "/" ? "index.html" : name)] ?? "application/octet-stream" }).end(await readFile(path.join(root, name === "/" ? "index.html" : name))); } catch { res.writeHead(404).end(); }
});
await new Promise((r) => server.listen(0, "127.0.0.1", r));
const browser = await puppeteer.launch({ executablePath: "/usr/bin/chromium", headless: true, userDataDir: mkdtempSync(path.join(tmpdir(), "cpu-")), args: ["--no-sandbox", "--enable-unsafe-swiftshader"] });
const tick = Number(process.env.CLK_TCK ?? 100);
async function rendererTicks() {
  let sum = 0;
  for (const pid of await readdir("/proc")) {
    if (!/^\d+$/.test(pid)) continue;
    try {
      const cmd = readFileSync(`/proc/${pid}/cmdline`, "latin1");
      if (!cmd.includes("chromium") || !cmd.includes("--type=renderer")) continue;
      const f = readFileSync(`/proc/${pid}/stat`, "latin1").split(") ")[1].split(" ");
      sum += Number(f[11]) + Number(f[12]);
    } catch {}
  }
  return sum;
}
const page = await browser.newPage();
await page.goto(`http://127.0.0.1:${server.address().port}/`, { waitUntil: "load" });
await new Promise((r) => setTimeout(r, 6000));
const canvas = await (await page.$("#canvas")).boundingBox();
await page.keyboard.press("Enter");  // the name dialog's OK
await new Promise((r) => setTimeout(r, 3000));
const measure = async (ms) => { const a = await rendererTicks(); const t = Date.now(); await new Promise((r) => setTimeout(r, ms)); return ((await rendererTicks()) - a) / tick / ((Date.now() - t) / 1000) * 100; };
const rest = await measure(5000);
await page.mouse.click(canvas.x + 540, canvas.y + 95);
await page.mouse.click(canvas.x + 320, canvas.y + 455);
await new Promise((r) => setTimeout(r, 300));
const race = await measure(3000);
console.log(`renderer CPU: at rest ${rest.toFixed(1)} %, in a race ${race.toFixed(1)} % of one core`);
await browser.close();
server.close();
