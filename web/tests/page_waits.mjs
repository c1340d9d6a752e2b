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

// A ping the host does not answer within a minute fails the test with where the page's pings
// stand and what its app reported, instead of leaving it to the suite's time-out.
const pingLimitMs = 60_000;
async function answeredPing(page) {
  let limit;
  const unanswered = new Promise((resolve) => { limit = setTimeout(() => resolve(true), pingLimitMs); });
  const late = await Promise.race([page.evaluate(() => window.__quorvel.ping()).then(() => false), unanswered]);
  clearTimeout(limit);
  if (!late) return;
  const pings = await page.evaluate(() => window.__quorvel.pingsWaiting()).catch((error) => error.message);
  const troubles = appTroublesOf(page);
  throw new Error(`the host answered no ping within ${pingLimitMs} ms: ${JSON.stringify(pings)}` +
    (troubles.length ? `\nIts app reported:\n${troubles.join('\n')}` : ''));
}

// Waits until the page has applied every frame the host sent for what was done so far.
// The pointer is moved out of the way first, so no label slides out under it while the screen is read.
// Then it waits for the motions that end (a sheet sliding in), not for those that repeat for ever.
export async function settled(page) {
  await page.mouse.move(0, 0);
  await answeredPing(page);
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
  await page.evaluate(() => Promise.all(document.getAnimations()
    .filter((animation) => animation.effect?.getTiming().iterations !== Infinity)
    .map((animation) => animation.finished.catch(() => {}))));
}
