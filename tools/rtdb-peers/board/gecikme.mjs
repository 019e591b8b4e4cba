// Latency figures: a panel client writes countdowns to the board node and a
// second client watches the same child; prints, for each write, when it was
// written and when the second client saw it (Unix milliseconds).
//
//   node gecikme.mjs <host:port> <school id> <board id> <count>
// Lines: "W <seconds> <written ms> <seen by the second client ms>", then "DONE".
import { existsSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { createRequire } from 'node:module';

const burasi = dirname(fileURLToPath(import.meta.url));
if (!existsSync(join(burasi, '..', 'node_modules', 'firebase', 'package.json'))) {
  console.log('SKIP: npm peers not installed (run tools/rtdb-peers/install.sh)');
  process.exit(77);
}
const require = createRequire(join(burasi, '..', 'package.json'));
const { initializeApp, deleteApp } = require('firebase/app');
const { getAuth, connectAuthEmulator, signInWithCustomToken } = require('firebase/auth');
const db = require('firebase/database');

const [adres, okul, tahtaNo, sayiMetni] = process.argv.slice(2);
const sayi = Number(sayiMetni || 50);
const b64 = (o) => Buffer.from(JSON.stringify(o)).toString('base64url');
const ozelToken = (uid, claims) => `${b64({ alg: 'none', typ: 'JWT' })}.${b64({ uid, claims })}.`;
const sure = (ms) => new Promise((r) => setTimeout(r, ms));

async function istemci(ad) {
  const app = initializeApp({ apiKey: 'demo-api-key', projectId: 'demo-virelo', appId: 'demo-app',
    databaseURL: `http://${adres}?ns=demo-virelo` }, ad);
  const auth = getAuth(app);
  connectAuthEmulator(auth, `http://${adres}`, { disableWarnings: true });
  await signInWithCustomToken(auth, ozelToken(ad + '-' + okul, { okulid: okul }));
  return { app, d: db.getDatabase(app) };
}

const yazan = await istemci('yazan');
const izleyen = await istemci('izleyen');
const gorulme = new Map();
const yol = `${okul}/a/${tahtaNo}/f`;
const kapat = db.onValue(db.ref(izleyen.d, yol), (s) => {
  const v = s.val();
  if (typeof v === 'number' && v > 0 && !gorulme.has(v)) gorulme.set(v, Date.now());
});
await sure(500);
for (let i = 0; i < sayi; i++) {
  const saniye = 100 + i;
  const t0 = Date.now();
  await db.set(db.ref(yazan.d, yol), saniye);
  const bas = Date.now();
  while (!gorulme.has(saniye) && Date.now() - bas < 5000) await sure(1);
  console.log(`W ${saniye} ${t0} ${gorulme.get(saniye) ?? -1}`);
  await sure(60);
}
console.log('DONE');
kapat();
await deleteApp(yazan.app);
await deleteApp(izleyen.app);
process.exit(0);
