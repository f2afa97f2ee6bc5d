// Read before the loader runs: the wasm file beside this script, from disk.
// Otherwise a Node with its own fetch (Node 18 and later) tries to fetch the
// file by its path and fails.
Module['wasmBinary'] = require('fs').readFileSync(__filename.replace(/\.js$/, '.wasm'));
