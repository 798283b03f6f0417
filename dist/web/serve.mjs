// A small server for the browser build on the loopback (make web-serve, and the page test): the build
// folder's files only, each sent compressed where the browser takes it (the .br or .gz file finish.mjs wrote
// beside it), with a validator so that a reload costs a few hundred bytes per file. The names carry no
// version, so every answer is revalidated (no-cache), and the service worker keeps the offline copy.
// Usage: node serve.mjs BUILD_DIR [PORT]   (PORT 0 picks a free one; the address is printed)
import { createServer } from "node:http";
import { readFile, stat } from "node:fs/promises";
import path from "node:path";
import { fileURLToPath } from "node:url";

const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8", ".mjs": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm", ".data": "application/octet-stream", ".png": "image/png",
  ".webmanifest": "application/manifest+json", ".txt": "text/plain; charset=utf-8",
};
const served = new Set(Object.keys(types));

// The file behind a request's path inside root, or null for anything outside it or not ours to serve.
export function fileFor(root, urlPath) {
  let name;
  try {
    name = decodeURIComponent(urlPath);
  } catch {
    return null;
  }
  if (name.endsWith("/")) name += "index.html";
  if (name.split("/").some((part) => part.startsWith("."))) return null;
  const file = path.join(root, name);
  if (!file.startsWith(root + path.sep) || !served.has(path.extname(file))) return null;
  return file;
}

// The encoding to send: brotli, then gzip, as the request accepts them (q=0 refuses one).
export function chooseEncoding(accept) {
  const offered = new Map();
  for (const part of String(accept ?? "").split(",")) {
    const [token, ...params] = part.trim().toLowerCase().split(";");
    const q = params.map((p) => p.trim()).find((p) => p.startsWith("q="));
    offered.set(token, q ? Number(q.slice(2)) : 1);
  }
  const takes = (name) => (offered.get(name) ?? offered.get("*") ?? 0) > 0;
  if (takes("br")) return "br";
  if (takes("gzip")) return "gzip";
  return null;
}

// Starts serving root; resolves to { server, url, sent }, sent counting every byte written (headers and
// bodies), which the page test reads for a load's transfer.
export async function serve(root, { port = 0, host = "127.0.0.1" } = {}) {
  root = path.resolve(root);
  const counter = { bytes: 0 };
  const server = createServer(async (req, res) => {
    const count = (n) => { counter.bytes += n; };
    const send = (status, headers, body) => {
      if (process.env.BRIMTO_SERVE_LOG) console.log(`${req.method} ${req.url} ${status} ${body?.length ?? 0} ${headers["Content-Encoding"] ?? ""}`);
      res.writeHead(status, headers);
      count(Object.entries(headers).reduce((n, [k, v]) => n + k.length + String(v).length + 4, 17));
      if (body && req.method !== "HEAD") count(body.length);
      res.end(req.method === "HEAD" ? undefined : body);
    };
    if (req.method !== "GET" && req.method !== "HEAD") return send(405, { Allow: "GET, HEAD" });
    const file = fileFor(root, new URL(req.url, "http://localhost").pathname);
    if (!file) return send(404, { "Content-Type": "text/plain" }, Buffer.from("not found\n"));
    let info;
    try {
      info = await stat(file);
    } catch {
      return send(404, { "Content-Type": "text/plain" }, Buffer.from("not found\n"));
    }
    if (!info.isFile()) return send(404, { "Content-Type": "text/plain" }, Buffer.from("not found\n"));
    const compressible = path.extname(file) !== ".png";
    let encoding = compressible ? chooseEncoding(req.headers["accept-encoding"]) : null;
    let body = null, sentInfo = info;
    if (encoding) {
      const beside = file + (encoding === "br" ? ".br" : ".gz");
      try {
        const packed = await stat(beside);
        // A compressed copy older than its file is stale: the file goes as it is.
        if (packed.mtimeMs >= info.mtimeMs) {
          body = await readFile(beside);
          sentInfo = packed;
        }
      } catch { /* none beside it */ }
      if (!body) encoding = null;
    }
    const etag = `"${info.size.toString(16)}-${Math.floor(info.mtimeMs).toString(16)}${encoding ? "-" + encoding : ""}"`;
    const headers = {
      "Content-Type": types[path.extname(file)], "Cache-Control": "no-cache", ETag: etag,
      Vary: "Accept-Encoding", "X-Content-Type-Options": "nosniff",
    };
    if (req.headers["if-none-match"] === etag) return send(304, headers);
    body ??= await readFile(file);
    if (encoding) headers["Content-Encoding"] = encoding;
    headers["Content-Length"] = sentInfo === info ? info.size : body.length;
    send(200, headers, body);
  });
  await new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, host, resolve);
  });
  return { server, url: `http://${host}:${server.address().port}/`, sent: counter };
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const [root, port] = process.argv.slice(2);
  if (!root) {
    console.error("usage: node serve.mjs BUILD_DIR [PORT]");
    process.exit(2);
  }
  const { url } = await serve(root, { port: Number(port ?? 8000) });
  console.log(`Brimto! is served on ${url} (Ctrl+C ends)`);
}
