// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The page around the game: the canvas and the module's settings, full
// screen, the boss key's cover, sound that starts with the first key or
// click, opening pages and leaving, and the replay named in the address
// (?replay=<id>: the site's /replays/<id>.mwrp, watched in the page). The
// game calls window.MorvPage (web/src/page.cpp); the saves' store is set up
// by web/src/main_web.cpp.
'use strict';

(function () {
  const stage = document.getElementById('stage');
  const canvas = document.getElementById('canvas');
  const status = document.getElementById('status');
  const cover = document.getElementById('cover');

  const page = {
    // Saves written to IndexedDB so far (the page's tests wait for it).
    savesSynced: 0,
    savesPending: false,
    // The game has read the saves and started (the page's tests wait for
    // it: the front end's state reads the main menu before that).
    started: false,
    endedAt: null,
    leavingTo: null,
    // The replay's outcome once it has been watched to its end (the page's
    // tests wait for it): {score, level, lives, frames, departed}.
    replayOutcome: null,
    // The bytes of the replay of the address, or null (none, or it could
    // not be fetched); the game starts once this is settled.
    replayFile: Promise.resolve(null),

    setFullscreen(on) {
      if (on && !document.fullscreenElement) {
        stage.requestFullscreen().catch(() => {});
      } else if (!on && document.fullscreenElement) {
        document.exitFullscreen().catch(() => {});
      }
    },
    isFullscreen() { return !!document.fullscreenElement; },

    // Leaves once the saves are in the store.
    leaveTo(url) {
      page.leavingTo = url;
      const go = () => {
        if (page.savesPending) { setTimeout(go, 20); return; }
        window.location.assign(url);
      };
      go();
    },
    openTab(url) {
      const tab = window.open(url, '_blank', 'noopener');
      if (!tab) status.textContent = 'Allow pop-ups to open ' + url;
    },

    // The boss key's cover: the game is paused and silent below it until
    // the player clicks or presses a key.
    cover(on) { cover.hidden = !on; },
    covered() { return !cover.hidden; },

    ended() { page.endedAt = Date.now(); },
    failed(message) { status.textContent = 'Morv World could not start: ' + message; },
    replayOver(outcome) {
      page.replayOutcome = outcome;
      status.textContent = '';
    },
    replayError: '',
    replayFailed(why) {
      page.replayError = 'This replay cannot be watched: ' + why;
      status.textContent = page.replayError;
    },
  };

  // Only a plain number names a replay; anything else is not fetched.
  const replayId = new URLSearchParams(window.location.search).get('replay');
  if (replayId !== null) {
    if (/^[0-9]{1,18}$/.test(replayId)) {
      page.replayFile = fetch('/replays/' + replayId + '.mwrp', { credentials: 'same-origin' })
        .then((r) => {
          if (!r.ok) throw new Error('the server answered ' + r.status);
          return r.arrayBuffer();
        })
        .then((b) => new Uint8Array(b))
        .catch((e) => {
          page.replayFailed('it could not be fetched (' + e.message + ')');
          return null;
        });
    } else {
      page.replayFailed('"' + replayId + '" names no replay');
    }
  }
  window.MorvPage = page;

  const uncover = () => { if (!cover.hidden) cover.hidden = true; };
  cover.addEventListener('mousedown', (e) => { e.preventDefault(); uncover(); });
  window.addEventListener('keydown', uncover, true);

  // Browsers start sound only after the player did something on the page.
  const resumeSound = () => {
    const sdl = window.Module && window.Module.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.state === 'suspended') sdl.audioContext.resume();
  };
  for (const type of ['keydown', 'mousedown', 'touchstart'])
    window.addEventListener(type, resumeSound, true);

  document.getElementById('fullscreen').addEventListener('click', () => {
    page.setFullscreen(!page.isFullscreen());
    canvas.focus();
  });
  canvas.addEventListener('mousedown', () => canvas.focus());
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());

  window.Module = {
    canvas: canvas,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    // The loader's progress; once it is done, what is to be said of the
    // replay of the address, if anything.
    setStatus: (text) => { status.textContent = text.replace(/\(\d+\/\d+\)$/, '') || page.replayError; },
    monitorRunDependencies: () => {},
    onRuntimeInitialized: () => { status.textContent = page.replayError; canvas.focus(); },
    onAbort: (what) => { status.textContent = 'Morv World stopped: ' + what; },
  };
})();
