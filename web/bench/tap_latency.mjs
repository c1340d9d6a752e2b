// Tap to patched DOM, measured from the page: 200 taps on the fixture's counter,
// each timed from the click until the patch that shows the new count is applied.
//   QUORVEL_FIXTURE_HOST=build/.../browser_fixture_host node web/bench/tap_latency.mjs
import { openPage, startBrowser, startHost } from '../tests/fixture.mjs';

const taps = Number(process.env.QUORVEL_TAPS || 200);
const host = await startHost();
const browser = await startBrowser();
try {
  const page = await openPage(browser, host.address);
  const samples = await page.evaluate(async (count) => {
    const button = document.querySelector('[aria-label="count"]');
    const label = document.querySelector('[aria-label="tap count"]');
    const times = [];
    for (let index = 0; index < count; index += 1) {
      const before = label.textContent;
      const patched = new Promise((resolve) => {
        const observer = new MutationObserver(() => {
          if (label.textContent === before) return;
          observer.disconnect();
          resolve(performance.now());
        });
        observer.observe(label, { childList: true, characterData: true, subtree: true });
      });
      const start = performance.now();
      button.click();
      times.push((await patched) - start);
    }
    return times;
  }, taps);
  samples.sort((first, second) => first - second);
  const at = (fraction) => samples[Math.min(samples.length - 1, Math.floor(fraction * samples.length))];
  console.log(`tap to patched DOM over ${samples.length} taps: median ${at(0.5).toFixed(2)} ms, p95 ${at(0.95).toFixed(2)} ms, max ${samples[samples.length - 1].toFixed(2)} ms`);
} finally {
  await browser.stop();
  await host.stop();
}
