// The WebAssembly program: fetched and compiled once, instantiated for each
// run, so that starting again costs no download and works offline.
let compiled = null;

// A failure a visitor can act on, said plainly.
export class SiteError extends Error {}

async function compile() {
  let response;
  try {
    response = await fetch('taxes.wasm');
  } catch {
    throw new SiteError('The program (taxes.wasm) could not be downloaded: the network is unreachable. '
      + 'Try again when online; once loaded, the page also runs offline.');
  }
  if (!response.ok) {
    throw new SiteError(`The site lacks the program itself: taxes.wasm (HTTP ${response.status}). `
      + 'Serve the whole folder (build-web/site) over HTTP, for example with web/serve.');
  }
  // Hosts that send another type than application/wasm still work.
  try {
    return await WebAssembly.compileStreaming(response.clone());
  } catch {
    return WebAssembly.compile(await response.arrayBuffer());
  }
}

export function compiledProgram() {
  if (!compiled) {
    compiled = compile();
    compiled.catch(() => { compiled = null; });
  }
  return compiled;
}

// Starts one run of the program with the page's side of it (page: see
// src/web/web_console.cpp). Resolves once the run waits for its first key
// or has refused to start; rejects when it could not be started.
export function startProgram(args, page) {
  return new Promise((resolve, reject) => {
    if (typeof window.createTaxes !== 'function') {
      reject(new SiteError('The site lacks taxes.js, the loader of the program.'));
      return;
    }
    window.createTaxes({
      arguments: args,
      page,
      print: (text) => console.log(text),
      printErr: (text) => console.warn(text),
      onAbort: (what) => reject(new Error(`The program stopped: ${what}`)),
      instantiateWasm(imports, receive) {
        compiledProgram()
          .then((module) => WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module)))
          .catch(reject);
        return {};
      },
    }).then(() => resolve(), reject);
  });
}
