// The page around Teploběh in the browser: loads the program (teplobeh.wasm, with its
// emscripten runtime teplobeh.js), shows a loading text meanwhile, a clear message where the
// browser lacks WebAssembly or WebGL, the end page when the program's close box ends it, the
// projector mode's button (the browser's full screen, which the program fills), and the
// program's controls for screen readers and the keyboard, visually hidden. Its service worker
// (teplobeh-sw.js) keeps the page's files, so that once visited it starts without the network,
// and can be installed. Nothing is sent anywhere: the page fetches only
// its own files.
//
// What the page is doing can be read as window.teplobeh.status: "loading", "running",
// "ended", "failed" or "unsupported"; window.teplobeh.module is the running program.
'use strict';

(function () {
  const programName = 'teplobeh';
  // timing: milliseconds since the page was asked for, when each step was done.
  const page = { status: 'loading', module: undefined, reason: undefined, timing: {},
                 offlineReady: false };
  window.teplobeh = page;

  const element = (id) => document.getElementById(id);
  const panels = ['loading', 'unsupported', 'failed', 'ended'];
  let shownPanel = 'loading';
  function showPanel(id) {
    shownPanel = id;
    for (const panel of panels)
      element(panel).hidden = panel !== id;
    element('screen').hidden = id !== undefined;
    placeFullScreenButton();
  }

  // The main window's size in the program's own pixels; the program scales it to fit the page.
  const windowSize = { width: 800, height: 598 };
  // The projector mode's button goes into the black beside the window, or else under it, and
  // is left out where the window fills the page both ways (F11 in the program remains).
  function placeFullScreenButton() {
    const button = element('fullscreen');
    button.hidden = shownPanel !== undefined || !document.documentElement.requestFullscreen;
    if (button.hidden)
      return;
    const page = { width: window.innerWidth, height: window.innerHeight };
    const scale = Math.min(page.width / windowSize.width, page.height / windowSize.height);
    const side = (page.width - windowSize.width * scale) / 2;
    const below = (page.height - windowSize.height * scale) / 2;
    const margin = 8, size = button.offsetWidth || 40;
    button.style.visibility = side >= size + 2 * margin || below >= size + 2 * margin ? '' : 'hidden';
  }
  window.addEventListener('resize', placeFullScreenButton);

  // The commentary's recording comes on its first playing (shell/commentary/WebCommentary.cpp):
  // the program tells how much has arrived, a fraction, or null when it is here or failed.
  page.narrationProgress = (fraction) => {
    const shown = element('narration-loading');
    shown.hidden = fraction === null;
    if (fraction !== null && fraction >= 0)
      shown.querySelector('progress').value = fraction;
    else if (fraction !== null)
      shown.querySelector('progress').removeAttribute('value');
  };
  // The program's controls for screen readers and the keyboard (shell/app/BrowserAccessibility.cpp):
  // Qt 6.4 gives a screen reader nothing but the canvas, so the page carries the settings as
  // range inputs, the commands as buttons and the read-outs as text, visually hidden. The
  // program fills and updates them with the texts its desktop screen-reader support gives;
  // what the user does with them goes to the program, which answers with the value it kept.
  const access = {
    program: undefined,
    connect(program) {
      access.program = program;
      element('access').hidden = false;
    },
    // A setting's range input, by the key of its slider and the program's number of it.
    setting(index, key, name, min, max, step, value, valueText, enabled) {
      let input = element('setting-' + key);
      if (!input) {
        const label = document.createElement('label');
        input = document.createElement('input');
        input.type = 'range';
        input.id = label.htmlFor = 'setting-' + key;
        // Each move goes to the program at once; it may keep another value (its grid, T1
        // above T2), which it then shows here.
        input.addEventListener('input', () => {
          if (access.program)
            access.program.teplobehAccessSetValue(index, Number(input.value));
        });
        element('access-settings').append(label, input);
      }
      input.labels[0].textContent = name;
      input.min = min;
      input.max = max;
      input.step = step;
      input.value = value;
      input.setAttribute('aria-valuetext', valueText);
      setEnabled(input, enabled);
    },
    // A command's button, by the number of the program's command.
    command(command, name, enabled, checkable, checked) {
      let button = element('command-' + command);
      if (!button) {
        button = document.createElement('button');
        button.type = 'button';
        button.id = 'command-' + command;
        button.addEventListener('click', () => {
          // In the click's own call, so that what needs a user gesture (the sound of the
          // commentary, full screen) has it.
          if (access.program)
            access.program.teplobehAccessTrigger(command);
        });
        element('access-commands').append(button);
      }
      button.textContent = name;
      if (checkable)
        button.setAttribute('aria-pressed', String(checked));
      setEnabled(button, enabled);
    },
    readout(key, text) {
      let item = element('readout-' + key);
      if (!item) {
        item = document.createElement('li');
        item.id = 'readout-' + key;
        element('access-readouts').append(item);
      }
      item.textContent = text;
    },
    // Said by a screen reader when it is free (the live region is polite); the same words
    // twice are said twice.
    say(text) {
      const region = element('announcement');
      region.textContent = region.textContent === text ? text + '\u00a0' : text;
    },
  };
  // A control disabled while it has the focus hands it on to the next one that can take it,
  // as the window's own controls do, instead of dropping it to the page.
  function setEnabled(control, enabled) {
    const hadFocus = document.activeElement === control;
    control.disabled = !enabled;
    if (!hadFocus || enabled)
      return;
    const all = [...element('access').querySelectorAll('input, button')];
    const next = all.slice(all.indexOf(control) + 1).concat(all).find((c) => !c.disabled);
    if (next)
      next.focus();
  }
  page.access = access;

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
    access.program = undefined;
    element('access').hidden = true;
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
    // The response itself goes to the compiler (a copy is read for the bar): the browser then
    // keeps the compiled code beside the cached file and a later start skips the compiling.
    const forProgress = response.clone().body;
    const compiled = WebAssembly.compileStreaming(response);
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
    // The program's files are asked for first: the browser's first WebGL context (its
    // graphics process starting, 0.4 s here) is then made while they arrive, not before.
    const loading = Promise.all([compileProgram(), loadRuntime()]);
    if (!webGLAvailable()) {
      loading.catch(() => {});
      return unsupported('Prohlížeči chybí WebGL, kterým program kreslí (grafika přes grafickou kartu).');
    }
    const [program] = await loading;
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
        keepForOffline();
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

  // The page's files are kept by its service worker for a start without the network; a
  // newer version on the server is fetched in the background on a visit and used from the
  // next one. Where the page is not a secure context (plain http from another computer than
  // localhost) there is no service worker: the page then needs the network each time.
  const offlinePossible = 'serviceWorker' in navigator && window.isSecureContext;
  if (offlinePossible) {
    // A newer version taking over while this one still loads: started again with it at once.
    const hadWorker = !!navigator.serviceWorker.controller;
    navigator.serviceWorker.addEventListener('controllerchange', () => {
      if (hadWorker && page.status === 'loading')
        location.reload();
    });
  }
  // Registered a second after the program has started: the worker's fetching of the files
  // (the first visit's second look at all of them) then does not compete with the program's
  // first start and paint.
  const keepAfterStartMs = 1000;
  function keepForOffline() {
    if (offlinePossible)
      setTimeout(registerWorker, keepAfterStartMs);
  }
  function registerWorker() {
    navigator.serviceWorker.register('teplobeh-sw.js').then(
      () => navigator.serviceWorker.ready).then(
      () => { page.offlineReady = true; },
      () => {});
  }

  showPanel('loading');
  start().catch((error) => failed(error && error.message ? error.message : error));
})();
