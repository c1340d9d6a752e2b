import { appTroublesOf } from './app_harness.mjs';

// Waiting for the page in headless Chromium: a text shown, with the page's own text and what
// its app refused in the message on a timeout, so a run that failed under load says where the
// page stood.
export async function waitForText(page, text, timeout) {
  try {
    await page.waitForFunction((expected) => shownText().includes(expected), text, { timeout });
  } catch (error) {
    error.message += `\nThe page showed: ${await shownOrSilence(page)}`;
    const troubles = appTroublesOf(page);
    if (troubles.length) error.message += `\nIts app reported:\n${troubles.join('\n')}`;
    throw error;
  }
}

// The page's text, or that it did not answer: a page stuck in its own work must not turn a
// failed wait into a hang.
async function shownOrSilence(page) {
  let limit;
  const silence = new Promise((resolve) => {
    limit = setTimeout(() => resolve('(nothing: the page did not answer within 10 s)'), 10_000);
  });
  const shown = page.evaluate(() => document.body.innerText).catch((error) => `(nothing: ${error.message})`);
  try {
    return await Promise.race([shown, silence]);
  } finally {
    clearTimeout(limit);
  }
}

// Waits until `read` gives something `accepts` takes, and returns it: for what the page or
// the service reaches after a while, such as a row that a send writes once it is answered.
export async function eventually(read, accepts, what, timeout = 30000) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const value = await read();
    if (accepts(value)) return value;
    if (Date.now() > deadline) throw new Error(`${what}: still ${JSON.stringify(value)}`);
    await new Promise((resolve) => setTimeout(resolve, 200));
  }
}

// No wait on the page is without end: one that takes longer than its limit fails the test with
// what it waited for and where the page stood then, instead of holding the suite until its
// time-out, which tells nothing of which wait it was.
const waitLimitMs = 60_000;
const timedOut = Symbol('timed out');
export async function within(page, what, waiting, limitMs = waitLimitMs) {
  let limit;
  const late = new Promise((resolve) => { limit = setTimeout(() => resolve(timedOut), limitMs); });
  const outcome = await Promise.race([waiting, late]).finally(() => clearTimeout(limit));
  if (outcome !== timedOut) return outcome;
  waiting.catch(() => {});
  const troubles = appTroublesOf(page);
  throw new Error(`${what}: not within ${limitMs} ms; the page stood at ${await whereThePageStands(page)}` +
    (troubles.length ? `\nIts app reported:\n${troubles.join('\n')}` : ''));
}

// Waits until the host has handled every event the page sent so far, and answers how many
// frames the page has applied.
export const answeredPing = (page) => within(page, 'the answer to a ping', page.evaluate(() => window.__quorvel.ping()));

// What a wait that failed saw of the page: its pings, frames and colour scheme, whether it is
// shown, and the motions still playing; or that the page itself did not answer.
async function whereThePageStands(page) {
  let limit;
  const silence = new Promise((resolve) => {
    limit = setTimeout(() => resolve('(nothing: the page did not answer within 10 s)'), 10_000);
  });
  const seen = page.evaluate(() => {
    const describe = (element) => (element ? `${element.tagName.toLowerCase()}.${[...element.classList].join('.')}` +
      `[${element.getAttribute('aria-label') ?? element.closest('[data-id]')?.getAttribute('data-id') ?? ''}]` : 'none');
    const stats = window.__quorvel;
    return JSON.stringify({
      pings: stats?.pingsWaiting(),
      frames: stats?.frames,
      patches: stats?.patches,
      sinceLastPatchMs: stats ? Math.round(performance.now() - stats.lastPatchAt) : null,
      scheme: document.querySelector('#q-root')?.getAttribute('data-scheme'),
      prefersDark: matchMedia('(prefers-color-scheme: dark)').matches,
      visibility: document.visibilityState,
      timelineMs: document.timeline.currentTime,
      motions: document.getAnimations().slice(0, 12).map((animation) => {
        const timing = animation.effect?.getComputedTiming();
        return {
          id: animation.id || animation.animationName || animation.transitionProperty || animation.constructor.name,
          state: animation.playState, pending: animation.pending, at: animation.currentTime,
          iterations: timing?.iterations, ends: timing?.endTime, target: describe(animation.effect?.target),
          parked: Boolean(animation.effect?.target?.closest('.tab-parked')),
        };
      }),
    });
  }).catch((error) => `(nothing: ${error.message})`);
  try {
    return await Promise.race([seen, silence]);
  } finally {
    clearTimeout(limit);
  }
}

// Waits until the page has applied every frame the host sent for what was done so far.
// The pointer is moved out of the way first, so no label slides out under it while the screen is read.
// After each frame it applies, the page tells the host what it measured and what came into
// sight, and the host may answer with another frame: the page has settled once a ping's answer,
// and the two animation frames after it, leave it with nothing more to send and no new frame.
// Then it waits for the motions that end (a sheet sliding in), not for those that repeat for ever,
// nor for those in a parked tab's screen, which the browser plays only once it is shown again.
export async function settled(page) {
  await within(page, 'the pointer moved out of the way', page.mouse.move(0, 0));
  const deadline = Date.now() + waitLimitMs;
  const quiet = () => page.evaluate(async () => {
    const stats = window.__quorvel;
    await stats.ping();
    const answered = { sent: stats.pingsWaiting().sent, frames: stats.frames };
    await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
    return stats.pingsWaiting().sent === answered.sent && stats.frames === answered.frames;
  });
  await within(page, 'a ping answered with nothing more to send or draw', (async () => {
    while (!(await quiet())) {
      if (Date.now() > deadline) throw new Error(`the page kept telling the host or drawing for ${waitLimitMs} ms; it stood at ${await whereThePageStands(page)}`);
    }
  })());
  await within(page, 'the end of the motions that end', page.evaluate(() => Promise.all(document.getAnimations()
    .filter((animation) => animation.effect?.getTiming().iterations !== Infinity && !animation.effect?.target?.closest('.tab-parked'))
    .map((animation) => animation.finished.catch(() => {})))));
}
