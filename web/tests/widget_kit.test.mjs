// The widget kit's views measured in Chromium, inside a widget root at widget sizes, at
// phone and desktop widths: labels keep their words and cut their notes, a panel keeps
// its height, stacked avatars overlap by their ring, an empty state sits in the middle,
// rings keep their size, a gap row spreads its two texts, and the busy bar places its
// segments by their minutes.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { openPage, startBrowser, startHost } from './fixture.mjs';

const sizes = [['phone', { width: 390, height: 844 }], ['desktop', { width: 1440, height: 900 }]];

// The page's boxes of the texts `wanted` inside the specimen named `name`, and the specimen's own box.
async function boxes(page, name, wanted) {
  return page.$eval(`[aria-label="${name}"]`, (specimen, texts) => {
    const box = (element) => {
      const rect = element.getBoundingClientRect();
      return { left: rect.left, top: rect.top, right: rect.right, bottom: rect.bottom, width: rect.width, height: rect.height };
    };
    const found = {};
    for (const text of texts) {
      const element = [...specimen.querySelectorAll('.t')].find((each) => each.textContent === text);
      found[text] = element ? { ...box(element), cut: element.scrollWidth > element.clientWidth + 0.5 } : null;
    }
    return { specimen: box(specimen), texts: found };
  }, wanted);
}

describe('the widget kit', () => {
  let host;
  before(async () => {
    host = await startHost();
  });
  after(async () => {
    await host?.stop();
  });

  for (const [width, viewport] of sizes) {
    test(`the kit's views keep their layout at ${width} width`, async () => {
      const browser = await startBrowser(viewport);
      try {
        const page = await openPage(browser, host.address);
        await page.locator('[aria-label="Glass"]').waitFor();
        if (process.env.QUORVEL_SCREENSHOTS) await page.screenshot({ path: `${process.env.QUORVEL_SCREENSHOTS}/widget-kit-${width}.png`, fullPage: true });

        const labels = await boxes(page, 'Labels', ['Agenda', '3 left tomorrow and after', 'Invites', '100']);
        assert.equal(labels.texts.Agenda.cut, false, 'the label keeps all its words');
        const note = labels.texts['3 left tomorrow and after'];
        assert.ok(note.right <= labels.specimen.right - 15 && note.width > 20, `the trailing note is cut to the margin: ${JSON.stringify(note)}`);
        assert.ok(labels.texts['100'].width > 18, 'the badge grows past its smallest width');
        assert.ok(labels.texts['100'].right <= labels.specimen.right - 15, 'the badge stays inside the content margin');

        const panel = await page.$eval('[aria-label="Panel"]', (specimen) => {
          const tile = [...specimen.querySelectorAll('*')].find((element) => element.getBoundingClientRect().height > 0
            && [...element.querySelectorAll('.t')].some((text) => text.textContent === 'Maths')
            && ![...element.querySelectorAll('.t')].some((text) => text.textContent === 'Later today'));
          let outer = tile;
          while (outer.parentElement && outer.parentElement !== specimen
            && ![...outer.parentElement.querySelectorAll('.t')].some((text) => text.textContent === 'Later today')) outer = outer.parentElement;
          return outer.getBoundingClientRect().height;
        });
        assert.equal(Math.round(panel), 44, 'a panel of equal heights has exactly that height');

        const avatars = await page.$eval('[aria-label="Avatars"]', (specimen) => {
          const monogram = (initials) => [...specimen.querySelectorAll('.t')].find((text) => text.textContent === initials);
          return ['AL', 'BO', 'CD', '+2'].map((initials) => monogram(initials)?.getBoundingClientRect().left ?? null);
        });
        assert.ok(avatars.every((left) => left !== null), JSON.stringify(avatars));
        for (let index = 1; index < avatars.length; index += 1) {
          assert.ok(Math.abs(avatars[index] - avatars[index - 1] - 18) < 0.75, `24-point avatars overlap by 6: ${JSON.stringify(avatars)}`);
        }

        // A text that may shrink starts from the size it was given.
        const tileLabel = await page.$eval('[aria-label="Avatars"]', (specimen) =>
          getComputedStyle([...specimen.querySelectorAll('.t')].find((text) => text.textContent === 'Mon')).fontSize);
        assert.equal(tileLabel, '8.4px');

        // Titles of a few lines wrap before they shrink or are cut.
        const title = await boxes(page, 'Labels', ['Linear algebra and analytic geometry']);
        const wrapped = title.texts['Linear algebra and analytic geometry'];
        assert.ok(wrapped.height > 24 && wrapped.right <= title.specimen.right - 15, `two lines inside the margin: ${JSON.stringify(wrapped)}`);

        const empty = await boxes(page, 'Empty', ['Nothing planned']);
        const middle = (empty.texts['Nothing planned'].left + empty.texts['Nothing planned'].right) / 2;
        assert.ok(Math.abs(middle - (empty.specimen.left + empty.specimen.right) / 2) < 1, 'the empty state is centred');

        const rows = await boxes(page, 'Rows', ['1h 30m free', '10:30 \u2013 12:00', 'Linear algebra', 'Now']);
        assert.ok(rows.texts['1h 30m free'].left < rows.texts['10:30 \u2013 12:00'].left - 100, 'the gap row spreads its texts');
        assert.ok(Math.abs(rows.texts['1h 30m free'].top - rows.texts['10:30 \u2013 12:00'].top) < 4, 'on one line');
        assert.ok(rows.texts.Now.right > rows.texts['Linear algebra'].right + 100, 'Now sits at the trailing edge');

        // A widget whose view is a component (the class glass) fills the widget inside its margin.
        const glass = await page.$eval('[aria-label="Glass"]', (specimen) => Math.max(...[...specimen.querySelectorAll('.shp')]
          .filter((shape) => shape.style.background.includes('gradient')).map((shape) => shape.getBoundingClientRect().width)));
        assert.equal(Math.round(glass), 138);

        const rings = await page.$eval('[aria-label="Rings"]', (specimen) => [...specimen.querySelectorAll('svg')]
          .map((svg) => Math.round(svg.getBoundingClientRect().width)).filter((size) => size > 0));
        assert.ok(rings.includes(64) && rings.includes(40), `rings keep their sizes: ${rings}`);
        // The countdown in the ring is the page's own, written as soon as the frame shows it.
        const countdown = await page.$eval('[aria-label="Rings"] [data-fx="liveDate"]', (timer) => timer.textContent);
        assert.match(countdown, /^1[0-3]:\d\d$/);
      } finally {
        await browser.stop();
      }
    });
  }
});
