// The page around the game (emscripten's --pre-js, so `Module` is the game's):
// the URL query as the command line, the stored settings, saves kept in
// IndexedDB, the browser's connectivity, full screen, and window.tidewrack,
// which the page's own controls and the browser tests use.

(function () {
  'use strict';
  // The same script starts the game's worker threads, which have no page.
  if (typeof document === 'undefined') return;
  var persist = '/persist';
  var settingsKey = 'tidewrack.settings';

  // ?network=online&seed=3 is --network online --seed 3; a dotted key is any
  // setting (?run.frame_time=0.02 is --set run.frame_time=0.02); a flag
  // without a value (?headless) stands alone.
  var bare = { headless: true, autoplay: true, 'report-saves': true };
  var query = new URLSearchParams(location.search);
  var args = [];
  query.forEach(function (value, key) {
    if (key.indexOf('.') >= 0) args.push('--set', key + '=' + value);
    else if (bare[key]) args.push('--' + key);
    else args.push('--' + key, value);
  });
  // The quality tier follows the device's memory where the browser says it (in GB, rounded).
  if (!query.has('memory') && navigator.deviceMemory) {
    args.push('--memory', String(Math.round(navigator.deviceMemory * 1024)));
  }
  Module.arguments = args;

  // What the game printed, for the tests and the page.
  var output = [];
  Module.print = function (line) { output.push(line); console.log(line); };
  Module.printErr = function (line) { output.push(line); console.warn(line); };

  var page = {
    online: navigator.onLine,
    saving: false,
    again: false,
    saves: 0,
    wantFullScreen: null,
    // Copy /persist to IndexedDB; one more copy follows when asked meanwhile.
    saveFiles: function () {
      if (page.saving) { page.again = true; return; }
      page.saving = true;
      FS.syncfs(false, function (err) {
        page.saving = false;
        if (err) console.error('tidewrack: saving to IndexedDB failed: ' + err);
        else page.saves++;
        if (page.again) { page.again = false; page.saveFiles(); }
      });
    },
    // The browser grants full screen only within an input event's handler:
    // the request waits for the next one.
    fullScreen: function (on) { page.wantFullScreen = on; }
  };
  Module.twPage = page;
  addEventListener('online', function () { page.online = true; });
  addEventListener('offline', function () { page.online = false; });

  function applyFullScreen() {
    if (page.wantFullScreen === null) return;
    var on = page.wantFullScreen;
    page.wantFullScreen = null;
    if (on && !document.fullscreenElement) {
      var game = document.getElementById('game') || document.documentElement;
      if (game.requestFullscreen) game.requestFullscreen().catch(function () {});
    } else if (!on && document.fullscreenElement) {
      document.exitFullscreen().catch(function () {});
    }
  }
  ['keyup', 'pointerup', 'touchend', 'mouseup'].forEach(function (type) {
    addEventListener(type, applyFullScreen, true);
  });
  // In full screen a phone turns to landscape where the browser allows it.
  document.addEventListener('fullscreenchange', function () {
    if (document.fullscreenElement && screen.orientation && screen.orientation.lock)
      screen.orientation.lock('landscape').catch(function () {});
  });

  // Saves live in /persist, which IndexedDB fills before the game starts; the
  // store's file is there ($XDG_DATA_HOME), and the settings blob as its file ($XDG_CONFIG_HOME).
  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    ENV.HOME = persist;
    ENV.XDG_DATA_HOME = persist + '/data';
    ENV.XDG_CONFIG_HOME = persist + '/config';
    FS.mkdir(persist);
    FS.mount(IDBFS, {}, persist);
    addRunDependency('tidewrack-saves');
    FS.syncfs(true, function (err) {
      if (err) console.error('tidewrack: reading saves from IndexedDB failed: ' + err);
      var blob = null;
      try { blob = localStorage.getItem(settingsKey); } catch (e) { /* storage blocked */ }
      if (blob !== null) {
        FS.mkdirTree(persist + '/config/tidewrack');
        FS.writeFile(persist + '/config/tidewrack/settings.toml', blob);
      }
      removeRunDependency('tidewrack-saves');
    });
  });

  var hooks = null;
  function hook() {
    if (!hooks) {
      hooks = {
        store: Module.cwrap('tw_store_value', 'number', ['string']),
        scene: Module.cwrap('tw_scene_name', 'string', []),
        frames: Module.cwrap('tw_frames', 'number', []),
        rect: Module.cwrap('tw_ui_rect', 'string', ['string']),
        reachable: Module.cwrap('tw_reachable', 'number', ['string']),
        player: Module.cwrap('tw_player', 'string', []),
        spawn: Module.cwrap('tw_spawn', 'number', ['string', 'number', 'number', 'number'])
      };
    }
    return hooks;
  }
  function numbers(text) { return text ? text.split(' ').map(Number) : null; }

  window.tidewrack = {
    // The stored settings (TOML text), read at the next start; null clears them.
    storeSettings: function (toml) {
      if (toml === null) localStorage.removeItem(settingsKey);
      else localStorage.setItem(settingsKey, toml);
    },
    requestFullScreen: function () { page.wantFullScreen = !document.fullscreenElement; applyFullScreen(); },
    // ---- read by the tests ----
    ready: function () { return !!Module.calledRun; },
    exitCode: function () { return Module.twExit === undefined ? null : Module.twExit; },
    output: function () { return output.slice(); },
    saves: function () { return page.saves; },
    saving: function () { return page.saving || page.again; },
    // A store key's value, or null when absent.
    storeValue: function (key) {
      var v = hook().store(key);
      return v === -2147483648 ? null : v;
    },
    scene: function () { return hook().scene(); },
    frames: function () { return hook().frames(); },
    // {x, y, width, height} in CSS pixels from the canvas's top left, or null.
    rect: function (name) {
      var r = numbers(hook().rect(name));
      return r && { x: r[0], y: r[1], width: r[2], height: r[3] };
    },
    // Whether a press in the middle of the element named `name` reaches its button, usable.
    reachable: function (name) { return hook().reachable(name) === 1; },
    // {x, y, z} where the player stands and {x, z} which way it faces, or null.
    player: function () {
      var p = numbers(hook().player());
      return p && { x: p[0], y: p[1], z: p[2], facing: { x: p[3], z: p[4] } };
    },
    // A copy of a template (a piece of debris: 'debris-barrel') at x, y, z; false when there is no such template.
    spawn: function (name, x, y, z) { return hook().spawn(name, x, y, z) === 1; }
  };
})();
