// The end-to-end harness of the app: quorvel-backend on a database of its own in the
// local PostgreSQL cluster, and quorvel processes (devices), each with its own home and
// keychain, a pinned clock and a signed-in account when asked, each opened in a browser
// context of its own. Everything it starts stops when the test ends, and with the
// test process should it die first.
//
//   const backend = await startBackend();
//   const device = await startDevice(backend, { signedInAs: 'ada@example.com', now: '2025-03-10T11:00:00Z' });
//   const { page } = await openDevice(device, { width: 1200, height: 800 });
//   ...
//   await device.stop(); await backend.stop();
import { execFile, execFileSync, spawn } from 'node:child_process';
import { mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { openPage, startBrowser } from './fixture.mjs';

// No step of the harness waits without end: a program that hangs fails the test with its log.
const stepLimitMs = 120_000;
const runFile = promisify(execFile);
const run = (program, args = [], options = {}) => runFile(program, args, { timeout: stepLimitMs, ...options });

function setting(name) {
  const value = process.env[name];
  if (!value) throw new Error(`${name} is not set; the harness runs under ctest`);
  return value;
}

// Every child still running when the test process exits is stopped with it. A test process
// ended by a signal (ctest's time-out, Ctrl-C, SIGKILL) runs no handler of its own: each
// program is started through setpriv with the kernel's parent-death signal set, so it is
// killed when the test process ends, in whatever way.
const children = new Set();
process.on('exit', () => {
  for (const child of children) child.kill('SIGKILL');
});
const endingWithThisProcess = ['--pdeathsig', 'KILL', '--'];
// node --test runs each file in a process of its own, which lives on when the runner above it
// is killed: once that runner is gone (this process is handed to another parent), the
// programs go, and so does this process.
const startedBy = process.ppid;
setInterval(() => {
  if (process.ppid === startedBy) return;
  for (const child of children) child.kill('SIGKILL');
  process.exit(1);
}, 500).unref();

// The call stacks of a program that hangs, for its failure message; gdb is optional.
function threadStacksOf(pid) {
  try {
    return execFileSync('gdb', ['-p', String(pid), '-batch', '-ex', 'thread apply all bt 25'],
      { encoding: 'utf8', timeout: 60_000, stdio: ['ignore', 'pipe', 'ignore'] })
      .split('\n').filter((line) => /^(#|Thread )/.test(line)).join('\n');
  } catch (error) {
    return `(no stacks: ${error.message.split('\n')[0]})`;
  }
}

// Starts `program` and resolves with the first match of `pattern` in its output.
function startAndWaitFor(program, args, pattern, options = {}) {
  // setpriv replaces itself with the program: the child's pid is the program's.
  const child = spawn('setpriv', [...endingWithThisProcess, program, ...args], { stdio: ['ignore', 'pipe', 'pipe'], ...options });
  children.add(child);
  child.on('exit', () => children.delete(child));
  const log = [];
  let limit;
  const matched = new Promise((resolve, reject) => {
    const read = (text) => {
      log.push(text);
      const match = log.join('').match(pattern);
      if (match) resolve(match);
    };
    child.stdout.setEncoding('utf8').on('data', read);
    child.stderr.setEncoding('utf8').on('data', read);
    child.on('exit', (code) => reject(new Error(`${program} ended with ${code} while starting:\n${log.join('')}`)));
    limit = setTimeout(() => reject(new Error(`${program} did not start within ${stepLimitMs} ms:\n${log.join('')}` +
      `\nWhere its threads stood:\n${threadStacksOf(child.pid)}`)), stepLimitMs);
  });
  matched.finally(() => clearTimeout(limit)).catch(() => {});
  return { child, matched, log };
}

// A program that does not end on SIGTERM is killed, and the test fails with its log.
async function stopChild(child, log = []) {
  if (child.exitCode !== null || child.signalCode !== null) return;
  const ended = new Promise((resolve) => child.on('exit', resolve));
  child.kill('SIGTERM');
  let limit;
  const hung = new Promise((resolve) => { limit = setTimeout(() => resolve(true), stepLimitMs); });
  const stuck = await Promise.race([ended.then(() => false), hung]);
  clearTimeout(limit);
  if (!stuck) return;
  child.kill('SIGKILL');
  await ended;
  throw new Error(`${child.spawnargs[endingWithThisProcess.length + 1]} did not stop within ${stepLimitMs} ms of SIGTERM:\n${log.join('').slice(-4000)}`);
}

let databases = 0;

// A fresh database, migrated by its owner, served by the gateway's own login on a free port.
// `options`: `fastTrackUrl`, the cafeteria's Fast Track link the service hands out;
// `serviceArgs`, more settings of the service (`--avatar-link-lifetime 0`).
export async function startBackend(options = {}) {
  const localPostgres = setting('QUORVEL_LOCAL_POSTGRES');
  const program = setting('QUORVEL_BACKEND_PROGRAM');
  const publishableKey = setting('QUORVEL_PUBLISHABLE_KEY');
  const ownerUrl = (await run(localPostgres)).stdout.trim();
  const gatewayUrl = (await run(localPostgres, ['gateway-url'])).stdout.trim();
  const name = `quorvel_e2e_${process.pid}_${++databases}`;
  const withDatabase = (url) => `${url.slice(0, url.lastIndexOf('/') + 1)}${name}`;
  await run('psql', [ownerUrl, '-qc', `drop database if exists ${name} with (force)`]);
  await run('psql', [ownerUrl, '-qc', `create database ${name}`]);
  const data = mkdtempSync(join(tmpdir(), 'quorvel-e2e-backend-'));
  const common = ['--listen', '127.0.0.1:0', '--data', data];
  await run(program, ['--database', withDatabase(ownerUrl), ...common, '--migrate-only']);
  const serving = ['--database', withDatabase(gatewayUrl), ...common, '--auth-requests-per-minute', '100000'];
  if (options.fastTrackUrl) serving.push('--fasttrack-url', options.fastTrackUrl);
  if (options.serviceArgs) serving.push(...options.serviceArgs);
  let gateway = startAndWaitFor(program, serving, /listening on (http:\/\/127\.0\.0\.1:\d+)/);
  const url = (await gateway.matched)[1];
  return {
    url,
    publishableKey,
    // The service's folder: its outbox and its storage buckets ("storage/<bucket>/<path>").
    data,
    // The database the service runs on, and the process that serves it now.
    database: name,
    pid: () => gateway.child.pid,
    // One value read from the database as its owner, as text.
    async query(sql) {
      return (await run('psql', [withDatabase(ownerUrl), '-Atc', sql])).stdout.trim();
    },
    // The rows of a query on the backend's database, as the owner sees them: one array of
    // column texts per row.
    async rows(query) {
      const { stdout } = await run('psql', [withDatabase(ownerUrl), '-XAt', '-F', '\t', '-c', query]);
      return stdout.split('\n').filter(Boolean).map((line) => line.split('\t'));
    },
    // Asks for a sign-in code and reads it from the outbox, as a student reads the mail.
    async codeFor(email) {
      const reply = await fetch(`${url}/auth/v1/otp`, {
        method: 'POST',
        signal: AbortSignal.timeout(stepLimitMs),
        headers: { apikey: publishableKey, 'Content-Type': 'application/json' },
        body: JSON.stringify({ email, create_user: true }),
      });
      if (!reply.ok) throw new Error(`the code request failed: ${reply.status} ${await reply.text()}`);
      return this.mailedCode(email);
    },
    // The six-digit code of the newest mail to `email` in the outbox (sign-in or school code).
    mailedCode(email) {
      const outbox = join(data, 'outbox');
      const mails = readdirSync(outbox).sort().reverse()
        .map((file) => readFileSync(join(outbox, file), 'utf8'))
        .filter((mail) => mail.startsWith(`To: ${email}\n`));
      const code = mails[0]?.match(/code is (\d{6})/);
      if (!code) throw new Error(`no code in the outbox for ${email}`);
      return code[1];
    },
    // A session of its own for `email`, as another device or a second user would hold:
    // `{ userId, call(method, path, body) }`, where `call` sends JSON with the session's
    // token and answers the parsed reply (throwing on a refusal).
    async session(email) {
      const code = await this.codeFor(email);
      const verified = await fetch(`${url}/auth/v1/verify`, {
        method: 'POST',
        signal: AbortSignal.timeout(stepLimitMs),
        headers: { apikey: publishableKey, 'Content-Type': 'application/json' },
        body: JSON.stringify({ type: 'email', email, token: code }),
      });
      if (!verified.ok) throw new Error(`signing in ${email} failed: ${verified.status} ${await verified.text()}`);
      const { access_token: token, user } = await verified.json();
      return {
        userId: user.id,
        async call(method, path, body) {
          const reply = await fetch(`${url}${path}`, {
            method,
            signal: AbortSignal.timeout(stepLimitMs),
            headers: { apikey: publishableKey, Authorization: `Bearer ${token}`, 'Content-Type': 'application/json' },
            body: body === undefined ? undefined : JSON.stringify(body),
          });
          const text = await reply.text();
          if (!reply.ok) throw new Error(`${method} ${path} failed: ${reply.status} ${text}`);
          return text ? JSON.parse(text) : null;
        },
      };
    },
    // One statement as the database owner, behind the API's back, for checks: its rows,
    // each a list of texts. Values go in as psql variables (`:'name'`), never into the text.
    sql(statement, variables = {}) {
      const args = [withDatabase(ownerUrl), '-XAtq', '-F', '\t', '-v', 'ON_ERROR_STOP=1'];
      for (const [name, value] of Object.entries(variables)) args.push('-v', `${name}=${value}`);
      const stdout = execFileSync('psql', args, { input: statement, encoding: 'utf8', timeout: stepLimitMs });
      return stdout.split('\n').filter((line) => line !== '').map((line) => line.split('\t'));
    },
    // The service goes away and comes back on the same address, its database kept.
    async stopService() {
      await stopChild(gateway.child, gateway.log);
    },
    async startService() {
      const again = serving.map((value) => (value === '127.0.0.1:0' ? url.replace('http://', '') : value));
      gateway = startAndWaitFor(program, again, /listening on (http:\/\/127\.0\.0\.1:\d+)/);
      await gateway.matched;
    },
    async stop() {
      await stopChild(gateway.child, gateway.log);
      await run('psql', [ownerUrl, '-qc', `drop database if exists ${name} with (force)`]).catch(() => {});
      rmSync(data, { recursive: true, force: true });
    },
  };
}

// One device: a quorvel process on a home and keychain of its own.
// `options`: `now` (ISO 8601, pins the app's clock), `signedInAs` (an e-mail address to
// sign in with before the app starts), `school` (the slug of a school the signed-in
// user has chosen and verified), `yearOfData`, `hostileTexts` (classes, events and exams
// named with texts that test a layout), `systemVersion`, `ownerPassword` (what the page's
// owner password prompt is checked against, in place of the user's login), `environment`
// (variables of the app's own, over the harness's), `notificationsAllowed` (the student
// allowed notifications before, so pushes are shown).
export async function startDevice(backend, options = {}) {
  const folder = mkdtempSync(join(tmpdir(), 'quorvel-e2e-device-'));
  const home = join(folder, 'home');
  mkdirSync(home);
  // The device calendar of this device alone, never the machine user's: a test writes its
  // fixture calendars here, and the app's own export lands here too.
  const calendars = join(folder, 'calendars');
  // The keychain of this device alone, in files, whatever desktop keyring the machine has.
  const env = {
    ...process.env,
    QUORVEL_HOME: home,
    QUORVEL_CALENDARS: calendars,
    XDG_CONFIG_HOME: join(folder, 'config'),
    // The app installs its handler of quorvel: links here, never in the machine user's folder.
    XDG_DATA_HOME: join(folder, 'data'),
    DBUS_SESSION_BUS_ADDRESS: 'unix:path=/nonexistent/quorvel-no-bus',
    ...(options.environment || {}),
  };
  if (options.notificationsAllowed) {
    writeFileSync(join(home, 'notifications.json'),
      JSON.stringify({ authorizationStatus: 2, badge: 0, pending: [], delivered: [] }));
  }
  const backendArgs = ['--backend-url', backend.url, '--publishable-key', backend.publishableKey];
  const seed = ['--home', home];
  // The year starts on the pinned day, so the app shows it from its first day on.
  if (options.yearOfData) seed.push('--year-of-data');
  if (options.hostileTexts) seed.push('--hostile-texts');
  if ((options.yearOfData || options.hostileTexts) && options.now) seed.push('--now', options.now);
  if (options.signedInAs) seed.push(...backendArgs, '--email', options.signedInAs, '--code', await backend.codeFor(options.signedInAs));
  if (seed.length > 2) await run(setting('QUORVEL_SEED_PROGRAM'), seed, { env });
  if (options.signedInAs && options.school) {
    if (!/^[a-z-]+$/.test(options.school) || options.signedInAs.includes("'")) throw new Error('an unusable school or address');
    // Chosen and verified as the backend keeps it; the app takes it from the profile when it starts.
    await backend.rows(`update public.profiles set university_id = (select id from public.universities where slug = '${options.school}'),
      university_verified_at = now() where id = (select id from auth.users where email = '${options.signedInAs}')`);
  }

  const args = ['--home', home, ...backendArgs, '--port', '0'];
  if (options.now) args.push('--now', options.now);
  if (options.systemVersion) args.push('--system-version', String(options.systemVersion));
  if (options.ownerPassword) args.push('--test-owner-password', options.ownerPassword);
  let app = null;
  const device = {
    home,
    // The environment of this device's programs: its home, keychain and applications folder.
    env,
    // The calendar root: one folder per calendar (`displayname`, `color`, one `.ics` per event).
    calendars,
    address: null,
    pid: () => app?.child.pid,
    // The exit status of the app that ran last, none while it runs (or when a signal ended it).
    exitCode: () => app?.child.exitCode,
    log: () => (app ? app.log.join('') : ''),
    pageErrors: [],
    async start() {
      app = startAndWaitFor(setting('QUORVEL_PROGRAM'), args, /serving (\S+)/, { env });
      device.address = (await app.matched)[1];
      return device.address;
    },
    async stop() {
      if (app) await stopChild(app.child, app.log);
    },
    async restart() {
      await device.stop();
      return device.start();
    },
    async dispose() {
      await device.stop();
      rmSync(folder, { recursive: true, force: true });
    },
  };
  await device.start();
  return device;
}

// The widget program on a device's home (or a home of its own when `device` is null):
// `options`: `now` (ISO 8601, where the board's clock starts; it then runs on) and
// `systemVersion`. Its `address` is the board page's, with its own token.
export async function startWidgets(device, options = {}) {
  const folder = device ? null : mkdtempSync(join(tmpdir(), 'quorvel-e2e-widgets-'));
  const home = device ? device.home : folder;
  const args = ['--home', home, '--port', '0'];
  if (options.now) args.push('--now', options.now);
  if (options.systemVersion) args.push('--system-version', String(options.systemVersion));
  const program = startAndWaitFor(setting('QUORVEL_WIDGETS_PROGRAM'), args, /serving (\S+)/,
    { env: { ...process.env, QUORVEL_HOME: home } });
  const widgets = {
    home,
    address: (await program.matched)[1],
    log: () => program.log.join(''),
    pageErrors: [],
    async stop() {
      await stopChild(program.child, program.log);
      if (folder) rmSync(folder, { recursive: true, force: true });
    },
  };
  return widgets;
}

// The device behind each page, so a wait that fails can say what its app refused or reported.
const devicesOfPages = new WeakMap();

// The widget board of `device`'s home (`options` as for startWidgets), opened in a browser of
// its own; both go into `running`, which the test stops at its end, last first.
export async function openBoard(device, running, options = {}, viewport = undefined) {
  const widgets = await startWidgets(device, options);
  running.push(widgets);
  const opened = await openDevice(widgets, viewport);
  running.push(opened.browser);
  return { widgets, ...opened };
}

// A browser context of its own for the device, with its page opened at its first frame.
export async function openDevice(device, viewport = { width: 390, height: 844 }) {
  const browser = await startBrowser(viewport);
  const page = await openPage(browser, device.address);
  devicesOfPages.set(page, device);
  // What the page itself got wrong joins what its app refused.
  page.on('pageerror', (error) => device.pageErrors.push(`page error: ${error.message}`));
  return { browser, page };
}

// The last lines of the page's app log that tell of refused input or errors, then the page's own errors.
export function appTroublesOf(page, count = 20) {
  const device = devicesOfPages.get(page);
  if (!device) return [];
  const logged = device.log().split('\n').filter((line) => /refused|error/i.test(line));
  return [...logged, ...device.pageErrors].slice(-count);
}
