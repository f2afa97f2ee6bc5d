// A static server for the page on 127.0.0.1, with the types a browser needs
// (application/wasm for the wasm file).
//   node web/serve.mjs FOLDER [PORT]
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { join, extname, normalize } from 'node:path';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.wasm': 'application/wasm',
  '.txt': 'text/plain; charset=utf-8', '.png': 'image/png',
};

// Serves folder on port (0: any free one). overrides maps a path
// ("/taxes.wasm") to a body, or to null for a 404, so that a test can break
// the site.
export async function serve(folder, { port = 0, overrides = {} } = {}) {
  const server = createServer(async (request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname));
    const file = path === '/' ? '/index.html' : path;
    try {
      const body = file in overrides ? overrides[file] : await readFile(join(folder, file));
      if (body === null) throw new Error('taken away');
      response.writeHead(200, { 'content-type': TYPES[extname(file)] ?? 'application/octet-stream' });
      response.end(body);
    } catch {
      response.writeHead(404);
      response.end();
    }
  });
  await new Promise((resolve) => server.listen(port, '127.0.0.1', resolve));
  // Closing drops the browser's idle keep-alive connections too.
  const close = () => {
    server.closeAllConnections();
    return new Promise((resolve) => server.close(resolve));
  };
  return { url: `http://127.0.0.1:${server.address().port}/`, close };
}

if (process.argv[1] && import.meta.url.endsWith(process.argv[1].split('/').pop())) {
  const { url } = await serve(process.argv[2] ?? 'build-web/site', { port: Number(process.argv[3] ?? 8080) });
  console.log(`serving ${process.argv[2] ?? 'build-web/site'} on ${url} (Ctrl-C stops)`);
}
