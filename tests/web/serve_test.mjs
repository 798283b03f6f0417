// The loopback server's two rules (dist/web/serve.mjs): which request paths reach which files of the build
// folder (none outside it, no hidden file, only the kinds the game has), and which encoding a request's
// Accept-Encoding gets.
// Usage: node serve_test.mjs
import assert from "node:assert/strict";
import path from "node:path";
import { test } from "node:test";
import { chooseEncoding, fileFor } from "../../dist/web/serve.mjs";

const root = "/srv/game";
test("request paths map to the build folder's own files only", () => {
  const rows = [
    ["/", path.join(root, "index.html")],
    ["/brimto.wasm", path.join(root, "brimto.wasm")],
    ["/sub/", path.join(root, "sub/index.html")],
    ["/%62rimto.js", path.join(root, "brimto.js")],  // escapes decoded
    ["/../etc/passwd", null],                         // outside, even without a known kind
    ["/%2e%2e/game2/index.html", null],               // outside through an escaped ..
    ["/..%2fgame2/brimto.js", null],
    ["/.git/config", null],                           // hidden
    ["/brimto.wasm.br", null],                        // the compressed copies go only as an encoding
    ["/notes.md", null],                              // a kind the game does not have
    ["/%E0%A4%A", null],                              // a broken escape
  ];
  for (const [request, want] of rows) assert.equal(fileFor(root, request), want, request);
});

test("the encoding follows the request's Accept-Encoding", () => {
  const rows = [
    ["gzip, deflate, br", "br"],
    ["gzip, deflate", "gzip"],
    ["br;q=0, gzip", "gzip"],
    ["gzip;q=0, br;q=0", null],
    ["*", "br"],
    ["*;q=0, gzip", "gzip"],
    ["identity", null],
    ["", null],
    [undefined, null],
  ];
  for (const [accept, want] of rows) assert.equal(chooseEncoding(accept), want, String(accept));
});
