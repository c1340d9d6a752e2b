// Tap to painted DOM, measured from the page, beside the browser's own limit. Each tap is
// timed from the click until the next paint after the patch that changes the watched
// element's text, or, with `shows`, after the patch once which the watched element holds
// every one of those texts (a sheet whose first patch brings only its frame has not opened
// yet). The limit is the same before→after change of the DOM made by the page alone: the
// mutations the tap brought are recorded and undone, the page before the tap is painted and
// left to rest, and the mutations are made again in one task, timed the same way to the
// next paint, with no host round trip, no parse and no morph. What the page would report to
// the host meanwhile (the sizes of the page before the tap, then after it again) is held
// back: the host knows the page after the tap already. Run by itself it taps the fixture's
// counter 200 times:
//   QUORVEL_FIXTURE_HOST=build/.../browser_fixture_host node web/bench/tap_latency.mjs
import { pathToFileURL } from 'node:url';
import { openPage, startBrowser, startHost } from '../tests/fixture.mjs';

// Taps `buttons` in turn (CSS selectors, the first again after the last) and returns, for
// each tap, the milliseconds from the click to the paint after the patch that changed the
// text of `watched` (or after which its text contains each of `shows`) as `app`, and the
// milliseconds the same DOM change made by the page alone took to paint as `limit`.
export async function tapLatencies(page, { buttons, watched, taps = 200, shows = [] }) {
  return page.evaluate(async ({ buttons, watched, taps, shows }) => {
    const text = () => document.querySelector(watched)?.textContent;
    const showsAll = (current) => shows.every((wanted) => current?.includes(wanted));
    // The wall-clock time once the next frame is painted: the task after its rendering.
    const painted = () => new Promise((resolve) => requestAnimationFrame(() => {
      const after = new MessageChannel();
      after.port1.onmessage = () => resolve(performance.now());
      after.port2.postMessage(null);
    }));
    // A few frames more, so neither figure waits for what is still being drawn of the frame
    // before it: the tap starts from a page at rest, and so must the limit.
    const settled = async () => {
      for (let frame = 0; frame < 3; frame += 1) await painted();
    };
    // Undoes `records` (newest first) and returns the steps that make them again (oldest first).
    const undo = (records) => {
      const redo = [];
      for (const record of [...records].reverse()) {
        const { target } = record;
        if (record.type === 'attributes') {
          const name = record.attributeName;
          const now = target.getAttribute(name);
          if (record.oldValue === null) target.removeAttribute(name);
          else target.setAttribute(name, record.oldValue);
          redo.push(() => (now === null ? target.removeAttribute(name) : target.setAttribute(name, now)));
        } else if (record.type === 'characterData') {
          const now = target.data;
          target.data = record.oldValue;
          redo.push(() => { target.data = now; });
        } else {
          const { addedNodes, removedNodes, nextSibling } = record;
          for (const node of addedNodes) node.remove();
          for (const node of removedNodes) target.insertBefore(node, nextSibling);
          redo.push(() => {
            for (const node of removedNodes) node.remove();
            for (const node of addedNodes) target.insertBefore(node, nextSibling);
          });
        }
      }
      return redo.reverse();
    };
    const app = [];
    const limit = [];
    for (let index = 0; index < taps; index += 1) {
      const before = text();
      // Already there, the texts could not tell the tap's patch from none.
      if (shows.length > 0 && showsAll(before)) throw new Error(`"${shows.join('", "')}" shows before the tap`);
      const records = [];
      const observer = new MutationObserver((batch) => records.push(...batch));
      const patched = new Promise((resolve) => {
        const watch = new MutationObserver(() => {
          const now = text();
          if (shows.length > 0 ? !showsAll(now) : now === before) return;
          watch.disconnect();
          resolve();
        });
        watch.observe(document.body, { childList: true, characterData: true, subtree: true, attributes: true });
      });
      observer.observe(document, {
        childList: true, characterData: true, characterDataOldValue: true, subtree: true, attributes: true, attributeOldValue: true,
      });
      let start = performance.now();
      document.querySelector(buttons[index % buttons.length]).click();
      await patched;
      records.push(...observer.takeRecords());
      observer.disconnect();
      app.push((await painted()) - start);

      const { socket } = window.__quorvelConnection;
      socket.send = () => {};
      const redo = undo(records);
      await settled();
      start = performance.now();
      for (const step of redo) step();
      limit.push((await painted()) - start);
      await settled();
      delete socket.send;
    }
    return { app, limit };
  }, { buttons, watched, taps, shows });
}

// The page's glass materials, whose blur a browser without a GPU paints slowly.
export const glassMaterials = '.mat-ultrathin, .mat-thin, .mat-regular, .mat-thick, .mat-bar, .glass, .btn-glass, '
  + '.btn-glassProminent, .tabbar';

// Draws the glass materials with the backdrop filter `filter` ('none' for no blur), or as the
// page draws them when `filter` is null: the figures with cheaper glass show what is the page's
// own and what the glass costs.
export async function setGlass(page, filter) {
  await page.evaluate(({ materials, filter }) => {
    let rule = document.getElementById('bench-glass');
    if (!filter) {
      rule?.remove();
      return;
    }
    if (!rule) {
      rule = document.createElement('style');
      rule.id = 'bench-glass';
      document.head.appendChild(rule);
    }
    rule.textContent = `${materials} { backdrop-filter: ${filter} !important; -webkit-backdrop-filter: ${filter} !important; }`;
  }, { materials: glassMaterials, filter });
}

const at = (samples, fraction) => {
  const sorted = [...samples].sort((first, second) => first - second);
  return sorted[Math.min(sorted.length - 1, Math.floor(fraction * sorted.length))];
};

// "median …, p95 …, max …" of a list of milliseconds.
export function summary(samples) {
  return `median ${at(samples, 0.5).toFixed(2)} ms, p95 ${at(samples, 0.95).toFixed(2)} ms, max ${at(samples, 1).toFixed(2)} ms`;
}

// "median …, p95 …" of the app's times against the limit's, and their ratios.
export function againstLimit(app, limit) {
  const ratio = (fraction) => (at(app, fraction) / at(limit, fraction)).toFixed(2);
  return `ratio of the medians ${ratio(0.5)} (goal 1.5), of the p95s ${ratio(0.95)} (goal 2)`;
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const taps = Number(process.env.QUORVEL_TAPS || 200);
  const host = await startHost();
  const browser = await startBrowser();
  try {
    const page = await openPage(browser, host.address);
    const { app, limit } = await tapLatencies(page, { buttons: ['[aria-label="count"]'], watched: '[aria-label="tap count"]', taps });
    console.log(`tap to painted DOM over ${app.length} taps: ${summary(app)}`);
    console.log(`  the same DOM change painted by the page alone: ${summary(limit)}`);
    console.log(`  ${againstLimit(app, limit)}`);
  } finally {
    await browser.stop();
    await host.stop();
  }
}
