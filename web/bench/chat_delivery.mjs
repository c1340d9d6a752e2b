// How long a chat message takes from one student's Send to the other student's
// screen: two devices (quorvel processes) in two headless Chromium contexts
// against quorvel-backend on loopback, both with the meetup's chat open. Ana
// sends 50 messages one after another; each is timed from her press on Send
// (the page's own pointerdown, once the button is enabled, so the driver's
// checks before a click are not counted) to the moment its text appears in
// Bea's page (seen there by a MutationObserver on the same machine clock). Prints the median, p90, p95 and
// slowest against the 300 ms goal; it reports, it does not judge.
//
//   cmake --build --preset default --target chat_delivery_bench
//   (the target passes the programs' paths; --messages N changes the count)
import { openDevice, startBackend, startDevice } from '../tests/app_harness.mjs';

const count = Number(process.argv[process.argv.indexOf('--messages') + 1]) || 50;
const goalMs = 300;
const phone = { width: 430, height: 900 };
const now = new Date().toISOString().replace(/\.\d{3}Z$/, 'Z');

async function showsText(page, text) {
  await page.waitForFunction((expected) => document.body.textContent.includes(expected), text, { timeout: 60000 });
}

const percentile = (sorted, share) => sorted[Math.min(sorted.length - 1, Math.floor(share * sorted.length))];

const backend = await startBackend();
const opened = [];
const devices = [];
try {
  const ids = {};
  for (const [key, name] of [['ana', 'Ana Silva'], ['bea', 'Bea Santos']]) {
    const session = await backend.session(`${key}.bench@example.com`);
    ids[key] = session.userId;
    backend.sql(`update public.profiles set name = :'name' where id = :'id'`, { name, id: session.userId });
  }
  backend.sql(`insert into public.friendships (requester_id, addressee_id, status) values (:'a', :'b', 'accepted')`,
    { a: ids.ana, b: ids.bea });
  // Fifty messages in well under a minute: the sender's limit (20 a minute) would refuse most.
  backend.sql(`update private.settings set value = '1000' where key = 'chat_rate_limit'`);
  // The meetup is there before the devices start, as one agreed on earlier.
  backend.sql(`with made as (insert into public.meetups (organizer_id, place, starts_at)
      values (:'ana', 'Bench café', now() + interval '1 day') returning id)
    insert into public.meetup_invitees (meetup_id, user_id, status, answered_at) select id, :'bea', 'accepted', now() from made`,
    { ana: ids.ana, bea: ids.bea });

  const pages = {};
  for (const key of ['ana', 'bea']) {
    const device = await startDevice(backend, { signedInAs: `${key}.bench@example.com`, now });
    devices.push(device);
    const { browser, page } = await openDevice(device, phone);
    opened.push(browser);
    pages[key] = page;
    await page.click('nav [role="tab"][data-value="friends"]');
    await showsText(page, 'Free together');
    await page.locator('[role="radiogroup"] >> text=/^Meetings/').first().click();
    await page.getByText('Bench café', { exact: true }).first().click();
    await page.getByRole('button', { name: 'Chat', exact: true }).first().click();
    await showsText(page, 'No messages yet');
  }
  const { ana, bea } = pages;
  await bea.evaluate(() => {
    window.arrivals = {};
    const look = () => {
      for (const match of document.body.textContent.matchAll(/Bench message (\d+)\./g)) window.arrivals[match[1]] ??= Date.now();
    };
    new MutationObserver(look).observe(document.body, { subtree: true, childList: true, characterData: true });
  });
  // One message first, so that the chat channel is known to be joined on both sides.
  const message = ana.locator('[aria-label="Message"] :is(input, textarea)').first();
  const send = ana.getByRole('button', { name: 'Send', exact: true }).first();
  await message.fill('Warm-up');
  await send.click();
  await showsText(bea, 'Warm-up');

  await ana.evaluate(() => {
    document.addEventListener('pointerdown', () => { window.pressedAt = Date.now(); }, true);
  });
  const times = [];
  for (let index = 1; index <= count; index += 1) {
    await message.fill(`Bench message ${index}.`);
    await ana.waitForFunction(() => [...document.querySelectorAll('button[aria-label="Send"]')].some((button) => !button.disabled),
      null, { timeout: 60000 });
    await send.click();
    await bea.waitForFunction((at) => window.arrivals[at] !== undefined, String(index), { timeout: 60000 });
    const pressedAt = await ana.evaluate(() => window.pressedAt);
    times.push((await bea.evaluate((at) => window.arrivals[at], String(index))) - pressedAt);
  }
  times.sort((a, b) => a - b);
  const median = times.length % 2 ? times[(times.length - 1) / 2] : (times[times.length / 2 - 1] + times[times.length / 2]) / 2;
  console.log(`chat message from Send on one device to the other's page, ${times.length} messages:`);
  console.log(`  median ${median} ms, p90 ${percentile(times, 0.9)} ms, p95 ${percentile(times, 0.95)} ms, slowest ${times.at(-1)} ms (goal: median under ${goalMs} ms)`);
} finally {
  for (const browser of opened) await browser.stop();
  for (const device of devices) await device.dispose();
  await backend.stop();
}
