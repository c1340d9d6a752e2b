// Reading the widget board in headless Chromium: the placed widgets' texts, waits for what
// one of them shows, the texts that reach past their frame, and pictures of the board.
import { eventually } from './page_waits.mjs';

const defaultTimeout = 60_000;

// The texts of the placed widgets of `name`, in board order.
export const widgetTexts = (page, name) => page.$$eval(`[aria-label="${name} widget"]`, (views) => views.map((view) => view.textContent));

// Waits until the `index`th placed widget of `name` shows every one of `texts`.
export async function showsAll(page, name, index, texts, timeout = defaultTimeout) {
  await eventually(async () => (await widgetTexts(page, name))[index] ?? '', (text) => texts.every((each) => text.includes(each)),
    `${name} ${index} showing ${texts.join(', ')}`, timeout);
}

// Waits until the `index`th placed widget of `name` shows none of `texts`.
export async function showsNone(page, name, index, texts, timeout = defaultTimeout) {
  await eventually(async () => (await widgetTexts(page, name))[index] ?? '', (text) => texts.every((each) => !text.includes(each)),
    `${name} ${index} without ${texts.join(', ')}`, timeout);
}

// The placed widgets' texts that reach past their widget's frame.
export const overflowing = (page) => page.evaluate(() => [...document.querySelectorAll('[aria-label$=" widget"]')].flatMap((view) => {
  const frame = view.getBoundingClientRect();
  return [...view.querySelectorAll('.t')].filter((text) => {
    const box = text.getBoundingClientRect();
    return box.width > 0 && (box.left < frame.left - 1 || box.right > frame.right + 1 || box.top < frame.top - 1 || box.bottom > frame.bottom + 1);
  }).map((text) => `${view.getAttribute('aria-label')}: ${text.textContent}`);
}));

// With QUORVEL_SCREENSHOTS set, the placed widgets are kept there to be looked at, one picture each.
export async function keepScreenshot(page, name) {
  if (!process.env.QUORVEL_SCREENSHOTS) return;
  const placed = page.locator('[aria-label$=" widget"]');
  for (let index = 0; index < await placed.count(); index += 1) {
    await placed.nth(index).scrollIntoViewIfNeeded();
    await placed.nth(index).screenshot({ path: `${process.env.QUORVEL_SCREENSHOTS}/${name}-${index}.png` });
  }
}

// With QUORVEL_SCREENSHOTS set, each placed widget in each rendering mode is kept there to be looked at.
export async function keepScreenshots(page, name) {
  if (!process.env.QUORVEL_SCREENSHOTS) return;
  for (const [mode, title] of [['Full colour', 'full'], ['Accented', 'accented'], ['Vibrant', 'vibrant']]) {
    await page.getByText(mode, { exact: true }).click();
    const placed = page.locator('[aria-label$=" widget"]');
    for (let index = 0; index < await placed.count(); index += 1) {
      await placed.nth(index).scrollIntoViewIfNeeded();
      await placed.nth(index).screenshot({ path: `${process.env.QUORVEL_SCREENSHOTS}/${name}-${title}-${index}.png` });
    }
  }
  await page.getByText('Full colour', { exact: true }).click();
}
