// Tap to patched DOM, measured from the page: each tap is timed from the click until
// the patch that changes the watched element's text is applied, or, with `shows`, until
// the watched element holds every one of those texts (a sheet whose first patch brings
// only its frame has not opened yet). Run by itself it taps
// the fixture's counter 200 times:
//   QUORVEL_FIXTURE_HOST=build/.../browser_fixture_host node web/bench/tap_latency.mjs
import { pathToFileURL } from 'node:url';
import { openPage, startBrowser, startHost } from '../tests/fixture.mjs';

// Taps `buttons` in turn (CSS selectors, the first again after the last) and returns the
// milliseconds from each click to the patch that changed the text of `watched`, or to the
// one after which its text contains each of `shows`.
export async function tapLatencies(page, { buttons, watched, taps = 200, shows = [] }) {
  return page.evaluate(async ({ buttons, watched, taps, shows }) => {
    const text = () => document.querySelector(watched)?.textContent;
    const showsAll = (current) => shows.every((wanted) => current?.includes(wanted));
    const times = [];
    for (let index = 0; index < taps; index += 1) {
      const before = text();
      // Already there, the texts could not tell the tap's patch from none.
      if (shows.length > 0 && showsAll(before)) throw new Error(`"${shows.join('", "')}" shows before the tap`);
      const patched = new Promise((resolve) => {
        const observer = new MutationObserver(() => {
          const now = text();
          if (shows.length > 0 ? !showsAll(now) : now === before) return;
          observer.disconnect();
          resolve(performance.now());
        });
        observer.observe(document.body, { childList: true, characterData: true, subtree: true, attributes: true });
      });
      const start = performance.now();
      document.querySelector(buttons[index % buttons.length]).click();
      times.push((await patched) - start);
    }
    return times;
  }, { buttons, watched, taps, shows });
}

// "median …, p95 …, max …" of a list of milliseconds.
export function summary(samples) {
  const sorted = [...samples].sort((first, second) => first - second);
  const at = (fraction) => sorted[Math.min(sorted.length - 1, Math.floor(fraction * sorted.length))];
  return `median ${at(0.5).toFixed(2)} ms, p95 ${at(0.95).toFixed(2)} ms, max ${sorted[sorted.length - 1].toFixed(2)} ms`;
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const taps = Number(process.env.QUORVEL_TAPS || 200);
  const host = await startHost();
  const browser = await startBrowser();
  try {
    const page = await openPage(browser, host.address);
    const samples = await tapLatencies(page, { buttons: ['[aria-label="count"]'], watched: '[aria-label="tap count"]', taps });
    console.log(`tap to patched DOM over ${samples.length} taps: ${summary(samples)}`);
  } finally {
    await browser.stop();
    await host.stop();
  }
}
