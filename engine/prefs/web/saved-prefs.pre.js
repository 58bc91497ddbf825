// The page's saved preferences, the browser's half of engine/prefs/web/IndexedDbStore.cpp.
// Before main runs it reads every record of the IndexedDB store into memory and takes the Web Lock
// that keeps a second tab of the game off the store; main then reads from memory, and each write
// is a transaction of its own, with strict durability, whose ticket says when it is on disk.
// Records are keyed [store name, key], each string a byte a character, so any bytes round-trip.
Module['preRun'] = [].concat(Module['preRun'] || [], function () {
  var saved = Module['savedPrefs'] = {
    records: null, db: null, error: '', heldElsewhere: false, lockNote: '',
    nextTicket: 1, writes: new Map(),
  };
  addRunDependency('saved-prefs');
  var waiting = 2;
  function ready() {
    if (--waiting === 0) removeRunDependency('saved-prefs');
  }

  if (typeof navigator !== 'undefined' && navigator.locks) {
    navigator.locks.request('bottle-range saved prefs', { ifAvailable: true }, function (lock) {
      if (!lock) saved.heldElsewhere = true;
      ready();
      // Held for as long as the page is open.
      return lock ? new Promise(function () {}) : undefined;
    });
  } else {
    saved.lockNote = 'the page cannot take a Web Lock (it is not served over https or from ' +
                     'localhost), so a second tab of the game is not turned away';
    ready();
  }

  var request;
  try {
    request = indexedDB.open('bottle-range', 1);
  } catch (e) {
    saved.error = String(e);
    ready();
    return;
  }
  request.onupgradeneeded = function () { request.result.createObjectStore('prefs'); };
  request.onerror = function () {
    saved.error = String(request.error);
    ready();
  };
  request.onsuccess = function () {
    var db = request.result;
    var records = [];
    var cursor;
    try {
      cursor = db.transaction('prefs', 'readonly').objectStore('prefs').openCursor();
    } catch (e) {
      saved.error = String(e);
      ready();
      return;
    }
    cursor.onsuccess = function () {
      var c = cursor.result;
      if (c) {
        records.push({ key: c.key, value: c.value });
        c.continue();
        return;
      }
      saved.records = records;
      saved.db = db;
      ready();
    };
    cursor.onerror = function () {
      saved.error = String(cursor.error);
      ready();
    };
  };
});
