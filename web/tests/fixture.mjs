// Starts the fixture host and headless Chromium for the browser tests and the tap
// benchmark, and stops both again.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { chromium } from 'playwright-core';
import { watchCrashes } from './browser_crash_report.mjs';

const chromiumArgs = [
  '--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
  // A made-up camera that needs no permission prompt.
  '--use-fake-device-for-media-stream', '--use-fake-ui-for-media-stream',
];

// No wait on the host is without end: one that hangs fails the test with its log.
const hostLimitMs = 60_000;

// `options`: more arguments for the host (`--screen constructs`, `--app-group DIR`).
export async function startHost(options = []) {
  const program = process.env.QUORVEL_FIXTURE_HOST;
  if (!program) throw new Error('QUORVEL_FIXTURE_HOST names no fixture host program');
  const child = spawn(program, ['--port', '0', '--lifetime', '300', ...options], { stdio: ['ignore', 'pipe', 'pipe'] });
  const log = [];
  child.stderr.setEncoding('utf8');
  child.stderr.on('data', (text) => log.push(...text.split('\n').filter(Boolean)));
  let limit;
  const address = await new Promise((resolve, reject) => {
    let output = '';
    child.stdout.setEncoding('utf8');
    child.stdout.on('data', (text) => {
      output += text;
      const match = output.match(/serving (\S+)/);
      if (match) resolve(match[1]);
    });
    child.on('exit', (code) => reject(new Error(`the fixture host ended early with ${code}: ${log.join('\n')}`)));
    limit = setTimeout(() => {
      child.kill('SIGKILL');
      reject(new Error(`the fixture host did not start within ${hostLimitMs} ms: ${log.join('\n')}`));
    }, hostLimitMs);
  }).finally(() => clearTimeout(limit));
  return {
    address,
    log,
    // A host that does not end on SIGTERM is killed, and the test fails with its log.
    async stop() {
      if (child.exitCode !== null || child.signalCode !== null) return;
      const ended = new Promise((resolve) => child.on('exit', resolve));
      child.kill('SIGTERM');
      let stopLimit;
      const hung = await Promise.race([ended.then(() => false),
        new Promise((resolve) => { stopLimit = setTimeout(() => resolve(true), hostLimitMs); })]);
      clearTimeout(stopLimit);
      if (!hung) return;
      child.kill('SIGKILL');
      await ended;
      throw new Error(`the fixture host did not stop within ${hostLimitMs} ms of SIGTERM: ${log.slice(-40).join('\n')}`);
    },
  };
}

// The host's refusals logged after its first `before` ones, once at least `count` have come
// through its output pipe, which can trail its answers on a busy machine (10 s at most).
export async function refusalsAfter(host, before, count) {
  const refusals = () => host.log.filter((line) => line.includes('refused')).slice(before);
  for (const deadline = Date.now() + 10000; refusals().length < count && Date.now() < deadline;)
    await new Promise((resolve) => setTimeout(resolve, 50));
  return refusals();
}

// `shownText()` in the page: its text as a person sees it. The screens of the tabs not shown stay
// in the page, hidden, for their return, so the body's own text holds theirs too.
function shownTextInPage() {
  window.shownText = () => {
    const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_ELEMENT | NodeFilter.SHOW_TEXT, {
      acceptNode: (node) => (node.nodeType === 1 && node.classList.contains('tab-parked') ? NodeFilter.FILTER_REJECT : NodeFilter.FILTER_ACCEPT),
    });
    let text = '';
    for (let node = walker.nextNode(); node; node = walker.nextNode()) if (node.nodeType === 3) text += node.data;
    return text;
  };
}

export async function startBrowser(viewport = { width: 390, height: 844 }) {
  const profile = mkdtempSync(join(tmpdir(), 'quorvel-chromium-'));
  const crashes = watchCrashes(profile, chromiumArgs);
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: '/usr/bin/chromium',
    headless: true,
    ...crashes.launchOptions,
    viewport,
  });
  crashes.watch(context);
  await context.addInitScript(shownTextInPage);
  return {
    context,
    // Its profile folder, which names the browser's own process among the machine's.
    profile,
    // A browser that does not close in time fails the test rather than holding it; Playwright
    // kills the browsers it launched when the test process exits.
    async stop() {
      let limit;
      const stuck = new Promise((resolve) => { limit = setTimeout(() => resolve(true), 30_000); });
      const hung = await Promise.race([context.close().then(() => false), stuck]);
      clearTimeout(limit);
      crashes.stop();
      if (crashes.crashed) console.error(`the crashed browser's profile, log and dumps are kept in ${profile}`);
      else rmSync(profile, { recursive: true, force: true });
      if (hung) throw new Error('the browser did not close within 30 s');
    },
  };
}

// Opens the page and waits for its first frame.
export async function openPage(browser, address) {
  const page = await browser.context.newPage();
  await page.goto(address);
  await page.waitForFunction(() => window.__quorvel && window.__quorvel.patches > 0);
  return page;
}
