// Sets up the module before fruitlink.js runs: canvas, arguments, console, progress and failure words.
'use strict';

(function () {
  const canvas = document.getElementById('canvas');
  const status = document.getElementById('status');
  const fill = document.getElementById('fill');
  const message = document.getElementById('message');
  let failed = false;
  // The WebAssembly and the data package are in: the game no longer fetches its files.
  let runtimeReady = false;

  function words(zh, en) {
    message.textContent = zh + ' ';
    const line = document.createElement('span');
    line.lang = 'en';
    line.textContent = en;
    message.appendChild(line);
  }

  // Replaces the page with words; the first failure is the one shown.
  function fail(title, text, detail) {
    if (failed)
      return;
    failed = true;
    status.hidden = true;
    document.getElementById('problem-title').textContent = title;
    document.getElementById('problem-text').textContent = text;
    document.getElementById('problem-detail').textContent = detail || '';
    document.getElementById('problem').hidden = false;
    console.error('fruitlink: ' + title + ' ' + (detail || text));
  }

  function failFile(name, why) {
    fail('无法载入游戏文件', '文件 ' + name + ' 无法下载。请检查网络后重新打开页面。',
         'The game file ' + name + ' could not be loaded (' + why + '). Check the connection and reload.');
  }

  function notice(text) {
    const line = document.getElementById('notice');
    line.textContent = text;
    line.hidden = false;
    setTimeout(() => { line.hidden = true; }, 6000);
  }

  function hasWebGL() {
    try {
      const probe = document.createElement('canvas');
      return !!(probe.getContext('webgl2') || probe.getContext('webgl'));
    } catch (e) {
      return false;
    }
  }

  // ?autoplay=N[&mode=M] is the only query the game hears.
  function argumentsFromQuery() {
    const query = new URLSearchParams(location.search);
    const levels = query.get('autoplay');
    if (levels === null || !/^[1-9][0-9]*$/.test(levels))
      return [];
    const args = ['--autoplay', '--levels', levels];
    const mode = query.get('mode');
    if (mode !== null && /^[1-3]$/.test(mode))
      args.push('--mode', mode);
    return args;
  }

  // The data package reports "... (loaded/total)"; the other phase names keep the loading words.
  function showStatus(text) {
    if (failed)
      return;
    if (!text || /^Running/.test(text)) {
      fill.style.width = '100%';
      words('正在启动…', 'Starting…');
      return;
    }
    const bytes = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text);
    if (bytes && Number(bytes[2]) > 0) {
      const part = Math.min(1, Number(bytes[1]) / Number(bytes[2]));
      fill.style.width = (part * 100).toFixed(1) + '%';
      const mb = (n) => (Number(n) / 1048576).toFixed(1);
      words('正在下载 ' + mb(bytes[1]) + ' / ' + mb(bytes[2]) + ' MB',
            'Downloading ' + mb(bytes[1]) + ' of ' + mb(bytes[2]) + ' MB');
    }
  }

  // The loading words stay until the game has drawn its first frame.
  function hideStatusOnFirstFrame() {
    const started = performance.now();
    function check() {
      if (failed)
        return;
      let drawn = performance.now() - started > 5000;
      if (!drawn && typeof Module.fruitlinkState === 'function') {
        try {
          drawn = Module.fruitlinkState().firstMenuFrameMs != null;
        } catch (e) {
          drawn = true;
        }
      } else if (typeof Module.fruitlinkState !== 'function') {
        drawn = true;
      }
      if (drawn) {
        status.classList.add('done');
        setTimeout(() => { status.hidden = true; }, 300);
      } else {
        requestAnimationFrame(check);
      }
    }
    requestAnimationFrame(check);
  }

  // A new build takes the offline copy over as soon as it is whole (sw.js). A page still loading the
  // game's files would get the rest from the new build, so it starts again on it. A running game has all
  // its files and keeps playing; so does a first visit, whose files came from the server, when the worker
  // it installs takes it over.
  function reloadOnHandOverWhileLoading() {
    if (!('serviceWorker' in navigator) || !navigator.serviceWorker.controller)
      return;
    const reload = () => {
      if (!runtimeReady)
        location.reload();
    };
    navigator.serviceWorker.addEventListener('controllerchange', reload);
  }

  function registerWorker() {
    if (!('serviceWorker' in navigator))
      return;
    navigator.serviceWorker.register('sw.js').catch((error) => {
      console.warn('fruitlink: no offline copy (' + error.message + ')');
    });
  }

  canvas.addEventListener('contextmenu', (event) => event.preventDefault());
  canvas.addEventListener('webglcontextlost', (event) => {
    event.preventDefault();
    fail('画面已中断', '浏览器停止了游戏的绘制。请重新打开页面。',
         'The browser lost the game\'s WebGL drawing context. Reload the page.');
  });
  // Double-tap zoom and pinch on the page itself, for browsers that ignore touch-action.
  document.addEventListener('touchmove', (event) => { if (event.cancelable) event.preventDefault(); },
                            { passive: false });
  document.addEventListener('gesturestart', (event) => event.preventDefault());

  window.addEventListener('error', (event) => {
    const source = event.target && event.target !== window && (event.target.src || event.target.href);
    if (source)
      failFile(source.split('/').pop(), 'error');
    else if (/NetworkError|Loading data file|404|failed to load|: http/i.test(String(event.message)))
      failFile('fruitlink.data', String(event.message));
  }, true);

  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    fail('无法运行游戏', '这个浏览器不支持 WebAssembly，游戏无法运行。请用新版的浏览器打开。',
         'This browser cannot run WebAssembly, which the game needs. Open the page in a current browser.');
    return;
  }
  if (!hasWebGL()) {
    notice('此浏览器没有 WebGL：游戏以软件绘制运行。 No WebGL: the game draws in software.');
    console.warn('fruitlink: no WebGL in this browser; drawing in software');
  }

  window.Module = {
    canvas: canvas,
    arguments: argumentsFromQuery(),
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
    setStatus: showStatus,
    // The count reaches zero between the WebAssembly and the data package too, so only the module's
    // own "Running..." and empty status mean that the game starts.
    monitorRunDependencies: () => {},
    locateFile: (path, prefix) => prefix + path,
    preRun: [() => performance.mark('fruitlink:pre-run')],
    onRuntimeInitialized: () => {
      runtimeReady = true;
      performance.mark('fruitlink:runtime');
      hideStatusOnFirstFrame();
    },
    onAbort: (what) => {
      const text = String(what);
      if (/fetch|download|404|NetworkError|failed to load|both async and sync fetching/i.test(text))
        failFile(/wasm/i.test(text) ? 'fruitlink.wasm' : 'fruitlink.data', text);
      else
        fail('游戏意外停止', '游戏遇到错误而停止。请重新打开页面。', 'The game stopped on an error: ' + text);
    },
  };

  reloadOnHandOverWhileLoading();
  performance.mark('fruitlink:script');
  const script = document.createElement('script');
  script.src = 'fruitlink.js';
  script.async = true;
  script.onerror = () => failFile('fruitlink.js', 'not found or blocked');
  document.body.appendChild(script);
  registerWorker();
})();
