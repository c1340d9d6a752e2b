// End-to-end tests of the kit's fields on the gallery's "fields" screen: the time
// field's clamping and tidying when its box is left, the text field's focus and
// border, and the colour-theme picker recolouring the page at once.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { openPage, startBrowser, startHost } from './fixture.mjs';
import { answeredPing } from './page_waits.mjs';

const byLabel = (label) => `[aria-label="${label}"]`;
const hourBox = `${byLabel('start time')} input.tf >> nth=0`;
const preview = `${byLabel('current preview')} [aria-hidden="true"]`;
function previewColours(drawn) {
  const open = [...drawn.querySelectorAll('.t')].find((text) => text.textContent === 'Open');
  return [getComputedStyle(drawn).backgroundColor, getComputedStyle(open).backgroundColor].join(' ');
}

describe('the kit fields in a browser', () => {
  let host;
  let browser;
  let page;
  before(async () => {
    host = await startHost(['--screen', 'fields']);
    browser = await startBrowser({ width: 390, height: 1600 });
    page = await openPage(browser, host.address);
  });
  after(async () => {
    await page?.close();
    await browser?.stop();
    await host?.stop();
  });
  const shows = (text) => page.waitForFunction((expected) => shownText().includes(expected), text);
  // The preview's page colour and its "Open" button's colour, once they settle on `expected`.
  const previewShows = async (expected) => {
    const read = () => page.$eval(preview, previewColours);
    for (let tries = 0; tries < 100 && (await read()) !== expected; tries += 1) await page.waitForTimeout(50);
    assert.equal(await read(), expected);
  };

  test('typing 99 into the hour box writes 23 at once and shows it when the box is left', async () => {
    const hour = page.locator(hourBox);
    await hour.click();
    // The caret takes the control tint, the standard theme's coral accent.
    assert.equal(await hour.evaluate((box) => getComputedStyle(box).caretColor), 'rgb(255, 107, 74)');
    await hour.fill('');
    await hour.pressSequentially('99');
    await shows('Start is 23:30');
    await answeredPing(page);
    assert.equal(await hour.inputValue(), '99');
    // Tab moves on to the minute box, which leaves the hour box.
    await page.keyboard.press('Tab');
    await page.waitForFunction((selector) => document.querySelector(selector).value === '23',
      `${byLabel('start time')} input.tf`);
    assert.equal(await page.locator(`${byLabel('start time')} input.tf >> nth=1`).inputValue(), '30');
  });

  test('a click in the text field reaches it through the border, which then shows focus shows focus, then invalid text', async () => {
    const field = page.locator(byLabel('Email'));
    const border = () => field.evaluate((box) => getComputedStyle(box.querySelector('.att-ov > .shp')).boxShadow);
    assert.match(await border(), /rgba\(10, 10, 15, 0\.08\)/);
    const box = await field.boundingBox();
    await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
    await page.waitForFunction((selector) => document.activeElement === document.querySelector(`${selector} input`), byLabel('Email'));
    await answeredPing(page);
    assert.match(await border(), /rgb\(255, 107, 74\)/);
    await page.keyboard.type('ana@');
    await answeredPing(page);
    assert.match(await border(), /rgb\(229, 72, 77\)/);
    await page.keyboard.type('uni.pt');
    await answeredPing(page);
    assert.match(await border(), /rgb\(255, 107, 74\)/);
  });

  test('picking "High contrast" in a dark page recolours the preview at once', async () => {
    await page.emulateMedia({ colorScheme: 'dark' });
    // The standard theme in dark appearance, with the coral accent.
    await previewShows('rgb(11, 11, 11) rgb(255, 107, 74)');
    await page.click(byLabel('High contrast'));
    await shows('Pure black and white');
    await previewShows('rgb(0, 0, 0) rgb(255, 214, 10)');
    assert.equal(await page.$eval(byLabel('High contrast'), (card) => card.getAttribute('aria-selected')), 'true');
  });
});

describe('the kit marks in a browser', () => {
  let host;
  let browser;
  let page;
  before(async () => {
    host = await startHost(['--screen', 'marks']);
    browser = await startBrowser({ width: 390, height: 1000 });
    page = await openPage(browser, host.address);
  });
  after(async () => {
    await page?.close();
    await browser?.stop();
    await host?.stop();
  });
  const box = (selector) => page.$eval(selector, (element) => element.getBoundingClientRect().toJSON());

  test('the avatar ring lies 4 points outside the avatar without moving it', async () => {
    const avatar = await box(`${byLabel('ringed avatar')} .t`);
    const ring = await box(`${byLabel('ringed avatar')} .att-ov > .shp`);
    assert.deepEqual([avatar.width, avatar.height], [40, 40]);
    assert.deepEqual([ring.x, ring.y, ring.width, ring.height], [avatar.x - 4, avatar.y - 4, 48, 48]);
    assert.deepEqual((await box(byLabel('ringed avatar'))).height, 40);
  });

  test('the underline is 70 % of its title in whole pixels, 2 high and 1 below it', async () => {
    const line = await page.$eval('.seg-ul', (title) => {
      const after = getComputedStyle(title, '::after');
      return { title: title.getBoundingClientRect().toJSON(), width: after.width, height: after.height, top: after.top };
    });
    assert.equal(await page.$eval('.seg-ul', (title) => title.textContent), 'Wed');
    assert.equal(line.width, `${Math.round(line.title.width * 0.7)}px`);
    assert.equal(line.height, '2px');
    assert.equal(line.top, `${line.title.height + 1}px`);
  });

  test('the empty state draws its symbol over its tile', async () => {
    const symbol = await box('.sym');
    const hit = await page.evaluate(([x, y]) => document.elementFromPoint(x, y).closest('.sym') !== null,
      [symbol.x + symbol.width / 2, symbol.y + symbol.height / 2]);
    assert.equal(hit, true);
  });
});
