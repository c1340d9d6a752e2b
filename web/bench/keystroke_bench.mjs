// A keystroke in a sheet's text field, from the input to the painted answer of the host,
// beside the browser's own limit: the same change of the field's value made in the page
// with no host to answer, timed the same way to the next paint. The page's glass
// materials blur what lies behind them, which a browser without a GPU paints slowly: both
// are also measured with a smaller blur and with none, to show what the page's own glass
// costs beside them.
// In Chromium against the real quorvel with a year of data and a student signed in.
// Runs under the bench target, which names the programs:
//   cmake --build --preset default --target keystroke_bench
import { openDevice, startBackend, startDevice } from '../tests/app_harness.mjs';
import { againstLimit, glassMaterials, summary } from './tap_latency.mjs';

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
  const rounds = await page.evaluate(async ({ count, materials, glassVariants }) => {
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
    // `count` keystrokes, each timed to the host's painted answer, and beside each the same
    // value change made by the page alone.
    let typed = 0;
    const keystrokes = async () => {
      const app = [];
      const limit = [];
      for (let round = 0; round < count; round += 1, typed += 1) {
        let start = performance.now();
        const framesBefore = window.__quorvel.frames;
        field.value += String.fromCharCode(97 + (typed % 26));
        field.dispatchEvent(new Event('input', { bubbles: true }));
        await answered(framesBefore);
        app.push((await painted()) - start);

        start = performance.now();
        field.value = field.value.slice(0, -1) + String.fromCharCode(65 + (typed % 26));
        limit.push((await painted()) - start);
        // Put back what the host holds, so the next keystroke starts from it.
        field.value = field.value.slice(0, -1) + String.fromCharCode(97 + (typed % 26));
        await painted();
      }
      return { app, limit };
    };
    const { app, limit } = await keystrokes();
    // The same keystrokes under other glass: a smaller blur radius, and no blur at all.
    const variants = {};
    const glass = document.createElement('style');
    document.head.appendChild(glass);
    for (const [name, filter] of glassVariants) {
      glass.textContent = `${materials} { backdrop-filter: ${filter} !important; -webkit-backdrop-filter: ${filter} !important; }`;
      await painted();
      variants[name] = await keystrokes();
    }
    glass.remove();
    return { app, limit, variants };
  }, { count: keystrokes, materials: glassMaterials, glassVariants });
  console.log(`keystroke in the class sheet's field to the host's painted answer over ${rounds.app.length} keystrokes: ${summary(rounds.app)}`);
  console.log(`  the same value change painted by the page alone: ${summary(rounds.limit)}`);
  console.log(`  ${againstLimit(rounds.app, rounds.limit)}`);
  for (const [name, { app, limit }] of Object.entries(rounds.variants)) {
    console.log(`  with glass of ${name}: the host's painted answer ${summary(app)}`);
    console.log(`    the same value change painted by the page alone: ${summary(limit)}`);
    console.log(`    ${againstLimit(app, limit)}`);
  }
} finally {
  await browser.stop();
  await device.dispose();
  await backend.stop();
}
