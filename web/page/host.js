// The page's host: what the Java host activity, its alert class and the two outside SDKs do on a phone,
// answered through the game's bridge (Module.host.answer). Advertisements are placeholders over the
// canvas, alerts and the leaderboard are in-page dialogs, the video is a count-down, analytics and the
// leaderboard stay in this browser's storage, the notification is a log line.
'use strict';

const ACTIVITY = 'co/jp/malvorin/AppActivity';
const ALERT = 'co/jp/malvorin/AlertViewAndroid';
const ANALYTICS = 'co/jp/malvorin/AnalyticsSdk';
const VIDEO = 'co/jp/malvorin/MovieReward';
const DESIGN_WIDTH = 640;
const BANNER_HEIGHT = 100;
const PAUSE_BUTTON = 64;
const LARGEST_SAVE_DOCUMENT = 1 << 20; // a save document is a few kilobytes
const RECTANGLE = { width: 400, height: 333, centreY: 590 };
const INTERSTITIAL_SECONDS = 2;
const VIDEO_SECONDS = 5;
const SCRIPTED_ANSWER_SECONDS = 1;
const FIRST_ANSWERS_BEFORE_SECOND = 3;
const TOP_COUNT = 10;
const STORAGE = { leaderboard: 'hanatama.leaderboard', analytics: 'hanatama.analytics' };
const ANALYTICS_KEPT = 1000;

function readStored(key, fallback) {
  try {
    const value = JSON.parse(localStorage.getItem(key));
    return value === null ? fallback : value;
  } catch (e) {
    return fallback;
  }
}

function store(key, value) {
  try {
    localStorage.setItem(key, JSON.stringify(value));
  } catch (e) {
    console.warn('hanatama host: cannot keep ' + key + ': ' + e);
  }
}

function element(tag, className, text) {
  const e = document.createElement(tag);
  if (className) e.className = className;
  if (text !== undefined) e.textContent = text;
  return e;
}

function isHttps(url) {
  try {
    return new URL(url).protocol === 'https:';
  } catch (e) {
    return false;
  }
}

// The ten best games and the best of each kind, as the desktop's leaderboard keeps them.
function submitScore(board, entry) {
  board.best = {
    score: Math.max(board.best.score, entry.score),
    stage: Math.max(board.best.stage, entry.stage),
    eaten: Math.max(board.best.eaten, entry.eaten),
  };
  let at = board.top.findIndex((e) => e.score < entry.score);
  if (at < 0) at = board.top.length;
  board.top.splice(at, 0, entry);
  board.top.length = Math.min(board.top.length, TOP_COUNT);
  return board;
}

class WebHost {
  constructor(options) {
    this.scripted = options.scripted; // nobody at the page: answers come by script, as headless
    this.video = options.video || 'ok';
    this.showAds = !options.noAds;
    this.layer = document.getElementById('host');
    this.canvas = document.getElementById('canvas');
    this.module = null;
    this.ads = {};
    this.alert = null;
    this.firstAnswersInARow = 0;
    this.nextObject = 1;
    this.aspect = this.canvas.clientHeight / Math.max(1, this.canvas.clientWidth);
    window.addEventListener('resize', () => this.place());
    // The game's pause, as the keys and a lost focus give it on the desktop.
    this.pauseButton = element('button', 'pause', 'Ⅱ');
    this.pauseButton.setAttribute('aria-label', '一時停止');
    this.pauseButton.addEventListener('click', () => {
      if (this.module && this.module.ccall) this.module.ccall('hanatama_pause', null, [], []);
    });
    this.layer.appendChild(this.pauseButton);
    this.saveButtons = this.makeSaveButtons();
    this.place();
  }

  // The save as a download and an upload, beside the pause screen, where the game writes nothing.
  makeSaveButtons() {
    const box = element('div', 'save-transfer');
    const download = element('button', null, '記録を書き出す');
    download.addEventListener('click', () => {
      const link = element('a');
      link.href = URL.createObjectURL(new Blob([this.exportSave()], { type: 'application/json' }));
      link.download = 'hanatama-save.json';
      link.click();
      URL.revokeObjectURL(link.href);
    });
    const picker = element('input');
    picker.type = 'file';
    picker.accept = 'application/json,.json';
    picker.hidden = true;
    picker.addEventListener('change', () => {
      const file = picker.files[0];
      picker.value = '';
      if (!file) return;
      if (file.size > LARGEST_SAVE_DOCUMENT) {
        this.saidAboutSave('larger than any save document (' + file.size + ' bytes)');
        return;
      }
      file.text().then((text) => this.saidAboutSave(this.importSave(text)),
        (e) => this.saidAboutSave('cannot be read (' + e.message + ')'));
    });
    const upload = element('button', null, '記録を読み込む');
    upload.addEventListener('click', () => picker.click());
    this.saveMessage = element('p', 'save-message');
    box.append(download, upload, picker, this.saveMessage);
    box.hidden = true;
    this.layer.appendChild(box);
    return box;
  }

  exportSave() {
    return this.module.ccall('hanatama_export_save', 'string', [], []);
  }

  // Why the game refused the document, or '' when it took it (the page starts again on it).
  importSave(text) {
    return this.module.ccall('hanatama_import_save', 'string', ['string'], [text]);
  }

  saidAboutSave(why) {
    this.saveMessage.textContent = why ? '読み込めませんでした（記録はそのままです）: ' + why : '読み込みました。始め直します…';
    if (why) console.log('hanatama host: save import refused: ' + why);
  }

  paused(on) {
    this.saveButtons.hidden = !on;
    if (!on) this.saveMessage.textContent = '';
  }

  methods() {
    const s = (cls, method, signature) => ({ class: cls, method, signature, instance: false });
    return [
      s(ACTIVITY, 'getBannerWidth', '()I'),
      s(ACTIVITY, 'sendScreenTracking', '(Ljava/lang/String;)V'),
      s(ACTIVITY, 'sendEventTracking', '(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V'),
      s(ACTIVITY, 'GPGRanking', '(JII)V'),
      s(ACTIVITY, 'GPGRankingSubmit', '(JII)V'),
      s(ACTIVITY, 'showLocalNotification', '(Ljava/lang/String;II)V'),
      s(ACTIVITY, 'showSelfAdWall', '(Ljava/lang/String;)V'),
      s(ACTIVITY, 'shareTwitter', '(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V'),
      s(ACTIVITY, 'showAdmobRectangle', '(Z)V'),
      s(ACTIVITY, 'showAdGeneRectangle', '(Z)V'),
      s(ACTIVITY, 'initAdmobBanner', '()V'),
      s(ACTIVITY, 'initADGBanner', '()V'),
      s(ACTIVITY, 'initAdmobRectangle', '()V'),
      s(ACTIVITY, 'initADGRectangle', '()V'),
      s(ACTIVITY, 'initAdmobFullScreen', '()V'),
      s(ACTIVITY, 'initADGInterstitial', '()V'),
      s(ACTIVITY, 'showAdmobInterstitial', '()V'),
      s(ACTIVITY, 'showADGInterstitial', '()V'),
      s(ALERT, 'createInstance', '()Ljava/lang/Object;'),
      { class: ALERT, method: 'showAlertView',
        signature: '(Ljava/lang/String;Ljava/lang/String;ILjava/lang/String;Ljava/lang/String;I)V', instance: true },
      s(ANALYTICS, 'start', '(Ljava/lang/String;Ljava/lang/String;)V'),
      s(VIDEO, 'initializeWithAppID', '(Ljava/lang/String;)V'),
      s(VIDEO, 'isPrepared', '(Ljava/lang/String;)Z'),
      s(VIDEO, 'play', '(Ljava/lang/String;)V'),
    ];
  }

  // The bridge's one entry point: a list of methods, or one call.
  answer(request) {
    if (request.list) return this.methods();
    const a = request.arguments;
    switch (request.method) {
      case 'getBannerWidth': return this.canvas.width;
      case 'sendScreenTracking': return this.track({ kind: 'screen', name: a[0] });
      case 'sendEventTracking': return this.track({ kind: 'event', category: a[0], action: a[1], value: a[3] });
      case 'GPGRanking': return this.showLeaderboard({ score: a[0], stage: a[1], eaten: a[2] });
      case 'GPGRankingSubmit': return this.submit({ score: a[0], stage: a[1], eaten: a[2] });
      case 'showLocalNotification':
        console.log('hanatama host: notification in ' + a[1] + ' s: ' + a[0]);
        return null;
      case 'showSelfAdWall': return this.openLink(a[0]);
      case 'shareTwitter': return this.share(a[0], a[1]);
      case 'showAdmobRectangle': return this.showRectangle('AdMob', a[0]);
      case 'showAdGeneRectangle': return this.showRectangle('Ad Generation', a[0]);
      case 'initAdmobBanner': return this.showBanner('AdMob');
      case 'initADGBanner': return this.showBanner('Ad Generation');
      case 'showAdmobInterstitial': return this.showInterstitial('AdMob');
      case 'showADGInterstitial': return this.showInterstitial('Ad Generation');
      case 'createInstance': return { object: String(this.nextObject++) };
      case 'showAlertView': return this.showAlert(a[0], a[1], a[2], a[3], a[4], a[5]);
      case 'start': return null; // the analytics SDK's start: its key is never shown
      case 'initializeWithAppID':
        if (this.video !== 'none') this.later(0, () => this.videoEvent('prepared', a[0]));
        return null;
      case 'isPrepared': return this.video !== 'none';
      case 'play': return this.playVideo(a[0]);
      default: return null; // the init calls: nothing to prepare for a placeholder
    }
  }

  later(seconds, task) {
    setTimeout(task, seconds * 1000);
  }

  call(name, types, values) {
    if (this.module) this.module.ccall(name, null, types, values);
  }

  videoEvent(kind, appId) {
    this.call('hanatama_video_event', ['string', 'string', 'string'], [kind, appId, 'web']);
  }

  track(entry) {
    const kept = readStored(STORAGE.analytics, []);
    kept.push(Object.assign({ time: new Date().toISOString() }, entry));
    store(STORAGE.analytics, kept.slice(-ANALYTICS_KEPT));
    return null;
  }

  leaderboard() {
    return readStored(STORAGE.leaderboard, { best: { score: 0, stage: 0, eaten: 0 }, top: [] });
  }

  submit(entry) {
    store(STORAGE.leaderboard, submitScore(this.leaderboard(), entry));
    return null;
  }

  // The game's picture inside the canvas: the shape it had at the start, letterboxed, as the engine draws.
  picture() {
    const r = this.canvas.getBoundingClientRect();
    let w = r.width, h = r.width * this.aspect;
    if (h > r.height) { h = r.height; w = h / this.aspect; }
    const scale = w / DESIGN_WIDTH;
    return { left: r.left + (r.width - w) / 2, top: r.top + (r.height - h) / 2, width: w, height: h, scale };
  }

  // Places a node given in design points from the picture's top-left corner.
  placeAt(node, x, y, w, h) {
    const p = this.picture();
    Object.assign(node.style, { left: p.left + x * p.scale + 'px', top: p.top + y * p.scale + 'px',
      width: w * p.scale + 'px', height: h * p.scale + 'px' });
  }

  place() {
    const p = this.picture();
    const visibleHeight = p.height / p.scale;
    this.placeAt(this.pauseButton, DESIGN_WIDTH - PAUSE_BUTTON - 10, BANNER_HEIGHT + 10, PAUSE_BUTTON, PAUSE_BUTTON);
    if (this.ads.banner) this.placeAt(this.ads.banner, 0, 0, DESIGN_WIDTH, BANNER_HEIGHT);
    if (this.ads.rectangle) {
      this.placeAt(this.ads.rectangle, (DESIGN_WIDTH - RECTANGLE.width) / 2,
        visibleHeight - RECTANGLE.centreY - RECTANGLE.height / 2, RECTANGLE.width, RECTANGLE.height);
    }
  }

  showBanner(network) {
    if (!this.showAds) return null;
    if (this.ads.banner) this.ads.banner.remove();
    this.ads.banner = element('div', 'ad', network + ' バナー広告');
    this.layer.appendChild(this.ads.banner);
    this.place();
    return null;
  }

  showRectangle(network, show) {
    if (this.ads.rectangle) {
      this.ads.rectangle.remove();
      this.ads.rectangle = null;
    }
    if (show && this.showAds) {
      this.ads.rectangle = element('div', 'ad', network + ' レクタングル広告');
      this.layer.appendChild(this.ads.rectangle);
      this.place();
    }
    return null;
  }

  showInterstitial(network) {
    if (!this.showAds) return null;
    const shade = element('div', 'shade');
    const box = element('div', 'box');
    box.appendChild(element('h2', '', network + ' インタースティシャル広告'));
    box.appendChild(element('p', '', 'タップで閉じる'));
    shade.appendChild(box);
    shade.addEventListener('click', () => shade.remove());
    this.layer.appendChild(shade);
    this.later(INTERSTITIAL_SECONDS, () => shade.remove());
    return null;
  }

  showLeaderboard(mine) {
    const board = this.leaderboard();
    const shade = element('div', 'shade');
    const box = element('div', 'box');
    box.appendChild(element('h2', '', 'リーダーボード  トップ10'));
    const table = element('table');
    if (board.top.length === 0) box.appendChild(element('p', '', 'まだスコアがありません'));
    board.top.forEach((e, i) => {
      const row = element('tr');
      [(i + 1) + '.', e.score + ' 点', 'ステージ ' + e.stage, e.eaten + ' 匹'].forEach((t) => row.appendChild(element('td', '', t)));
      table.appendChild(row);
    });
    box.appendChild(table);
    box.appendChild(element('p', '', 'ベスト  ' + board.best.score + ' 点 / ステージ ' + board.best.stage + ' / ' + board.best.eaten + ' 匹\n' +
      'あなた  ' + mine.score + ' 点 / ステージ ' + mine.stage + ' / ' + mine.eaten + ' 匹'));
    box.appendChild(element('p', '', 'タップで閉じる'));
    shade.appendChild(box);
    shade.addEventListener('click', () => shade.remove());
    this.layer.appendChild(shade);
    return null;
  }

  showAlert(title, message, count, first, second, id) {
    if (this.alert) this.alert.remove(); // one at a time: the old one is never answered
    const buttons = count === 2 ? [first, second] : [first];
    const shade = element('div', 'shade');
    shade.setAttribute('role', 'alertdialog');
    const box = element('div', 'box');
    if (title) box.appendChild(element('h2', '', title));
    box.appendChild(element('p', '', message));
    const row = element('div', 'buttons');
    const answer = (button) => {
      if (this.alert !== shade) return;
      shade.remove();
      this.alert = null;
      this.call('hanatama_alert_answered', ['number', 'number'], [button, id]);
    };
    buttons.forEach((text, i) => {
      const b = element('button', '', text);
      b.addEventListener('click', () => answer(i));
      row.appendChild(b);
    });
    box.appendChild(row);
    shade.appendChild(box);
    this.layer.appendChild(shade);
    this.alert = shade;
    console.log('hanatama host: alert "' + title + '" "' + message.replace(/\n/g, ' ') + '" [' + buttons.join('|') + ']');
    if (this.scripted) {
      let chosen = this.firstAnswersInARow < FIRST_ANSWERS_BEFORE_SECOND ? 0 : 1;
      chosen = Math.min(chosen, buttons.length - 1);
      this.firstAnswersInARow = chosen === 0 ? this.firstAnswersInARow + 1 : 0;
      this.later(SCRIPTED_ANSWER_SECONDS, () => answer(chosen));
    }
    return null;
  }

  playVideo(appId) {
    if (this.video === 'none' || this.video === 'fail') {
      this.later(0, () => this.videoEvent('failed', appId));
      return null;
    }
    const shade = element('div', 'shade');
    const box = element('div', 'box');
    box.appendChild(element('h2', '', '動画広告（ブラウザ）'));
    const count = element('p', '', String(VIDEO_SECONDS));
    box.appendChild(count);
    box.appendChild(element('p', '', 'タップで閉じる'));
    shade.appendChild(box);
    this.layer.appendChild(shade);
    this.videoEvent('started', appId);
    let left = this.scripted ? 0 : VIDEO_SECONDS;
    let over = false;
    const end = (finished) => {
      if (over) return;
      over = true;
      shade.remove();
      if (finished) this.videoEvent('finished', appId);
      this.videoEvent('closed', appId);
    };
    shade.addEventListener('click', () => end(false));
    const tick = () => {
      if (over) return;
      if (left <= 0) return end(this.video === 'ok');
      count.textContent = String(left--);
      this.later(1, tick);
    };
    this.later(this.scripted ? SCRIPTED_ANSWER_SECONDS : 0, tick);
    return null;
  }

  openLink(url) {
    if (!isHttps(url)) {
      console.warn('hanatama host: refused to open ' + url + ' (only https links open)');
      return null;
    }
    if (!this.scripted) window.open(url, '_blank', 'noopener');
    return null;
  }

  share(text, url) {
    if (!isHttps(url)) {
      console.warn('hanatama host: refused to share ' + url + ' (only https links are shared)');
      return null;
    }
    if (this.scripted) return null;
    if (navigator.share) {
      navigator.share({ text, url }).catch(() => {});
      return null;
    }
    // No Web Share here: a plain link to follow instead.
    const shade = element('div', 'shade');
    const box = element('div', 'box');
    box.appendChild(element('p', '', text));
    const link = element('a', 'link', 'シェアする');
    link.href = url;
    link.target = '_blank';
    link.rel = 'noopener';
    box.appendChild(link);
    shade.appendChild(box);
    shade.addEventListener('click', (e) => { if (e.target === shade) shade.remove(); });
    this.layer.appendChild(shade);
    return null;
  }
}

// The options of the page's address that the game takes, as its command line.
function gameArguments(params, base) {
  const args = [];
  if (params.has('autopilot')) args.push('--autopilot');
  if (params.has('no-ads')) args.push('--no-ads');
  if (params.has('timing')) args.push('--timing');
  for (const name of ['games', 'frames', 'seed', 'video', 'alert-answer']) {
    if (params.has(name)) args.push('--' + name, params.get(name));
  }
  const server = params.get('config-server') || new URL('server', base).href;
  args.push('--config-server', server);
  return args;
}

function showNotice(text) {
  const shade = element('div', 'shade');
  shade.appendChild(element('div', 'notice', text));
  document.getElementById('host').appendChild(shade);
}

// One tab plays on the save at a time; another one says so instead of playing.
function holdTheSave(start) {
  const elsewhere = () => {
    console.log('hanatama: the game is open in another tab');
    showNotice('ハナタマは別のタブで開いています。\nそちらで遊ぶか、そのタブを閉じてから読み込み直してください。');
  };
  if (navigator.locks) {
    navigator.locks.request('hanatama-save', { ifAvailable: true }, (lock) => {
      if (!lock) return elsewhere();
      start();
      return new Promise(() => {}); // held while the page lives
    });
    return;
  }
  // Without locks (plain http on another machine): ask the other tabs.
  const channel = new BroadcastChannel('hanatama');
  let answered = false;
  channel.onmessage = (e) => {
    if (e.data === 'here?' && started) channel.postMessage('here');
    if (e.data === 'here') answered = true;
  };
  let started = false;
  channel.postMessage('here?');
  setTimeout(() => {
    if (answered) return elsewhere();
    started = true;
    start();
  }, 300);
}

function hanatamaStart() {
  const params = new URLSearchParams(location.search);
  const host = new WebHost({ scripted: params.has('autopilot'), video: params.get('video'), noAds: params.has('no-ads') });
  window.hanatamaHost = host;
  if ('serviceWorker' in navigator && window.isSecureContext && !params.has('no-offline')) {
    navigator.serviceWorker.register('sw.js').catch((e) => console.warn('hanatama: no offline play: ' + e));
  }
  holdTheSave(() => {
    // The object given becomes the module itself, so the host can call the game as soon as it runs.
    const module = {
      canvas: document.getElementById('canvas'),
      host,
      arguments: gameArguments(params, location.href),
      print: (t) => console.log(t),
      printErr: (t) => console.warn(t),
      onGame: (state) => {
        document.body.dataset.game = state;
        if (state === 'imported') location.reload();
      },
      onPause: (on) => host.paused(on),
    };
    host.module = module;
    document.addEventListener('visibilitychange', () => {
      if (document.visibilityState === 'hidden' && module.ccall) module.ccall('hanatama_page_hidden', null, [], []);
    });
    createHanatama(module);
  });
}
