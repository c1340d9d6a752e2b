// End-to-end test of the notification centre's surface in the page: the badge count
// as a chip in the window's corner and in the document title.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { openPage, startBrowser, startHost } from './fixture.mjs';

const byLabel = (label) => `[aria-label="${label}"]`;

describe('the notification overlay in a browser', () => {
  let host;
  let browser;
  before(async () => {
    host = await startHost(['--screen', 'notifications']);
    browser = await startBrowser();
  });
  after(async () => {
    await browser?.stop();
    await host?.stop();
  });

  test('the badge count shows in the title and as a chip that taps go through', async () => {
    const page = await openPage(browser, host.address);
    assert.equal(await page.title(), 'Quorvel');
    assert.equal(await page.$(byLabel('App badge: 3')), null);

    await page.click(byLabel('add 3'));
    await page.waitForFunction(() => document.title === '(3) Quorvel');
    const chip = await page.waitForSelector(byLabel('App badge: 3'));
    assert.equal((await chip.textContent()).trim(), '3');
    const box = await chip.boundingBox();
    const viewport = page.viewportSize();
    assert.ok(box.x + box.width > viewport.width - 40 && box.y < 40, `the chip sits in the top trailing corner: ${JSON.stringify(box)}`);

    // The chip lies over the button that adds; a click on it reaches the button.
    await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
    await page.waitForFunction(() => document.title === '(6) Quorvel');
    await page.waitForSelector(byLabel('App badge: 6'));

    await page.click(byLabel('clear badge'));
    await page.waitForFunction(() => document.title === 'Quorvel');
    await page.waitForFunction(() => !document.querySelector('[aria-label^="App badge"]'));
    await page.close();
  });
});
