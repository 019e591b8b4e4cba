// The official JS SDK as the school's control panel against a running server:
// writes a command to a board, reports what it sees of the board on stdout.
//   node sdk_panel.mjs <host:port> <school id> <board id>
// Lines: "ready" once written, "command <v>" and "presence <v>" on each
// change; exits 0 after presence went 1 and then 0, 1 on a timeout.
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
const { initializeApp } = require('firebase/app');
const { getAuth, connectAuthEmulator, signInWithCustomToken } = require('firebase/auth');
const db = require('firebase/database');

const [adres, okul, tahta] = process.argv.slice(2);
const b64 = (o) => Buffer.from(JSON.stringify(o)).toString('base64url');
const token = `${b64({ alg: 'none', typ: 'JWT' })}.${b64({ uid: 'panel-' + okul, claims: { okulid: okul } })}.`;

setTimeout(() => { console.log('timeout'); process.exit(1); }, 30000);

const app = initializeApp({ apiKey: 'demo-api-key', projectId: 'demo-virelo', databaseURL: `http://${adres}?ns=demo-virelo` });
const auth = getAuth(app);
connectAuthEmulator(auth, `http://${adres}`, { disableWarnings: true });
await signInWithCustomToken(auth, token);
const d = db.getDatabase(app);
const dugum = `${okul}/a/${tahta}`;
await db.set(db.ref(d, `${dugum}/a`), { a: 1, b: 100, c: 0, d: 0, e: 0 });
await db.set(db.ref(d, `${dugum}/c`), 3);
console.log('ready');
db.onValue(db.ref(d, `${dugum}/c`), (s) => console.log('command ' + JSON.stringify(s.val())));
let birGoruldu = false;
db.onValue(db.ref(d, `${dugum}/a/c`), (s) => {
  console.log('presence ' + JSON.stringify(s.val()));
  if (s.val() === 1) birGoruldu = true;
  if (birGoruldu && s.val() === 0) process.exit(0);
});
