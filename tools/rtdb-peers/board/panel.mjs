// The school's control panel, played by the official JS SDK against the
// board's database (the stand-in): writes a command, a notice and a countdown
// and watches the board reset them, then watches presence while the driver
// drops the board's connection and brings it back.
//
//   node panel.mjs <host:port> <school id> <board id>
// Talks to its driver on stdin/stdout: prints "READY" once presence is 1,
// then for each step "STEP <name>" and waits for a line "GO"; prints
// "SAW <what>" as the board's reactions arrive. Exits 0 when every check
// held, 1 otherwise, 77 when the npm packages are not installed.
import { existsSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { createRequire } from 'node:module';
import { createInterface } from 'node:readline';

const burasi = dirname(fileURLToPath(import.meta.url));
if (!existsSync(join(burasi, '..', 'node_modules', 'firebase', 'package.json'))) {
  console.log('SKIP: npm peers not installed (run tools/rtdb-peers/install.sh)');
  process.exit(77);
}
const require = createRequire(join(burasi, '..', 'package.json'));
const { initializeApp, deleteApp } = require('firebase/app');
const { getAuth, connectAuthEmulator, signInWithCustomToken } = require('firebase/auth');
const db = require('firebase/database');

const [adres, okul, tahtaNo] = process.argv.slice(2);
if (!adres || !okul || !tahtaNo) { console.error('usage: node panel.mjs <host:port> <school> <board>'); process.exit(2); }

const satirlar = [];
let bekleyen = null;
createInterface({ input: process.stdin }).on('line', (l) => {
  if (bekleyen) { const b = bekleyen; bekleyen = null; b(l.trim()); } else satirlar.push(l.trim());
});
const satirBekle = () => satirlar.length ? Promise.resolve(satirlar.shift()) : new Promise((r) => { bekleyen = r; });
const adim = async (ad) => { console.log('STEP ' + ad); const s = await satirBekle(); if (s !== 'GO') throw new Error('driver said ' + s); };

let hatalar = 0;
const kontrol = (kosul, ad) => { console.log((kosul ? 'ok   ' : 'FAIL ') + ad); if (!kosul) hatalar++; };
const sure = (ms) => new Promise((r) => setTimeout(r, ms));
const bekleKi = async (fn, ms = 8000) => {
  const bas = Date.now();
  while (Date.now() - bas < ms) { if (fn()) return true; await sure(20); }
  return fn();
};
const b64 = (o) => Buffer.from(JSON.stringify(o)).toString('base64url');
const ozelToken = (uid, claims) => `${b64({ alg: 'none', typ: 'JWT' })}.${b64({ uid, claims })}.`;

const app = initializeApp({
  apiKey: 'demo-api-key', projectId: 'demo-virelo', appId: 'demo-app',
  databaseURL: `http://${adres}?ns=demo-virelo`,
}, 'panel');
const auth = getAuth(app);
connectAuthEmulator(auth, `http://${adres}`, { disableWarnings: true });
await signInWithCustomToken(auth, ozelToken('panel-' + okul, { okulid: okul }));
const d = db.getDatabase(app);
const tahta = db.ref(d, `${okul}/a/${tahtaNo}`);

// Every value each child took, as the SDK saw them.
const gorulen = { c: [], d: [], f: [], varlik: [] };
const izle = (yol, liste) => db.onValue(db.child(tahta, yol), (s) => liste.push(s.val()));
const kapat = [izle('c', gorulen.c), izle('d', gorulen.d), izle('f', gorulen.f), izle('a/c', gorulen.varlik)];
const son = (l) => l.length ? l[l.length - 1] : undefined;

try {
  kontrol(await bekleKi(() => son(gorulen.varlik) === 1), 'the board is present');
  console.log('READY');

  await adim('command');
  await db.set(db.child(tahta, 'c'), 3);
  kontrol(await bekleKi(() => gorulen.c.includes(3) && son(gorulen.c) === 0), 'the board resets the command');
  console.log('SAW command-reset');

  await adim('notice');
  await db.set(db.child(tahta, 'e'), { a: 11, b: 'Toplantı 10:00', c: Math.floor(Date.now() / 1000) - 120 });
  await db.set(db.child(tahta, 'd'), 1);
  kontrol(await bekleKi(() => gorulen.d.includes(1) && son(gorulen.d) === 0), 'the board resets the notice trigger');
  console.log('SAW notice-reset');

  await adim('countdown');
  await db.set(db.child(tahta, 'f'), 90);
  kontrol(await bekleKi(() => gorulen.f.includes(90) && son(gorulen.f) === 0), 'the board resets the countdown');
  console.log('SAW countdown-reset');

  await adim('drop');  // the driver drops the board's connection now
  kontrol(await bekleKi(() => son(gorulen.varlik) === 0), 'presence 0 once the board is gone');
  console.log('SAW presence-0');

  await adim('back');  // the driver lets the board reconnect
  kontrol(await bekleKi(() => son(gorulen.varlik) === 1, 15000), 'presence 1 once the board is back');
  console.log('SAW presence-1');
} catch (e) {
  console.log('FAIL ' + e.message);
  hatalar++;
} finally {
  kapat.forEach((k) => k());
  await deleteApp(app).catch(() => {});
}
console.log(hatalar ? `${hatalar} checks failed` : 'all checks held');
process.exit(hatalar ? 1 : 0);
