// End-to-end tests of how texts fit the room a screen gives them: line limits, shrinking
// down to a factor before truncating, truncation with an ellipsis, ideal sizes, and fitting
// done once per text and room rather than on every frame.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { openPage, startBrowser, startHost } from './fixture.mjs';

describe('texts fitted to their room', () => {
  let host;
  let browser;
  let page;
  before(async () => {
    host = await startHost(['--screen', 'texts']);
    browser = await startBrowser({ width: 390, height: 844 });
    page = await openPage(browser, host.address);
    await page.waitForSelector('[aria-label="ticks"]');
    // Fitted in the page's own fonts, which the page fits again once they have come.
    await page.evaluate(() => document.fonts.ready);
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
  });
  after(async () => {
    await page?.close();
    await browser?.stop();
    await host?.stop();
  });

  // What the text labelled `label` (or the text in the view so labelled) looks like: its size,
  // its lines, whether it is cut, and whether it stays within the box it stands in.
  const textIn = (label) => page.$eval(`[aria-label="${label}"]`, (labelled) => {
    const text = labelled.matches('.t') ? labelled : labelled.querySelector('.t');
    const style = getComputedStyle(text);
    const box = text.parentElement.getBoundingClientRect();
    const own = text.getBoundingClientRect();
    const lineHeight = parseFloat(style.lineHeight) || parseFloat(style.fontSize) * 1.25;
    return {
      fontSize: parseFloat(style.fontSize),
      lines: Math.round(own.height / lineHeight),
      cut: text.scrollWidth > text.clientWidth + 0.5 || text.scrollHeight > text.clientHeight + 0.5,
      insideFrame: own.left >= box.left - 0.5 && own.right <= box.right + 0.5,
      ellipsis: style.textOverflow === 'ellipsis' || style.webkitLineClamp !== 'none',
    };
  });

  const cases = [
    // A week card's subject: the longest word shrinks to fit, the text stays within two lines.
    { label: 'two lines', lines: [2, 2], size: [15 * 0.7, 14.99], cut: false },
    // Today's start time: shrinks to fit on its line before anything is cut.
    { label: 'start time', lines: [1, 1], size: [13 * 0.8, 12.99], cut: false },
    { label: 'one line', lines: [1, 1], size: [17, 17], cut: true },
    { label: 'three lines', lines: [3, 3], size: [17, 17], cut: true },
    // An unbroken word wider than its room even at the smallest size is broken there.
    { label: 'unbroken word', lines: [1, 2], size: [17 * 0.7, 17 * 0.7], cut: true },
    { label: 'long subject', lines: [1, 1], size: [17, 17], cut: true },
  ];
  for (const { label, lines, size, cut } of cases) {
    test(`"${label}" keeps to its frame, at ${lines.join(' to ')} lines and ${size.map((value) => value.toFixed(1)).join(' to ')} px`, async () => {
      const shown = await textIn(label);
      assert.ok(shown.insideFrame, `${label} reaches past its frame`);
      assert.ok(shown.lines >= lines[0] && shown.lines <= lines[1], `${label} has ${shown.lines} lines`);
      assert.ok(shown.fontSize >= size[0] - 0.05 && shown.fontSize <= size[1] + 0.05, `${label} is set at ${shown.fontSize} px`);
      assert.equal(shown.cut, cut, `${label} ${shown.cut ? 'is' : 'is not'} cut`);
      if (cut) assert.ok(shown.ellipsis, `${label} is cut without an ellipsis`);
    });
  }

  test('in a row the long text gives way and the short ones beside it stay whole', async () => {
    const texts = await page.$$eval('[aria-label="row"] .t', (elements) => elements.map((text) => ({
      text: text.textContent.slice(0, 12), cut: text.scrollHeight > text.clientHeight + 0.5, right: text.getBoundingClientRect().right,
    })));
    const row = await page.$eval('[aria-label="row"]', (element) => element.getBoundingClientRect().right);
    assert.deepEqual(texts.map((text) => text.cut), [false, false, true], JSON.stringify(texts));
    assert.ok(texts.every((text) => text.right <= row + 0.5), 'the row holds its texts');
  });

  test('a box sized to a long text keeps to the column it stands in', async () => {
    const [pill, column] = await page.$eval('[aria-label="pill"]', (element) => [element.getBoundingClientRect().width, element.parentElement.getBoundingClientRect().width]);
    assert.ok(pill <= column + 0.5, `the pill is ${pill} px wide in a column of ${column} px`);
  });

  test('a text at its ideal size is never cut, whatever room its row has', async () => {
    const text = await page.$eval('[aria-label="ideal size"] .t', (element) => ({ scroll: element.scrollWidth, client: element.clientWidth }));
    assert.ok(text.scroll <= text.client, `the text needs ${text.scroll} px and shows ${text.client} px`);
  });

  test('a frame that leaves every text as it was fits none of them again', async () => {
    const fittedBefore = await page.evaluate(() => window.__quorvel.textsFitted);
    assert.ok(fittedBefore >= 3, `only ${fittedBefore} texts were fitted at all`);
    for (let tick = 1; tick <= 3; tick += 1) {
      await page.click('[aria-label="tick"]');
      await page.waitForFunction((expected) => document.querySelector('[aria-label="ticks"]').textContent === expected, `Ticks ${tick}`);
    }
    assert.equal(await page.evaluate(() => window.__quorvel.textsFitted), fittedBefore);
    assert.equal((await textIn('two lines')).cut, false);
  });

  const sizeAt = async (width) => {
    await page.setViewportSize({ width, height: 844 });
    await page.waitForFunction((room) => document.querySelector('[aria-label="follows window"]').clientWidth === room, width - 40);
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
    return textIn('follows window');
  };

  test('a text is fitted again when its room changes, smaller and larger', async () => {
    const phone = await sizeAt(390);
    assert.ok(phone.fontSize < 17 && !phone.cut, `at 390 px the title is set at ${phone.fontSize} px, ${phone.cut ? '' : 'not '}cut`);
    const desktop = await sizeAt(1440);
    assert.equal(desktop.fontSize, 17);
    assert.equal(desktop.cut, false);
    const again = await sizeAt(390);
    assert.ok(Math.abs(again.fontSize - phone.fontSize) < 0.1, `back at 390 px the title is set at ${again.fontSize} px`);
  });

  test('a text fitted again in a room it had before takes the size found then, without measuring it', async () => {
    const counts = () => page.evaluate(() => ({ fitted: window.__quorvel.textsFitted, measured: window.__quorvel.textsMeasured }));
    const phone = await sizeAt(390);
    await sizeAt(1440);
    const before = await counts();
    assert.ok(before.measured > 0 && before.measured <= before.fitted, `${before.measured} of ${before.fitted} fitted texts measured`);
    const again = await sizeAt(390);
    const after = await counts();
    assert.ok(after.fitted > before.fitted, 'the title was not fitted again in its narrower room');
    assert.equal(after.measured, before.measured, 'a text was measured again in a room it had been fitted in');
    assert.ok(Math.abs(again.fontSize - phone.fontSize) < 0.1, `back at 390 px the title is set at ${again.fontSize} px`);
    assert.equal(again.cut, false);
  });
});
