// The official JS SDK as the school's control panel, driven line by line by a
// test: each line on stdin is one JSON request, each answer one JSON line on
// stdout, in order.
//
//   node surucu.mjs <host:port> <school id>
//
// Requests:
//   {"op":"set","yol":"7/a/70/c","deger":3}          -> {"ok":true}
//   {"op":"update","yol":"7/a/70","deger":{...}}     -> {"ok":true}
//   {"op":"get","yol":"7/a/70/a"}                    -> {"ok":true,"deger":...}
//   {"op":"izle","yol":"7/a/70/a/c"}                 -> {"ok":true}   (records every value from now on)
//   {"op":"bekle","yol":...,"deger":...,"ms":8000}   -> {"ok":bool,"son":...,"gorulen":[...]}
//        waits until the latest value seen at a watched path equals deger
//   {"op":"gorulen","yol":...}                       -> {"ok":true,"gorulen":[...]}
//   {"op":"zaman","yol":...,"deger":...,"ms":...}    -> {"ok":bool,"ms":<milliseconds from the request to the value>}
// Prints {"hazir":true} once signed in, and exits 77 when the npm packages are
// not installed.
import { existsSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { createRequire } from 'node:module';
import { createInterface } from 'node:readline';
import { isDeepStrictEqual } from 'node:util';

const burasi = dirname(fileURLToPath(import.meta.url));
if (!existsSync(join(burasi, '..', 'node_modules', 'firebase', 'package.json'))) {
  console.log(JSON.stringify({ hata: 'npm peers not installed (run tools/rtdb-peers/install.sh)' }));
  process.exit(77);
}
const require = createRequire(join(burasi, '..', 'package.json'));
const { initializeApp } = require('firebase/app');
const { getAuth, connectAuthEmulator, signInWithCustomToken } = require('firebase/auth');
const db = require('firebase/database');

const [adres, okul] = process.argv.slice(2);
if (!adres || !okul) { console.error('usage: node surucu.mjs <host:port> <school>'); process.exit(2); }

const b64 = (o) => Buffer.from(JSON.stringify(o)).toString('base64url');
const ozelToken = (uid, claims) => `${b64({ alg: 'none', typ: 'JWT' })}.${b64({ uid, claims })}.`;
const sure = (ms) => new Promise((r) => setTimeout(r, ms));

const app = initializeApp({
  apiKey: 'demo-api-key', projectId: 'demo-virelo', appId: 'demo-app',
  databaseURL: `http://${adres}?ns=demo-virelo`,
}, 'surucu');
const auth = getAuth(app);
connectAuthEmulator(auth, `http://${adres}`, { disableWarnings: true });
await signInWithCustomToken(auth, ozelToken('panel-' + okul, { okulid: okul }));
const d = db.getDatabase(app);

// Every value each watched path took, with the time it arrived.
const izlenen = new Map();
const izle = (yol) => {
  if (izlenen.has(yol)) return izlenen.get(yol);
  const kayit = { degerler: [], zamanlar: [] };
  izlenen.set(yol, kayit);
  db.onValue(db.ref(d, yol), (s) => { kayit.degerler.push(s.val()); kayit.zamanlar.push(performance.now()); });
  return kayit;
};
const son = (k) => (k.degerler.length ? k.degerler[k.degerler.length - 1] : undefined);
const bekleKi = async (fn, ms) => {
  const bas = Date.now();
  while (Date.now() - bas < ms) { if (fn()) return true; await sure(10); }
  return fn();
};

async function isle(istek) {
  switch (istek.op) {
    case 'set': await db.set(db.ref(d, istek.yol), istek.deger); return { ok: true };
    case 'update': await db.update(db.ref(d, istek.yol), istek.deger); return { ok: true };
    case 'get': { const s = await db.get(db.ref(d, istek.yol)); return { ok: true, deger: s.val() }; }
    case 'izle': {
      const k = izle(istek.yol);
      await bekleKi(() => k.degerler.length > 0, 5000);
      return { ok: true };
    }
    case 'bekle': {
      const k = izle(istek.yol);
      const ok = await bekleKi(() => isDeepStrictEqual(son(k), istek.deger), istek.ms ?? 8000);
      return { ok, son: son(k) ?? null, gorulen: k.degerler };
    }
    case 'gorulen': return { ok: true, gorulen: izle(istek.yol).degerler };
    case 'zaman': {
      // The time from now until the path shows the value, as this client sees it.
      const k = izle(istek.yol);
      const bas = performance.now();
      const n = k.degerler.length;
      const ok = await bekleKi(() => k.degerler.length > n && isDeepStrictEqual(son(k), istek.deger), istek.ms ?? 8000);
      return { ok, ms: ok ? k.zamanlar[k.zamanlar.length - 1] - bas : null };
    }
    default: return { ok: false, hata: 'unknown op ' + istek.op };
  }
}

console.log(JSON.stringify({ hazir: true }));
// One request at a time, answered in order.
let zincir = Promise.resolve();
createInterface({ input: process.stdin })
  .on('line', (satir) => {
    zincir = zincir.then(async () => {
      let cevap;
      try { cevap = await isle(JSON.parse(satir)); } catch (e) { cevap = { ok: false, hata: String(e && e.message || e) }; }
      console.log(JSON.stringify(cevap));
    });
  })
  .on('close', () => { zincir.then(() => process.exit(0)); });
