// End-to-end tests of the kit's controls in the gallery: the header labels' hover
// reveal, the press feedback the page draws itself, and the progress ring's arc.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { openPage, startBrowser, startHost } from './fixture.mjs';
import { settled } from './page_waits.mjs';

const byLabel = (label) => `[aria-label="${label}"]`;

describe('the kit controls', () => {
  let host;
  let browser;
  let page;
  before(async () => {
    host = await startHost(['--screen', 'controls']);
    browser = await startBrowser({ width: 1000, height: 900 });
    page = await openPage(browser, host.address);
  });
  after(async () => {
    await page?.close();
    await browser?.stop();
    await host?.stop();
  });

  // How visible the title inside a header button is: its opacity through every element up to the button.
  const title = (label, text) => page.$eval(byLabel(label), (button, wanted) => {
    const shown = [...button.querySelectorAll('.t')].find((element) => element.textContent === wanted);
    let opacity = 1;
    for (let element = shown; element && element !== button; element = element.parentElement) opacity *= Number(getComputedStyle(element).opacity);
    return { opacity, buttonWidth: button.getBoundingClientRect().width, width: shown.getBoundingClientRect().width };
  }, text);

  test('hovering an icon button reveals its title and leaving hides it', async () => {
    const resting = await title('Add exam', 'Add exam');
    assert.equal(resting.opacity, 0);
    await page.hover(byLabel('Add exam'));
    await page.waitForFunction(({ label, width }) => {
      const button = document.querySelector(`[aria-label="${label}"]`);
      return button.getBoundingClientRect().width > width + 40;
    }, { label: 'Add exam', width: resting.buttonWidth });
    // The reveal springs into place: wait until the title has faded in fully.
    await page.waitForFunction(() => [...document.querySelectorAll('[aria-label="Add exam"] .t')].every((element) => {
      for (let node = element; node && node.tagName !== 'BUTTON'; node = node.parentElement) if (getComputedStyle(node).opacity !== '1') return false;
      return true;
    }));
    const revealed = await title('Add exam', 'Add exam');
    assert.equal(revealed.opacity, 1);
    assert.ok(revealed.buttonWidth >= resting.buttonWidth + revealed.width, `${JSON.stringify(revealed)} after ${JSON.stringify(resting)}`);
    // The other button's title stays hidden.
    assert.equal((await title('Scan exams', 'Scan exams')).opacity, 0);

    await page.mouse.move(5, 880);
    await page.waitForFunction(({ label, width }) => {
      const button = document.querySelector(`[aria-label="${label}"]`);
      return Math.abs(button.getBoundingClientRect().width - width) < 0.5;
    }, { label: 'Add exam', width: resting.buttonWidth });
    assert.equal((await title('Add exam', 'Add exam')).opacity, 0);
  });

  test('a pressed text button dims at once without moving, and the tap still counts', async () => {
    const dismiss = byLabel('dismiss');
    const before = await page.$eval(dismiss, (button) => button.getBoundingClientRect().toJSON());
    await page.mouse.move(before.x + before.width / 2, before.y + before.height / 2);
    await page.mouse.down();
    const pressed = await page.$eval(dismiss, (button) => ({
      opacity: getComputedStyle(button).opacity, rect: button.getBoundingClientRect().toJSON(),
    }));
    assert.equal(pressed.opacity, '0.6');
    assert.deepEqual(pressed.rect, before);
    await page.mouse.up();
    assert.equal(await page.$eval(dismiss, (button) => getComputedStyle(button).opacity), '1');
    await page.waitForFunction(() => document.querySelector('[aria-label="dismissals"]').textContent === 'Dismissed 1');
    assert.ok(before.height >= 44, `the text button is ${before.height} tall`);
  });

  // Starts sampling the fraction the ring's arc draws, every frame, until it has come to
  // `target`: after it was empty, when `fromEmpty`, as a new ring starts; at most for `limitMs`.
  // It starts before the click it follows, which a loaded machine may take long to make,
  // and ends where the arc does, not after a fixed time. `arcSamples` awaits them.
  const startSamplingArc = (target, fromEmpty, limitMs = 30_000) => page.evaluate(({ target, fromEmpty, limitMs }) => {
    window.arcSampling = new Promise((resolve) => {
      const samples = [];
      const started = performance.now();
      let emptied = !fromEmpty;
      const sample = () => {
        const arc = document.querySelector('[role="group"] circle');
        const style = arc ? getComputedStyle(arc) : null;
        if (style) {
          const value = style.visibility === 'hidden' ? 0 : parseFloat(style.strokeDasharray);
          samples.push(value);
          emptied ||= value < 0.02;
          if (emptied && Math.abs(value - target) < 0.001) return resolve(samples);
        }
        if (performance.now() - started < limitMs) requestAnimationFrame(sample);
        else resolve(samples);
      };
      sample();
    });
  }, { target, fromEmpty, limitMs });
  const arcSamples = () => page.evaluate(() => window.arcSampling);

  test('the progress ring animates to its value when it comes on screen and when the value changes', async () => {
    // The ring drawn before has stopped moving, so the samples start from it.
    await settled(page);
    await startSamplingArc(0.4, true);
    await page.click(byLabel('replay'));
    const growing = await arcSamples();
    // Until the host's answer to the tap arrives, the samples show the ring it replaces.
    const fresh = growing.findIndex((value) => value < 0.02);
    assert.ok(fresh >= 0, `the new ring starts empty: ${growing}`);
    assert.ok(growing.some((value) => value > 0.05 && value < 0.35), `the arc passes between: ${growing}`);
    assert.ok(Math.abs(growing.at(-1) - 0.4) < 0.001, `the arc comes to 40 %: ${growing}`);
    for (let index = fresh + 1; index < growing.length; index += 1) assert.ok(growing[index] >= growing[index - 1] - 1e-6, `the arc only grows: ${growing}`);

    await settled(page);
    await startSamplingArc(0.7, false);
    await page.click(byLabel('advance'));
    const gliding = await arcSamples();
    assert.ok(gliding.some((value) => value > 0.42 && value < 0.68), `the arc glides: ${gliding}`);
    assert.ok(Math.abs(gliding.at(-1) - 0.7) < 0.001, `the arc comes to 70 %: ${gliding}`);
    await page.waitForFunction(() => document.querySelector('[role="group"]').getAttribute('aria-label') === '70 percent');
  });
});
