// Starts Wagonwise in the page. What the address asks for decides how:
//   ?script=NAME[&seed=N]   runs the automation script scripts/NAME.wws headless on the simulated
//                           clock; the trace goes to the console one message a line, exactly as
//                           the native runner prints it, then a last message "exit CODE";
//   ?open=CATEGORY:CONTENT  starts the app with that launch link (as wagonwise://open?...);
//   ?link=ADDRESS           starts it with this launch link, the app's own wagonwise:// form;
//   (nothing)               the app, on the home screen after the splash;
//   &trace=1                (with the app) its trace lines go to the console as well.
// The app checks a link by its own rules, whatever the page hands it. The settings and the event
// log live in /data, kept in the browser's IndexedDB: read before the app starts, and written back
// after every change the app makes there.
'use strict';

(function () {
  const params = new URLSearchParams(location.search);
  const scriptName = params.get('script');
  const status = document.getElementById('status');
  const args = ['--content', '/content'];
  const scriptRun = scriptName !== null;
  // A script runs with the seed it is given (the runner's default otherwise); without one the
  // app draws a fresh seed at every start, as the desktop window does.
  const seed = params.get('seed');
  if (seed !== null) args.push('--seed', seed);

  // What the page tells the tests and the budget measurements.
  const page = (window.wagonwise = { started: false, exitCode: null, storageSyncs: 0 });

  function say(text) {
    status.textContent = text;
    status.style.display = text ? 'flex' : 'none';
  }

  // The data folder: IndexedDB under a memory file system. A write is noticed when a file there
  // is closed, renamed or removed, and the folder is written back soon after (one write-back at
  // a time; changes during one are caught by the next).
  let syncing = false, again = false;
  function persist() {
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, (err) => {
      syncing = false;
      if (err) console.warn('wagonwise: the settings could not be stored in the browser: ' + err);
      else page.storageSyncs++;
      if (again) { again = false; persist(); }
    });
  }
  let scheduled = false;
  function changed(path) {
    if (typeof path !== 'string' || !path.startsWith('/data/') || scheduled) return;
    scheduled = true;
    setTimeout(() => { scheduled = false; persist(); }, 0);
  }
  // The window is the page's canvas (SDL's emscripten video driver), whatever the desktop's
  // choice of drivers would be.
  function chooseVideo() {
    ENV.SDL_VIDEODRIVER = 'emscripten';
  }

  function mountData() {
    FS.mkdir('/data');
    FS.mount(FS.filesystems.IDBFS, {}, '/data');
    const close = FS.close, rename = FS.rename, unlink = FS.unlink;
    FS.close = function (stream) {
      const path = stream && stream.path, writing = stream && (stream.flags & 3) !== 0;
      const result = close.apply(this, arguments);
      if (writing) changed(path);
      return result;
    };
    FS.rename = function (from, to) {
      const result = rename.apply(this, arguments);
      changed(from); changed(to);
      return result;
    };
    FS.unlink = function (path) {
      const result = unlink.apply(this, arguments);
      changed(path);
      return result;
    };
    // Asks the browser not to clear the data under storage pressure (granted to installed apps,
    // and by some browsers to sites in use; where refused, the data is kept as any site's is).
    if (!scriptRun && navigator.storage && navigator.storage.persist)
      navigator.storage.persist().catch(() => {});
    Module.addRunDependency('data');
    FS.syncfs(true, (err) => {
      if (err) console.warn('wagonwise: the stored settings could not be read: ' + err);
      Module.removeRunDependency('data');
    });
  }

  // A script shipped beside the page, by a plain name only: nothing in the address reaches a
  // path of its own choosing.
  function fetchScript() {
    if (!/^[A-Za-z0-9_-]{1,64}$/.test(scriptName)) {
      console.error('the script name "' + scriptName + '" is not a plain name (letters, digits, - and _)');
      page.badScript = true;
      return;
    }
    Module.addRunDependency('script');
    fetch('scripts/' + scriptName + '.wws').then((r) => {
      if (!r.ok) throw new Error('HTTP ' + r.status);
      return r.text();
    }).then((text) => {
      FS.mkdirTree('/run');
      FS.writeFile('/run/' + scriptName + '.wws', text);
    }, (err) => {
      console.error('cannot read the script ' + scriptName + ': ' + err.message);
      page.badScript = true;
    }).finally(() => Module.removeRunDependency('script'));
  }

  if (scriptRun) {
    args.push('--headless', '--script', '/run/' + scriptName + '.wws');
  } else {
    args.push('--data-dir', '/data');
    const open = params.get('open'), link = params.get('link');
    if (link !== null) args.push('--link', link);
    else if (open !== null) args.push('--link', 'wagonwise://open?' + open);
  }

  // An outside address (opened only past the parent gate) gets a tab of its own that cannot
  // reach back into the app's page.
  const openWindow = window.open.bind(window);
  window.open = (address, target) => openWindow(address, target || '_blank', 'noopener,noreferrer');

  // Browsers keep sound off until the first touch, click or key: SDL's sound device asks
  // emscripten's own helper (autoResumeAudioContext) to wake it then, so the page need not.

  // The browser's back (its button, a phone's back gesture) is the device's back key: the page
  // keeps one entry of history of its own to catch it.
  function catchBack() {
    history.pushState({ wagonwise: true }, '');
    window.addEventListener('popstate', () => {
      if (Module._wagon_web_back) Module._wagon_web_back();
      history.pushState({ wagonwise: true }, '');
    });
  }

  function start() {
    if (scriptRun && page.badScript) {
      console.log('exit 2');
      page.exitCode = 2;
      return;
    }
    say('');
    page.started = true;
    if (!scriptRun) {
      catchBack();
      Module._wagon_web_listen(params.get('trace') === '1' ? 1 : 0);
    }
    const code = Module.callMain(args);
    if (scriptRun) {
      console.log('exit ' + code);
      page.exitCode = code;
    }
  }

  // Each frame's own time (the app's update and drawing), the last 600, for the budget figures.
  const frameTimes = (page.frameTimes = []);
  let frameStart = 0;

  window.Module = {
    preMainLoop: () => { frameStart = performance.now(); },
    postMainLoop: () => {
      const now = performance.now();
      if (!page.firstFrameAt) page.firstFrameAt = now;
      frameTimes.push(now - frameStart);
      if (frameTimes.length > 600) frameTimes.shift();
    },
    canvas: document.getElementById('canvas'),
    print: (line) => console.log(line),
    printErr: (line) => console.error(line),
    preRun: [chooseVideo, mountData].concat(scriptRun ? [fetchScript] : []),
    onRuntimeInitialized: start,
    setStatus: (text) => { if (!page.started && text) say(text.replace(/\(.*\)/, '').trim() || 'Loading…'); },
    onAbort: (what) => say('Wagonwise stopped: ' + what),
  };

  if ('serviceWorker' in navigator && !scriptRun) {
    window.addEventListener('load', () => {
      navigator.serviceWorker.register('sw.js').catch((err) =>
        console.warn('wagonwise: no offline copy: ' + err.message));
    });
  }
})();
