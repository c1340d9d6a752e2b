// The desktop sidebar's offer of the phone app in headless Chromium with a pointer,
// against the real quorvel and backend: the tile, the panel with its QR code of the beta
// link (decoded here from what the page shows), copying the link, closing the panel, and
// hiding the tile for good.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import jsQR from 'jsqr';
import { openDevice, startBackend, startDevice } from './app_harness.mjs';

const desktop = { width: 1200, height: 800 };
const now = '2025-03-10T11:00:00Z';
const link = process.env.QUORVEL_BETA_INVITATION_URL;

const shows = (page, text) => page.waitForFunction((expected) => shownText().includes(expected), text);
const hides = (page, text) => page.waitForFunction((gone) => !shownText().includes(gone), text);

// The pixels of a PNG, drawn on a canvas of the page.
async function pixelsOf(page, png) {
  return page.evaluate(async (base64) => {
    const picture = new Image();
    picture.src = `data:image/png;base64,${base64}`;
    await picture.decode();
    const canvas = document.createElement('canvas');
    canvas.width = picture.width;
    canvas.height = picture.height;
    const drawing = canvas.getContext('2d');
    drawing.drawImage(picture, 0, 0);
    return { width: canvas.width, height: canvas.height, data: Array.from(drawing.getImageData(0, 0, canvas.width, canvas.height).data) };
  }, png.toString('base64'));
}

describe('the phone-app panel', () => {
  let backend;
  let device;
  let opened;
  before(async () => {
    assert.ok(link, 'QUORVEL_BETA_INVITATION_URL names the build setting');
    backend = await startBackend();
    device = await startDevice(backend, { signedInAs: 'grace@example.com', now });
    opened = await openDevice(device, desktop);
    await opened.browser.context.grantPermissions(['clipboard-read', 'clipboard-write']);
  });
  after(async () => {
    await opened?.browser.stop();
    await device?.dispose();
    await backend?.stop();
  });

  test('the tile opens a 560-wide panel whose QR code reads as the beta link', async () => {
    const { page } = opened;
    await shows(page, 'iPhone app');
    assert.equal(await page.locator('nav.sidebar').getByText('iPhone app').count(), 1, 'the tile sits in the sidebar');
    await page.getByText('iPhone app').click();
    await shows(page, 'Quorvel for iPhone');
    const widths = await page.getByText('Quorvel for iPhone').evaluate((title) => {
      const seen = [];
      for (let element = title; element; element = element.parentElement) seen.push(Math.round(element.getBoundingClientRect().width));
      return seen;
    });
    assert.ok(widths.includes(560), `no 560-wide card around the title: ${widths}`);
    await shows(page, link);

    const code = page.locator('[aria-label="QR code of the beta link"]');
    await code.waitFor();
    await page.waitForFunction(() => {
      const picture = document.querySelector('[aria-label="QR code of the beta link"] img, img[aria-label="QR code of the beta link"]');
      return picture && picture.complete && picture.naturalWidth > 0;
    });
    const box = await code.boundingBox();
    assert.equal(Math.round(box.width), 112);
    assert.equal(Math.round(box.height), 112);
    const shot = await page.screenshot({ clip: { x: box.x - 8, y: box.y - 8, width: box.width + 16, height: box.height + 16 } });
    const { width, height, data } = await pixelsOf(page, shot);
    const read = jsQR(Uint8ClampedArray.from(data), width, height);
    assert.ok(read, 'no QR code found in the picture the page shows');
    assert.equal(read.data, link);
  });

  test('"Copy link" puts the link on the clipboard and reads "Copied"; Escape or a click beside the card closes the panel', async () => {
    const { page } = opened;
    await page.getByText('Copy link').click();
    await shows(page, 'Copied');
    assert.equal(await page.evaluate(() => navigator.clipboard.readText()), link);
    await page.keyboard.press('Escape');
    await hides(page, 'Quorvel for iPhone');
    await page.getByText('iPhone app').click();
    await shows(page, 'Quorvel for iPhone');
    await shows(page, 'Copy link');
    // A click inside the card, on the App Store row, leaves the panel open: the copy after
    // it, handled in order, still finds its button.
    await page.getByText('See it on the App Store').click();
    await page.getByText('Copy link').click();
    await shows(page, 'Copied');
    // The backdrop spans the window, over the sidebar too: the sidebar's lower-left corner,
    // beside the tile that opened the panel, closes it.
    const sidebar = await page.locator('nav.sidebar').boundingBox();
    const corner = { x: sidebar.x + 3, y: sidebar.y + sidebar.height - 3 };
    const under = await page.evaluate(({ x, y }) => Boolean(document.elementFromPoint(x, y).closest('nav.sidebar')), corner);
    assert.equal(under, false, 'the sidebar lies above the backdrop at its lower-left corner');
    await page.mouse.click(corner.x, corner.y);
    await hides(page, 'Quorvel for iPhone');
  });

  test('the cross hides the tile for good, without opening the panel', async () => {
    await opened.page.locator('[aria-label="Hide this button"]').click();
    await hides(opened.page, 'iPhone app');
    assert.equal(await opened.page.getByText('Quorvel for iPhone').count(), 0);
    await opened.browser.stop();
    opened = null;
    await device.restart();
    opened = await openDevice(device, desktop);
    await shows(opened.page, 'Tutorial');
    assert.equal(await opened.page.locator('nav.sidebar').count(), 1);
    assert.equal(await opened.page.getByText('iPhone app').count(), 0);
  });
});
