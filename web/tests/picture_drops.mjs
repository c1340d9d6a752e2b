// Handing pictures to the app's photo input in headless Chromium, as a drag from the
// desktop or the photo library's file dialog would: a drop on the destination around a
// view's text, a file picked in the open dialog, the wait the photo input asks between two
// pictures, and a picture that holds nothing to read.
import assert from 'node:assert/strict';

// Drops one file (its bytes as Base64) on the drop destination around the view showing `text`.
export const drop = (page, text, file) => page.evaluate(([anchor, { name, type, base64 }]) => {
  const element = [...document.querySelectorAll('[data-drop] *')].find((node) => node.textContent === anchor);
  const bytes = Uint8Array.from(atob(base64), (character) => character.charCodeAt(0));
  const transfer = new DataTransfer();
  transfer.items.add(new File([bytes], name, { type }));
  element.dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
}, [text, file]);

// The photo input takes no picture within 1.5 s of the last one it took (a double
// delivery): a picture is handed over only once that much has passed since the app logged
// taking the one before, and counts as taken when the app logs it.
let lastDelivery = 0;
const delivered = (device) => device.log().split('PhotoInput: delivering').length;
async function handOver(device, file, give) {
  const wait = lastDelivery + 1_600 - Date.now();
  if (wait > 0) await new Promise((resume) => setTimeout(resume, wait));
  const before = delivered(device);
  await give();
  for (let attempt = 0; delivered(device) === before; attempt += 1) {
    assert.ok(attempt < 1_500, `the app did not take ${file.name}`);
    await new Promise((resume) => setTimeout(resume, 20));
  }
  lastDelivery = Date.now();
}
export const dropPicture = (page, device, text, file) => handOver(device, file, () => drop(page, text, file));

// Picks the file in the file dialog (Playwright's file chooser) the app has opened.
export const choosePicture = (chooser, device, { name, type, base64 }) => handOver(device, { name }, () =>
  chooser.setFiles({ name, mimeType: type, buffer: Buffer.from(base64, 'base64') }));

// A white picture with a few grey bars and nothing to read in it, drawn by the page.
export const blankPicture = (page) => page.evaluate(async () => {
  const canvas = new OffscreenCanvas(900, 600);
  const context = canvas.getContext('2d');
  context.fillStyle = '#fff';
  context.fillRect(0, 0, 900, 600);
  context.fillStyle = '#bbb';
  for (let bar = 0; bar < 4; bar += 1) context.fillRect(100, 100 + bar * 110, 700, 40);
  const bytes = new Uint8Array(await (await canvas.convertToBlob({ type: 'image/png' })).arrayBuffer());
  return { name: 'Wall.png', type: 'image/png', base64: btoa(String.fromCharCode(...bytes)) };
});
