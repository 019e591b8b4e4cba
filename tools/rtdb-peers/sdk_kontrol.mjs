// The official JS SDK, as the school's control panel, against our local
// database server: sign-in with a custom token, writes, listens, a one-time
// read, the per-school rule and on-disconnect presence.
//
//   node sdk_kontrol.mjs <path of the rtdb-sunucu executable>
// Exits 0 when every check holds, 1 on a failed check, 77 when the npm
// packages are not installed.
import { spawn } from 'node:child_process';
import { existsSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { createRequire } from 'node:module';

const burasi = dirname(fileURLToPath(import.meta.url));
if (!existsSync(join(burasi, 'node_modules', 'firebase', 'package.json'))) {
  console.log('SKIP: npm peers not installed (run tools/rtdb-peers/install.sh)');
  process.exit(77);
}
const require = createRequire(import.meta.url);
const { initializeApp, deleteApp } = require('firebase/app');
const { getAuth, connectAuthEmulator, signInWithCustomToken, signOut } = require('firebase/auth');
const db = require('firebase/database');

const sunucuYolu = process.argv[2];
if (!sunucuYolu) { console.error('usage: node sdk_kontrol.mjs <rtdb-sunucu>'); process.exit(2); }

const sunucu = spawn(sunucuYolu, ['--port', '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
const adres = await new Promise((coz, red) => {
  let tampon = '';
  sunucu.stdout.on('data', (b) => {
    tampon += b;
    const m = /listening on (127\.0\.0\.1:\d+)/.exec(tampon);
    if (m) coz(m[1]);
  });
  sunucu.on('exit', (k) => red(new Error('server exited ' + k)));
  setTimeout(() => red(new Error('server did not start')), 10000);
});

let hatalar = 0;
const kontrol = (kosul, ad) => {
  console.log((kosul ? 'ok   ' : 'FAIL ') + ad);
  if (!kosul) hatalar++;
};
const sure = (ms) => new Promise((r) => setTimeout(r, ms));
const bekleKi = async (fn, ms = 5000) => {
  const bas = Date.now();
  while (Date.now() - bas < ms) { if (fn()) return true; await sure(20); }
  return fn();
};
const b64 = (o) => Buffer.from(JSON.stringify(o)).toString('base64url');
const ozelToken = (uid, claims) => `${b64({ alg: 'none', typ: 'JWT' })}.${b64({ uid, claims })}.`;

async function uygulama(ad, uid, okulid) {
  const app = initializeApp({
    apiKey: 'demo-api-key', projectId: 'demo-virelo', appId: 'demo-app',
    databaseURL: `http://${adres}?ns=demo-virelo`,
  }, ad);
  const auth = getAuth(app);
  connectAuthEmulator(auth, `http://${adres}`, { disableWarnings: true });
  const kimlik = await signInWithCustomToken(auth, ozelToken(uid, { okulid }));
  const sonuc = await kimlik.user.getIdTokenResult();
  return { app, auth, d: db.getDatabase(app), okulid: sonuc.claims.okulid };
}

const zamanAsimi = (p, ms, ad) => Promise.race([p, sure(ms).then(() => { throw new Error(ad + ' timed out'); })]);

try {
  const panel = await uygulama('panel', 'panel-42', '42');
  kontrol(panel.okulid === '42', 'sign-in with a custom token gives the okulid claim');

  const tahta = db.ref(panel.d, '42/a/7');
  await zamanAsimi(db.set(db.child(tahta, 'a'), { a: 1, b: 100, c: 0, d: 0, e: 0 }), 5000, 'set');
  kontrol(true, 'set is acknowledged');

  const goruler = [];
  const kapat = db.onValue(db.child(tahta, 'a'), (s) => goruler.push(s.val()));
  kontrol(await bekleKi(() => goruler.length >= 1 && goruler[0] && goruler[0].b === 100), 'listen delivers the present value');

  await zamanAsimi(db.update(db.child(tahta, 'a'), { b: 200, c: 1 }), 5000, 'update');
  kontrol(await bekleKi(() => goruler.some((v) => v && v.b === 200 && v.c === 1 && v.a === 1)), 'update reaches the listener, other children kept');

  const okunan = await zamanAsimi(db.get(db.child(tahta, 'a/b')), 5000, 'get');
  kontrol(okunan.val() === 200, 'get reads the value');

  let reddedildi = '';
  try { await zamanAsimi(db.set(db.ref(panel.d, '43/a/1/c'), 5), 5000, 'foreign set'); } catch (e) { reddedildi = String(e.message || e); }
  kontrol(/permission/i.test(reddedildi), 'a write under another school is refused');

  // Presence: the board registers its on-disconnect, sets 1, then drops.
  const tahtaUyg = await uygulama('tahta', 'tahta-7', '42');
  const varlik = db.ref(tahtaUyg.d, '42/a/7/a/c');
  await zamanAsimi(db.onDisconnect(varlik).set(0), 5000, 'onDisconnect');
  await zamanAsimi(db.set(varlik, 1), 5000, 'presence set');
  kontrol(await bekleKi(() => goruler.length && goruler.at(-1).c === 1), 'presence 1 seen by the panel');
  db.goOffline(tahtaUyg.d);
  kontrol(await bekleKi(() => goruler.length && goruler.at(-1).c === 0), 'presence falls to 0 when the board drops');

  // A cancelled on-disconnect does not fire.
  db.goOnline(tahtaUyg.d);
  await zamanAsimi(db.set(varlik, 1), 5000, 'presence set again');
  const od = db.onDisconnect(db.ref(tahtaUyg.d, '42/a/7/f'));
  await zamanAsimi(od.set(9), 5000, 'onDisconnect f');
  await zamanAsimi(od.cancel(), 5000, 'onDisconnect cancel');
  await zamanAsimi(db.onDisconnect(db.ref(tahtaUyg.d, '42/a/7/a')).update({ c: 0, e: 5 }), 5000, 'onDisconnect update');
  db.goOffline(tahtaUyg.d);
  kontrol(await bekleKi(() => goruler.length && goruler.at(-1).c === 0 && goruler.at(-1).e === 5), 'on-disconnect merge fires');
  const f = await zamanAsimi(db.get(db.child(tahta, 'f')), 5000, 'get f');
  kontrol(!f.exists(), 'a cancelled on-disconnect does not fire');

  // Removal and a large value (the server sends it in chunks).
  const buyuk = 'x'.repeat(40000);
  await zamanAsimi(db.set(db.child(tahta, 'e'), { metin: buyuk }), 5000, 'large set');
  const geri = await zamanAsimi(db.get(db.child(tahta, 'e/metin')), 5000, 'large get');
  kontrol(geri.val() === buyuk, 'a value over 16384 characters goes both ways');
  await zamanAsimi(db.remove(db.child(tahta, 'e')), 5000, 'remove');
  kontrol(!(await db.get(db.child(tahta, 'e'))).exists(), 'remove deletes the child');

  kapat();
  await signOut(panel.auth);
  await deleteApp(panel.app);
  await deleteApp(tahtaUyg.app);
} catch (e) {
  console.log('FAIL ' + (e.stack || e));
  hatalar++;
}
sunucu.kill();
console.log(hatalar ? `${hatalar} check(s) failed` : 'all checks passed');
process.exit(hatalar ? 1 : 0);
