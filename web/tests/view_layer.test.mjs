// End-to-end tests of the view layer: the real host, the real page, headless Chromium.
import assert from 'node:assert/strict';
import http from 'node:http';
import { after, before, describe, test } from 'node:test';
import { openPage, refusalsAfter, startBrowser, startHost } from './fixture.mjs';
import { answeredPing, settled } from './page_waits.mjs';

const byLabel = (label) => `[aria-label="${label}"]`;

describe('the view layer in a browser', () => {
  let host;
  let browser;
  before(async () => {
    host = await startHost();
    browser = await startBrowser();
  });
  after(async () => {
    await browser?.stop();
    await host?.stop();
  });

  test('a tap changes state and the page is patched in place', async () => {
    const page = await openPage(browser, host.address);
    const before = await page.textContent(byLabel('tap count'));
    const count = Number(before.match(/\d+/)[0]);
    await page.evaluate((selector) => { document.querySelector(selector).marked = 'yes'; }, byLabel('count'));
    await page.click(byLabel('count'));
    await page.waitForFunction((expected) => shownText().includes(expected), `Taps: ${count + 1}`);
    // The button is the same element: the patch changed the text, not the tree around it.
    assert.equal(await page.$eval(byLabel('count'), (button) => button.marked), 'yes');
    await page.close();
  });

  test('views a frame left unchanged stay as they were, and one the page lost comes back whole', async () => {
    const page = await openPage(browser, host.address);
    const taps = async () => Number((await page.textContent(byLabel('tap count'))).match(/\d+/)[0]);
    const tapCount = async () => {
      const expected = `Taps: ${(await taps()) + 1}`;
      await page.click(byLabel('count'));
      await page.waitForFunction((text) => shownText().includes(text), expected);
    };
    await page.evaluate((selector) => { document.querySelector(selector).marked = 'yes'; }, byLabel('digits'));
    await tapCount();
    // The field and the buttons did not change: the frame left them as they were, contents and all.
    assert.equal(await page.$eval(byLabel('digits'), (field) => field.marked), 'yes');
    assert.equal(await page.textContent(byLabel('count')), 'Count');
    assert.equal(await page.textContent(byLabel('show sheet')), 'Show sheet');
    assert.equal(await page.locator('[data-keep]').count(), 0);

    // A view gone from the page (here removed by hand) cannot be kept: the page asks for all of it again.
    await page.evaluate((selector) => document.querySelector(selector).remove(), byLabel('show sheet'));
    await tapCount();
    await page.waitForFunction((selector) => document.querySelector(selector)?.textContent === 'Show sheet', byLabel('show sheet'));
    assert.equal(await page.locator('[data-keep]').count(), 0);
    await page.close();
  });

  test('a press is the tap of the view it began on, wherever a frame moved that view before the release', async () => {
    const page = await openPage(browser, host.address);
    const taps = async () => Number((await page.textContent(byLabel('tap count'))).match(/\d+/)[0]);
    const pressWhile = async (change, releaseOffset = 0) => {
      const box = await page.locator(byLabel('count')).boundingBox();
      const [x, y] = [box.x + box.width / 2, box.y + box.height / 2];
      await page.mouse.move(x, y);
      await page.mouse.down();
      await page.evaluate(change, byLabel('count'));
      if (releaseOffset) await page.mouse.move(x, y + releaseOffset);
      await page.mouse.up();
      await page.evaluate((selector) => { document.querySelector(selector).style.transform = ''; }, byLabel('count'));
      await answeredPing(page);
    };
    const before = await taps();
    const refused = host.log.filter((line) => line.includes('refused')).length;
    // The button slides away under a still pointer: the release lands on its neighbour.
    await pressWhile((selector) => { document.querySelector(selector).style.transform = 'translateY(-60px)'; });
    assert.equal(await taps(), before + 1);
    // The button is drawn again as a new element: the browser gives no click at all.
    await pressWhile((selector) => { const button = document.querySelector(selector); button.replaceWith(button.cloneNode(true)); });
    assert.equal(await taps(), before + 2);
    // A pointer that moved off the button before the release taps nothing, as on the platform.
    await pressWhile(() => {}, 60);
    assert.equal(await taps(), before + 2);
    assert.deepEqual(await refusalsAfter(host, refused, 0), []);
    await page.close();
  });

  test('a field whose setter filters keeps every keystroke and the caret', async () => {
    const page = await openPage(browser, host.address);
    const field = `${byLabel('digits')} input, input${byLabel('digits')}, ${byLabel('digits')} .tf`;
    await page.click(field);
    await page.keyboard.type('12a34b56', { delay: 0 });
    await page.waitForFunction(() => shownText().includes('Code: 123456'));
    await answeredPing(page);
    assert.equal(await page.inputValue(field), '123456');
    assert.deepEqual(await page.$eval(field, (input) => [input.selectionStart, input.selectionEnd, document.activeElement === input]), [6, 6, true]);

    await page.$eval(field, (input) => input.setSelectionRange(2, 2));
    await page.keyboard.type('9x', { delay: 0 });
    await page.waitForFunction(() => shownText().includes('Code: 1293456'));
    await answeredPing(page);
    assert.equal(await page.inputValue(field), '1293456');
    assert.deepEqual(await page.$eval(field, (input) => [input.selectionStart, document.activeElement === input]), [3, true]);
    await page.close();
  });

  test('a sheet opens and dragging it down dismisses it', async () => {
    const page = await openPage(browser, host.address);
    await page.click(byLabel('show sheet'));
    await page.waitForSelector('.sheet .grabber');
    await page.waitForFunction(() => shownText().includes('Sheet open'));
    // Dragged once it has come up, as a person would: a grabber caught while it still slides moves away from the pointer.
    await page.waitForFunction(() => document.getAnimations()
      .every((animation) => animation.playState !== 'running' || animation.effect?.getTiming().iterations === Infinity));
    const grabber = await page.$('.sheet .grabber');
    const box = await grabber.boundingBox();
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
    await page.mouse.down();
    for (let step = 1; step <= 10; step += 1) await page.mouse.move(box.x + box.width / 2, box.y + step * 40);
    await page.mouse.up();
    await page.waitForFunction(() => shownText().includes('Sheet closed'));
    await page.waitForFunction(() => document.getElementById('q-layer').children.length === 0);
    await page.close();
  });

  test('a measured size settles without another render', async () => {
    const page = await openPage(browser, host.address);
    await page.waitForFunction(() => shownText().includes('Measured 150x40'));
    const first = await answeredPing(page);
    const second = await answeredPing(page);
    // Only the ping's own frame came between the two: no measurement went round again.
    assert.equal(second - first, 1);
    await page.close();
  });

  test('a view hears its frame in the window when it moves without resizing', async () => {
    const page = await openPage(browser, host.address);
    const left = await page.$eval(byLabel('framed'), (box) => Math.round(box.getBoundingClientRect().left));
    await page.waitForFunction((expected) => shownText().includes(expected), `Framed at ${left},160`);
    await page.click(byLabel('indent'));
    await page.waitForFunction((expected) => shownText().includes(expected), `Framed at ${left + 40},160`);
    await page.click(byLabel('indent'));
    await page.waitForFunction((expected) => shownText().includes(expected), `Framed at ${left},160`);
    await page.close();
  });

  test('a removed view plays its exit transition before it goes', async () => {
    const page = await openPage(browser, host.address);
    if (!(await page.$('[data-id$="/#banner"]'))) {
      await page.click(byLabel('toggle banner'));
      await page.waitForSelector('#q-app [data-id$="/#banner"]');
      await page.waitForFunction(() => document.getElementById('q-exit').children.length === 0);
    }
    await page.click(byLabel('toggle banner'));
    await page.waitForFunction(() => !document.querySelector('#q-app [data-id$="/#banner"]'));
    const leaving = await page.$eval('#q-exit', (exitLayer) => {
      const copy = exitLayer.querySelector('.exiting');
      return copy && { text: copy.textContent, running: copy.getAnimations().length };
    });
    assert.deepEqual(leaving, { text: 'Banner', running: 1 });
    await page.waitForFunction(() => document.getElementById('q-exit').children.length === 0);
    await page.close();
  });

  // The browser plays nothing in a parked tab's screen (content-visibility: hidden), yet a style
  // read there starts its transitions: a switch's colour after the scheme changed stays "finished"
  // and never ends while the screen is parked, and a wait for it never returned.
  test('a settled page has played the motions that end, and none in a parked screen holds it', async () => {
    const page = await openPage(browser, host.address);
    await page.evaluate(() => {
      const parked = document.createElement('div');
      parked.className = 'tab-parked';
      parked.innerHTML = '<input type="checkbox" style="transition: background-color 0.2s; background-color: white">';
      document.getElementById('q-app').appendChild(parked);
      const toggle = parked.firstChild;
      getComputedStyle(toggle).backgroundColor;
      toggle.style.backgroundColor = 'black';
      getComputedStyle(toggle).backgroundColor;
      window.parkedMotion = { ended: false, motion: toggle.getAnimations()[0] };
      window.parkedMotion.motion?.finished.then(() => { window.parkedMotion.ended = true; });
      window.shownMotion = document.querySelector('[aria-label="count"]').animate([{ opacity: 0.2 }, { opacity: 1 }], { duration: 300 });
    });
    await settled(page);
    assert.deepEqual(await page.evaluate(() => ({
      shown: window.shownMotion.playState, parkedStarted: Boolean(window.parkedMotion.motion), parkedEnded: window.parkedMotion.ended,
    })), { shown: 'finished', parkedStarted: true, parkedEnded: false });
    await page.close();
  });

  test('bad input is refused and logged once, and changes nothing', async () => {
    const page = await openPage(browser, host.address);
    const taps = await page.textContent(byLabel('tap count'));
    const refusalsBefore = host.log.filter((line) => line.includes('refused')).length;
    const messages = [
      'not json',
      '{"type":"tap","seq":1,"id":"r/nowhere"}',
      '{"type":"explode","seq":2}',
      '{"type":"input","seq":3,"id":"r/b/b/bt1","value":"x"}',
      '{"type":"tap"}',
    ];
    await page.evaluate(async (sent) => {
      const socket = new WebSocket(new URL('ws', location.href).href.replace('http', 'ws'));
      await new Promise((resolve) => socket.addEventListener('open', resolve));
      socket.send(JSON.stringify({ type: 'device', seq: 0, w: 390, h: 844 }));
      for (const message of sent) socket.send(message);
      socket.send(JSON.stringify({ type: 'ping', seq: 99 }));
      await new Promise((resolve) => socket.addEventListener('message', (event) => {
        if (JSON.parse(event.data).ack === 99) resolve();
      }));
      socket.close();
    }, messages);
    const status = (options) => new Promise((resolve, reject) => {
      const request = http.request(options, (response) => { response.resume(); resolve(response.statusCode); });
      request.on('upgrade', (response, socket) => { socket.destroy(); resolve(response.statusCode); });
      request.on('error', reject);
      request.end();
    });
    const url = new URL(host.address);
    const upgrade = { Connection: 'Upgrade', Upgrade: 'websocket', 'Sec-WebSocket-Version': '13', 'Sec-WebSocket-Key': 'dGhlIHNhbXBsZSBub25jZQ==' };
    assert.equal(await status({ host: url.hostname, port: url.port, path: '/wrong-token/' }), 404);
    assert.equal(await status({ host: url.hostname, port: url.port, path: url.pathname, headers: { Host: `evil.example:${url.port}` } }), 403);
    assert.equal(await status({ host: url.hostname, port: url.port, path: `${url.pathname}ws`, headers: { ...upgrade, Origin: 'http://evil.example' } }), 403);
    assert.equal(await status({ host: url.hostname, port: url.port, path: `${url.pathname}ws`, headers: { ...upgrade, Origin: url.origin } }), 101);

    const refusals = await refusalsAfter(host, refusalsBefore, messages.length + 3);
    assert.equal(refusals.length, messages.length + 3, refusals.join('\n'));
    // The page still works and its state is as it was.
    assert.equal(await page.textContent(byLabel('tap count')), taps);
    await page.click(byLabel('count'));
    await page.waitForFunction((previous) => document.querySelector('[aria-label="tap count"]').textContent !== previous, taps);
    await page.close();
  });
});
