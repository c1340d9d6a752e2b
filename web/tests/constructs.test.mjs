// End-to-end tests of what the page handles itself: pinch, edge swipe, file drop,
// repeating animations, rolling digits, dark styling, the language report, and
// app-group files by URL.
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync, symlinkSync, writeFileSync } from 'node:fs';
import http from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { openPage, refusalsAfter, startBrowser, startHost } from './fixture.mjs';
import { answeredPing } from './page_waits.mjs';

const byLabel = (label) => `[aria-label="${label}"]`;

// A 1×1 PNG.
const dot = Buffer.from('iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==', 'base64');

describe('what the page handles itself', () => {
  let host;
  let browser;
  let page;
  let folder;
  before(async () => {
    folder = mkdtempSync(join(tmpdir(), 'quorvel-app-group-'));
    writeFileSync(join(folder, 'dot.png'), dot);
    writeFileSync(join(folder, '..secret'), 'not for the page');
    const outside = join(tmpdir(), `quorvel-outside-${process.pid}`);
    writeFileSync(outside, 'outside the folder');
    symlinkSync(outside, join(folder, 'link.png'));
    host = await startHost(['--screen', 'constructs', '--app-group', folder]);
    // A tall phone, so that every part of the screen is in view.
    browser = await startBrowser({ width: 390, height: 1400 });
    page = await openPage(browser, host.address);
  });
  after(async () => {
    await page?.close();
    await browser?.stop();
    await host?.stop();
    rmSync(folder, { recursive: true, force: true });
    rmSync(join(tmpdir(), `quorvel-outside-${process.pid}`), { force: true });
  });
  const shows = (text) => page.waitForFunction((expected) => shownText().includes(expected), text);

  test('two fingers pinch the view, and the end of the pinch is reported', async () => {
    await page.$eval(byLabel('zoom'), (box) => {
      const rect = box.getBoundingClientRect();
      const y = rect.top + rect.height / 2;
      const pointer = (type, id, x) => box.dispatchEvent(new PointerEvent(type, {
        pointerId: id, pointerType: 'touch', isPrimary: id === 1, clientX: x, clientY: y, bubbles: true, cancelable: true,
      }));
      pointer('pointerdown', 1, rect.left + 100);
      pointer('pointerdown', 2, rect.left + 140);
      pointer('pointermove', 2, rect.left + 180);
      pointer('pointerup', 2, rect.left + 180);
      pointer('pointerup', 1, rect.left + 100);
    });
    await shows('Zoom 2.00 ended');
  });

  test('a swipe from the leading edge goes back, and a tap inside the page still taps', async () => {
    const box = await page.$eval(byLabel('swipes'), (text) => text.getBoundingClientRect().toJSON());
    const y = box.y + box.height / 2;
    await page.mouse.move(5, y);
    await page.mouse.down();
    for (let x = 25; x <= 125; x += 25) await page.mouse.move(x, y);
    await page.mouse.up();
    await shows('Swipes 1, inner taps 0');
    // Too far from the edge: no swipe.
    await page.mouse.move(60, y);
    await page.mouse.down();
    await page.mouse.move(200, y, { steps: 4 });
    await page.mouse.up();
    await page.click(byLabel('inner'));
    await shows('Swipes 1, inner taps 1');
  });

  test('dropped files reach the view, and its highlight follows the drag', async () => {
    const drag = (type, files) => page.$eval(byLabel('drop zone'), (zone, [kind, list]) => {
      const transfer = new DataTransfer();
      for (const { name, type: mime, text } of list) transfer.items.add(new File([text], name, { type: mime }));
      zone.dispatchEvent(new DragEvent(kind, { dataTransfer: transfer, bubbles: true, cancelable: true }));
    }, [type, files]);
    const photo = [{ name: 'Poster.png', type: 'image/png', text: 'twelve bytes' }];
    await drag('dragenter', photo);
    await shows('Drop here now');
    await drag('drop', photo);
    await shows('Drop a photo; got Poster.png 12');
    // A text document is not taken: nothing changes.
    await drag('drop', [{ name: 'notes.txt', type: 'text/plain', text: 'x' }]);
    await answeredPing(page);
    assert.match(await page.textContent(byLabel('drop zone')), /got Poster\.png 12$/);
  });

  test('a repeating animation runs until a change without animation stops it', async () => {
    await page.click(byLabel('breathe'));
    const running = () => page.$eval(byLabel('glow'), (glow) => {
      const owner = glow.closest('[style*="opacity"]') || glow;
      return owner.getAnimations().filter((animation) => animation.id === 'q-repeat')
        .map((animation) => [animation.effect.getTiming().iterations, animation.effect.getTiming().direction]);
    });
    await page.waitForFunction((selector) => {
      const glow = document.querySelector(selector);
      const owner = glow.closest('[style*="opacity"]') || glow;
      return owner.getAnimations().some((animation) => animation.id === 'q-repeat');
    }, byLabel('glow'));
    assert.deepEqual(await running(), [[Infinity, 'alternate']]);
    await page.click(byLabel('rest'));
    await page.waitForFunction((selector) => {
      const glow = document.querySelector(selector);
      return !(glow.closest('[style*="opacity"]') || glow).getAnimations().length;
    }, byLabel('glow'));
  });

  test('a number rolls digit by digit when it changes', async () => {
    // The digits roll for a third of a second; what they were doing is noted the moment they appear.
    await page.$eval(byLabel('rolls'), (text) => {
      new MutationObserver((_, observer) => {
        const digits = [...text.querySelectorAll('.roll')];
        if (!digits.length) return;
        observer.disconnect();
        window.rolled = digits.map((digit) => [digit.textContent, digit.getAnimations().length]);
      }).observe(text, { childList: true });
    });
    await page.click(byLabel('roll'));
    await page.waitForFunction(() => window.rolled);
    const digits = await page.evaluate(() => window.rolled);
    assert.deepEqual(digits.filter(([character]) => /\d/.test(character)), [['7', 1]]);
    await page.waitForFunction((selector) => document.querySelector(selector).textContent === 'Rolls 7', byLabel('rolls'));
  });

  test('the page follows the dark appearance and reports it', async () => {
    await page.emulateMedia({ colorScheme: 'dark' });
    await shows('Scheme dark');
    assert.equal(await page.$eval('#q-root', (root) => [root.dataset.scheme, getComputedStyle(root).backgroundColor].join(' ')), 'dark rgb(0, 0, 0)');
    await page.emulateMedia({ colorScheme: 'light' });
    await shows('Scheme light');
    assert.equal(await page.$eval('#q-root', (root) => getComputedStyle(root).backgroundColor), 'rgb(255, 255, 255)');
  });

  test('the page reports the browser\'s preferred languages', async () => {
    const languages = await page.evaluate(() => navigator.languages.join(','));
    assert.notEqual(languages, '');
    await shows(`Languages ${languages}`);
  });

  test('oversized, malformed and misdirected file messages are refused and logged once each', async () => {
    const before = host.log.filter((line) => line.includes('refused')).length;
    const dropZone = await page.$eval(byLabel('drop zone'), (zone) => zone.closest('[data-drop]').getAttribute('data-id'));
    await page.evaluate(async (zoneId) => {
      const socket = new WebSocket(new URL('ws', location.href).href.replace('http', 'ws'));
      await new Promise((resolve) => socket.addEventListener('open', resolve));
      socket.send(JSON.stringify({ type: 'device', seq: 0, w: 390, h: 844 }));
      const message = (header, size) => {
        const encoded = new TextEncoder().encode(JSON.stringify(header));
        const bytes = new Uint8Array(4 + encoded.length + size);
        new DataView(bytes.buffer).setUint32(0, encoded.length);
        bytes.set(encoded, 4);
        return bytes;
      };
      const big = 26 * 1024 * 1024;
      socket.send(message({ type: 'files', seq: 1, id: zoneId, files: [{ name: 'huge.png', type: 'image/png', size: big }] }, big));
      socket.send(message({ type: 'files', seq: 2, id: zoneId, files: [{ name: 'a.png', type: 'image/png', size: 9 }] }, 3));
      socket.send(message({ type: 'files', seq: 3, id: 'r/nowhere', files: [{ name: 'a.png', type: 'image/png', size: 1 }] }, 1));
      socket.send(JSON.stringify({ type: 'ping', seq: 99 }));
      await new Promise((resolve) => socket.addEventListener('message', (event) => {
        if (JSON.parse(event.data).ack === 99) resolve();
      }));
      socket.close();
    }, dropZone);
    const refusals = await refusalsAfter(host, before, 3);
    assert.deepEqual(refusals.map((line) => line.replace(/.*refused: /, '')), [
      'files larger than the limit',
      'a malformed message from the page: the file message is shorter than its files',
      'no view with id "r/nowhere" is on screen',
    ]);
    assert.match(await page.textContent(byLabel('drop zone')), /got Poster\.png 12$/);
  });

  test('the camera takes a photo, and the file dialog opens from a tap', async () => {
    await page.click(byLabel('camera'));
    await page.waitForFunction(() => {
      const video = document.querySelector('.camera video');
      return video && !video.hidden && video.videoWidth > 0;
    });
    await page.click('.cam-shutter');
    await shows('photo image/jpeg with bytes');
    await page.waitForFunction(() => !document.querySelector('.camera'));

    const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.click(byLabel('choose'))]);
    await chooser.setFiles({ name: 'Timetable.png', mimeType: 'image/png', buffer: dot });
    await shows(`chose Timetable.png ${dot.length}`);
    await page.waitForFunction(() => !document.querySelector('input.importer'));
  });

  test('a measured layout puts its children where the screen places them once measured, and settles', async () => {
    await page.waitForFunction(() => document.querySelector('.ml.placed'));
    const first = await answeredPing(page);
    const second = await answeredPing(page);
    assert.equal(second - first, 1);
    const [row, ...slots] = await page.$$eval('.ml, .ml > .ml-slot', (parts) => parts.map((part) => part.getBoundingClientRect().toJSON()));
    assert.equal(slots.length, 3);
    // The fixture's staircase: each child 24 further right than the one before, and 8 below it.
    let top = row.top;
    slots.forEach((slot, index) => {
      assert.ok(Math.abs(slot.left - (row.left + 24 * index)) < 0.5, JSON.stringify({ row, slot, index }));
      assert.ok(Math.abs(slot.top - top) < 0.5, JSON.stringify({ row, slot, index }));
      top = slot.bottom + 8;
    });
    assert.ok(Math.abs(row.bottom - (top - 8)) < 0.5, JSON.stringify({ row, slots }));
    assert.equal(row.width, 350);
  });

  test('each view that fits shows the first variant that fits its width, the last when none does', async () => {
    const shown = await page.$$eval('.vtf', (views) => views.map((view) =>
      [...view.children].filter((variant) => getComputedStyle(variant).display !== 'none').map((variant) => variant.textContent)));
    assert.deepEqual(shown, [['Wednesday, March 4'], ['Wed, Mar 4'], ['3/4']]);
  });

  test('app routes open in the app and web addresses in a new tab', async () => {
    await page.click(byLabel('agenda link'));
    await shows('Route quorvel://calendar?day=2026-03-02');
    assert.ok(page.url().startsWith(host.address));
    const [tab] = await Promise.all([page.context().waitForEvent('page'), page.click(byLabel('partner'))]);
    assert.equal(tab.url(), `${host.address}style.css`);
    await tab.close();
  });

  test('a secondary click opens the context menu at the pointer, and an item acts', async () => {
    // Closed, the menu takes no room and no clicks.
    assert.equal(await page.isVisible(`${byLabel('message')} .ctx-pop`), false);
    const box = await page.$eval(byLabel('message'), (text) => text.getBoundingClientRect().toJSON());
    await page.mouse.click(box.x + 10, box.y + 5, { button: 'right' });
    const popup = await page.waitForSelector('.ctx-pop:not([hidden])');
    const place = await popup.boundingBox();
    assert.ok(Math.abs(place.x - (box.x + 10)) < 1 && Math.abs(place.y - (box.y + 5)) < 1, JSON.stringify(place));
    await page.click('.ctx-pop:not([hidden]) >> text=Report');
    await shows('Message, menu chose report');
    assert.equal(await page.isVisible(`${byLabel('message')} .ctx-pop`), false);
    // The host heard the menu close and builds its items no more.
    await page.waitForSelector(`${byLabel('message')} .ctx-pop`, { state: 'detached' });
    // Escape closes it as well.
    await page.mouse.click(box.x + 10, box.y + 5, { button: 'right' });
    await page.waitForSelector('.ctx-pop:not([hidden])');
    await page.keyboard.press('Escape');
    await page.waitForSelector(`${byLabel('message')} .ctx-pop`, { state: 'detached' });
  });

  test('app-group files are served by plain name only', async () => {
    const url = new URL(host.address);
    const get = (path) => new Promise((resolve, reject) => {
      http.get({ host: url.hostname, port: url.port, path: `${url.pathname}${path}` }, (response) => {
        const chunks = [];
        response.on('data', (chunk) => chunks.push(chunk));
        response.on('end', () => resolve({ status: response.statusCode, type: response.headers['content-type'], body: Buffer.concat(chunks) }));
      }).on('error', reject);
    });
    const shown = await get('app-group/dot.png');
    assert.deepEqual([shown.status, shown.type, shown.body.equals(dot)], [200, 'image/png', true]);
    assert.equal(await page.$eval(`${byLabel('app group image')}`, (image) => image.complete && image.naturalWidth), 1);
    const before = host.log.filter((line) => line.includes('refused')).length;
    for (const path of ['app-group/..%2F..%2Fetc%2Fpasswd', 'app-group/%2e%2e', 'app-group/link.png', 'app-group/missing.png', 'app-group/%zz'])
      assert.equal((await get(path)).status, 404, path);
    assert.equal((await refusalsAfter(host, before, 5)).length, 5);
  });
});
