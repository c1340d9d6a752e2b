import { appTroublesOf } from './app_harness.mjs';

// Waiting for the page in headless Chromium: a text shown, with the page's own text and what
// its app refused in the message on a timeout, so a run that failed under load says where the
// page stood.
export async function waitForText(page, text, timeout) {
  try {
    await page.waitForFunction((expected) => document.body.textContent.includes(expected), text, { timeout });
  } catch (error) {
    error.message += `\nThe page showed: ${await page.evaluate(() => document.body.innerText)}`;
    const troubles = appTroublesOf(page);
    if (troubles.length) error.message += `\nIts app reported:\n${troubles.join('\n')}`;
    throw error;
  }
}
