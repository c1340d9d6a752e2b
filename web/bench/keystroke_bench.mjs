// A keystroke in a sheet's text field, from the input to the painted answer of the host,
// beside the browser's own limit: the same change of the field's value made in the page
// with no host to answer, timed the same way to the next paint. The page's glass
// materials blur what lies behind them, which a browser without a GPU paints slowly: the
// limit is also measured with a smaller blur and with none, to show what the page's own
// glass costs beside them.
// In Chromium against the real quorvel with a year of data and a student signed in.
// Runs under the bench target, which names the programs:
//   cmake --build --preset default --target keystroke_bench
import { openDevice, startBackend, startDevice } from '../tests/app_harness.mjs';
import { summary } from './tap_latency.mjs';

const keystrokes = Number(process.env.QUORVEL_KEYSTROKES || 200);
const desktop = { width: 1200, height: 800 };
// Other glass, each on every material at once, as filters apart by "|" (QUORVEL_GLASS
// names others): what each costs beside the page's own.
const glassVariants = (process.env.QUORVEL_GLASS || 'blur(12px) saturate(1.8)|none')
  .split('|').map((filter) => [filter === 'none' ? 'no blur' : filter, filter]);

const backend = await startBackend();
const device = await startDevice(backend, { signedInAs: 'bench@example.com', yearOfData: true, now: '2025-03-10T11:00:00Z' });
const { browser, page } = await openDevice(device, desktop);
try {
  await page.click('nav [role="tab"][data-value="schedule"]');
  const card = 'button[aria-label*=" to "]';
  await page.waitForSelector(card);
  await page.click(`.tab-page ${card}`);
  await page.waitForFunction(() => document.body.textContent.includes('Delete class'));
  const rounds = await page.evaluate(async ({ count, variants }) => {
    const field = document.querySelector('.tf');
    field.focus();
    // The wall-clock time once the next frame is painted: the task after its rendering.
    const painted = () => new Promise((resolve) => requestAnimationFrame(() => {
      const after = new MessageChannel();
      after.port1.onmessage = () => resolve(performance.now());
      after.port2.postMessage(null);
    }));
    const answered = (framesBefore) => new Promise((resolve) => {
      const check = () => (window.__quorvel.frames > framesBefore ? resolve() : setTimeout(check, 0));
      check();
    });
    const app = [];
    const limit = [];
    for (let index = 0; index < count; index += 1) {
      let start = performance.now();
      const framesBefore = window.__quorvel.frames;
      field.value += String.fromCharCode(97 + (index % 26));
      field.dispatchEvent(new Event('input', { bubbles: true }));
      await answered(framesBefore);
      app.push((await painted()) - start);

      start = performance.now();
      field.value = field.value.slice(0, -1) + String.fromCharCode(65 + (index % 26));
      limit.push((await painted()) - start);
      // Put back what the host holds, so the next keystroke starts from it.
      field.value = field.value.slice(0, -1) + String.fromCharCode(97 + (index % 26));
      await painted();
    }
    // The same value change under other glass: a smaller blur radius, and no blur at all.
    const costs = {};
    const glass = document.createElement('style');
    document.head.appendChild(glass);
    for (const [name, filter] of variants) {
      glass.textContent = `.mat-ultrathin, .mat-thin, .mat-regular, .mat-thick, .mat-bar, .glass, .btn-glass, .btn-glassProminent,
        .tabbar { backdrop-filter: ${filter} !important; -webkit-backdrop-filter: ${filter} !important; }`;
      await painted();
      costs[name] = [];
      for (let index = 0; index < count; index += 1) {
        const start = performance.now();
        field.value = field.value.slice(0, -1) + String.fromCharCode(65 + (index % 26));
        costs[name].push((await painted()) - start);
      }
    }
    glass.remove();
    return { app, limit, variants: costs };
  }, { count: keystrokes, variants: glassVariants });
  const median = (samples) => [...samples].sort((a, b) => a - b)[Math.floor(samples.length / 2)];
  console.log(`keystroke in the class sheet's field to the host's painted answer over ${rounds.app.length} keystrokes: ${summary(rounds.app)}`);
  console.log(`  the same value change painted by the page alone: ${summary(rounds.limit)}`);
  console.log(`  ratio of the medians: ${(median(rounds.app) / median(rounds.limit)).toFixed(2)}`);
  for (const [name, samples] of Object.entries(rounds.variants))
    console.log(`  the same value change painted by the page alone with glass of ${name}: ${summary(samples)}`);
} finally {
  await browser.stop();
  await device.dispose();
  await backend.stop();
}
