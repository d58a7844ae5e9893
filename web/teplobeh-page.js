// The page around Teploběh in the browser: loads the program (teplobeh.wasm, with its
// emscripten runtime teplobeh.js), shows a loading text meanwhile, a clear message where the
// browser lacks WebAssembly or WebGL, the end page when the program's close box ends it, and
// the projector mode's button (the browser's full screen, which the program follows).
// Nothing is sent anywhere: the page fetches only its own files.
//
// What the page is doing can be read as window.teplobeh.status: "loading", "running",
// "ended", "failed" or "unsupported"; window.teplobeh.module is the running program.
'use strict';

(function () {
  const programName = 'teplobeh';
  // timing: milliseconds since the page was asked for, when each step was done.
  const page = { status: 'loading', module: undefined, reason: undefined, timing: {} };
  window.teplobeh = page;

  const element = (id) => document.getElementById(id);
  const panels = ['loading', 'unsupported', 'failed', 'ended'];
  function showPanel(id) {
    for (const panel of panels)
      element(panel).hidden = panel !== id;
    element('screen').hidden = id !== undefined;
    element('fullscreen').hidden = id !== undefined || !document.documentElement.requestFullscreen;
  }
  function setStatus(status, reason) {
    page.status = status;
    page.reason = reason;
    document.documentElement.dataset.status = status;
  }

  for (const button of document.querySelectorAll('[data-restart]'))
    button.addEventListener('click', () => location.reload());
  // The keyboard belongs to the program: its canvas takes the page's focus.
  function focusProgram() {
    const canvas = element('screen').querySelector('canvas');
    if (canvas)
      canvas.focus({ preventScroll: true });
  }
  element('fullscreen').addEventListener('click', () => {
    // The program turns its projector mode on and off with the page's full screen; the
    // keys (F11 among them) go on reaching it.
    const root = document.documentElement;
    if (!document.fullscreenElement && root.requestFullscreen)
      root.requestFullscreen().catch(() => {});
    focusProgram();
  });

  function webGLAvailable() {
    try {
      const canvas = document.createElement('canvas');
      return !!(canvas.getContext('webgl2') || canvas.getContext('webgl'));
    } catch (e) {
      return false;
    }
  }

  function unsupported(reason) {
    element('unsupported-reason').textContent = reason;
    setStatus('unsupported', reason);
    showPanel('unsupported');
  }

  function failed(reason) {
    if (page.status === 'ended' || page.status === 'failed')
      return;
    element('failed-reason').textContent = reason ? String(reason) : '';
    setStatus('failed', reason);
    showPanel('failed');
  }

  function ended() {
    if (document.fullscreenElement)
      document.exitFullscreen().catch(() => {});
    setStatus('ended');
    showPanel('ended');
    // The program's canvas goes with it: nothing of it is left running or drawn.
    element('screen').replaceChildren();
    page.module = undefined;
  }

  // The program file, compiled while it arrives, with progress shown meanwhile. A server
  // that sends it compressed may give the compressed length: the bar then stops at its end a
  // little early.
  async function compileProgram() {
    const response = await fetch(programName + '.wasm');
    if (!response.ok)
      throw new Error('Soubor ' + programName + '.wasm: ' + response.status + ' ' + response.statusText);
    const total = Number(response.headers.get('Content-Length')) || 0;
    const streaming = typeof WebAssembly.compileStreaming === 'function' &&
      /application\/wasm/.test(response.headers.get('Content-Type') || '');
    if (!response.body || !streaming) {
      // A server that does not know the type: compiled once it is all here.
      return WebAssembly.compile(await response.arrayBuffer());
    }
    const [forCompiler, forProgress] = response.body.tee();
    const compiled = WebAssembly.compileStreaming(
      new Response(forCompiler, { headers: { 'Content-Type': 'application/wasm' } }));
    const bar = element('loading-progress');
    const reader = forProgress.getReader();
    let received = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done)
        break;
      received += value.length;
      if (total)
        bar.value = Math.min(1, received / total);
    }
    page.timing.downloaded = performance.now();
    return compiled;
  }

  function loadRuntime() {
    return new Promise((resolve, reject) => {
      const script = document.createElement('script');
      script.src = programName + '.js';
      script.onload = resolve;
      script.onerror = () => reject(new Error('Soubor ' + programName + '.js se nepodařilo načíst.'));
      document.head.appendChild(script);
    });
  }

  async function start() {
    if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function')
      return unsupported('Prohlížeči chybí WebAssembly, ve kterém program běží.');
    if (!webGLAvailable())
      return unsupported('Prohlížeči chybí WebGL, kterým program kreslí (grafika přes grafickou kartu).');

    const [program] = await Promise.all([compileProgram(), loadRuntime()]);
    page.timing.compiled = performance.now();
    element('loading-text').textContent = 'Program se spouští…';
    const screen = element('screen');
    const config = {
      qtContainerElements: [screen],
      qtFontDpi: 96,
      locateFile: (file) => file,
      instantiateWasm(imports, done) {
        WebAssembly.instantiate(program, imports).then(
          (instance) => done(instance, program),
          (error) => failed(error));
        return {};
      },
      preRun: [() => {
        // The canvas must be in the page and sized when the program measures its screen.
        setStatus('running');
        showPanel(undefined);
      }],
      postRun: [() => {
        // The keyboard goes to the program at once: the arrow keys move the heater's slider,
        // as on the desktop, without a click first.
        page.timing.started = performance.now();
        focusProgram();
      }],
      onExit: () => ended(),
      onAbort: (text) => failed(text),
      print: (text) => console.log(text),
      printErr: (text) => console.warn(text),
    };
    page.module = await window.createQtAppInstance(config);
  }

  // The runtime ends itself, at the close box, by throwing its ExitStatus out of the event
  // handler it is in: that is the end, not an error.
  window.addEventListener('error', (event) => {
    if (event.error && event.error.name === 'ExitStatus')
      event.preventDefault();
  });

  showPanel('loading');
  start().catch((error) => failed(error && error.message ? error.message : error));
})();
